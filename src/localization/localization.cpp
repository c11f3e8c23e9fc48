#include "localization/localization.h"

#include "game/game_manager.h"
#include "game/level_description.h"
#include "localization/flags_values.h"
#include "packages/package_manager.h"
#include "platform/assets/packaged_resources.h"
#include "platform/store/preference_store.h"

namespace glimmer {

namespace {
std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const std::size_t begin = text.find_first_not_of(blanks);
  if (begin == std::string::npos) return "";
  const std::size_t end = text.find_last_not_of(blanks);
  return text.substr(begin, end - begin + 1);
}
}  // namespace

void Localization::OnCreate() {
  if (auto text = PackagedResources::Instance().LoadText("Localization/Language/gamename")) {
    data = LevelDescription::SplitLines(*text);
  }
}

void Localization::OnFirstFrame() { UpdateUI(selectedLanguage); }

void Localization::LoadLevelTexts() {
  const std::string code = FlagsValues::SelectedLanguageToCountryCode(selectedLanguage);
  if (PackageManager::ACTIVE_PACKAGE == 0) {
    auto text = PackagedResources::Instance().LoadText("Localization/Hints/" + code);
    if (!text) return;  // missing level texts are no error
    hintInfo = *text;
  } else if (GameManager::HAS_HINTS && pManager) {
    pManager->LoadHints(PackageManager::packages[PackageManager::ACTIVE_PACKAGE], code);
  }
  hints.clear();
  for (const std::string& line : LevelDescription::SplitLines(hintInfo)) hints.push_back(Trim(line));
}

void Localization::UpdateUI(int selectedLang) {
  selectedLanguage = selectedLang;
  LoadLevelTexts();
  PackagedResources::Instance().UnloadUnusedAssets();
  PreferenceStore& store = PreferenceStore::Instance();
  store.SetInt("SelectedLanguage", selectedLanguage);
  store.Save();
}

void Localization::SetFont(int /*selectedLaguage*/) {
  // The menus' labels and their fonts arrive with the localized scene.
}

}  // namespace glimmer
