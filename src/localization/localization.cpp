/*
 * Applies a chosen language to the whole interface. UpdateUI is the centre: it reloads the level
 * texts, fills captions and questions, sets fonts, stores the choice and shapes the labels for
 * right-to-left languages. The language number, level texts and title lines are static, so other
 * classes read them without an instance. The filling steps write text in reading order and clear
 * rightToLeftVisual, which is why shaping has to come last. shapedTexts_ then keeps a later pass
 * from reordering a label whose text has not changed.
 */
#include "localization/localization.h"

#include <initializer_list>

#include "game/game_manager.h"
#include "game/level_description.h"
#include "game/sound_manager.h"
#include "localization/flags_values.h"
#include "packages/package_manager.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/text/right_to_left_shaper.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace glimmer {

namespace {

// Blank-only text must return early, because substr with npos as its start would throw. Otherwise
// both ends are inclusive: " ab\r" gives begin 1 and end 2, so the length is 2 - 1 + 1 = 2.
std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const std::size_t begin = text.find_first_not_of(blanks);
  if (begin == std::string::npos) return "";
  const std::size_t end = text.find_last_not_of(blanks);
  return text.substr(begin, end - begin + 1);
}

// Fields 1 to 8 of a language line and the labels each one fills.
constexpr int kCaptionFields = 8;

}  // namespace

// The title table covers the languages in one file, so it is read once here and not again on a
// language change. Without it, gameName and data keep what they held.
void Localization::OnCreate() {
  if (auto text = PackagedResources::Instance().LoadText("Localization/Language/gamename")) {
    gameName = *text;
    data = LevelDescription::SplitLines(gameName);
  } else {
    Log::Error("the package title table Localization/Language/gamename is missing");
  }
}

// Runs the full refresh with whatever number selectedLanguage holds by then, so a restored choice
// has to be set before the first frame.
void Localization::OnFirstFrame() { UpdateUI(selectedLanguage); }

// The order matters: the number is set first because the loading steps read it from the static
// field, and shaping follows the filling because new captions arrive in reading order.
void Localization::UpdateUI(int selectedLang) {
  // 1.
  selectedLanguage = selectedLang;
  // 2.
  LoadLevelTexts();
  // 3.
  FillCaptions();
  FillQuestions();
  // 4.
  PackagedResources::Instance().UnloadUnusedAssets();
  // 5.
  PreferenceStore& store = PreferenceStore::Instance();
  // The language number is stored, not the flag number: German is saved as 6. This happens even
  // when a text table was missing.
  store.SetInt("SelectedLanguage", selectedLanguage);
  store.Save();
  // 6.
  if (FlagsValues::IsRightToLeft(selectedLanguage)) ShapeLabelsRightToLeft();
}

void Localization::LoadLevelTexts() {
  const std::string code = FlagsValues::SelectedLanguageToCountryCode(selectedLanguage);
  // Package 0 has its level texts among the packaged resources; for another package the package
  // manager loads them, and only if the package has hints.
  if (PackageManager::ACTIVE_PACKAGE == 0) {
    auto text = PackagedResources::Instance().LoadText("Localization/Hints/" + code);
    if (!text) {
      // Missing level texts are no error: the labels and the rest still follow.
      Log::Warning("no level texts Localization/Hints/", code);
      // Returning here keeps the level texts loaded before, as neither hintInfo nor hints has been
      // touched.
      return;
    }
    hintInfo = *text;
  } else if (GameManager::HAS_HINTS) {
    if (!pManager) return;
    pManager->LoadHints(PackageManager::packages[PackageManager::ACTIVE_PACKAGE], code);
  }
  const bool rightToLeft = FlagsValues::IsRightToLeft(selectedLanguage);
  // The lines are cut afresh from the unshaped hintInfo on each call, so shaping them below never
  // meets text that is already in display order.
  hints = LevelDescription::SplitLines(hintInfo);
  for (std::string& hint : hints) {
    // Trimming comes before shaping, since reordering would carry a trailing blank or carriage
    // return to the other end of the line.
    hint = Trim(hint);
    if (rightToLeft) hint = FlagsValues::ShapeForLanguage(hint, selectedLanguage);
  }
}

void Localization::FillCaptions() {
  auto table = PackagedResources::Instance().LoadText("Localization/Language/languages");
  if (!table) {
    Log::Error("the language table Localization/Language/languages is missing; the captions stay");
    return;
  }
  languages = *table;
  translation = LevelDescription::SplitLines(languages);
  // Line 0 is the table's head; language n is on line n + 1.
  const long lineIndex = static_cast<long>(selectedLanguage) + 1;
  if (selectedLanguage < 0 || lineIndex >= static_cast<long>(translation.size())) {
    Log::Warning("the language table has no line for language ", selectedLanguage, "; the captions stay");
    return;
  }
  const std::vector<std::string> fields = LevelDescription::SplitFields(translation[lineIndex]);
  // Fonts change only once the language's line is found, so captions that stay in the old language
  // also keep the old font.
  SetFont(selectedLanguage);

  // Entry i belongs to field i + 1; field 0 of the line is not shown in a label. One yes and one
  // no field each serve four dialog buttons.
  const std::initializer_list<TextLabel*> labelsOfField[kCaptionFields] = {
      {languageText},
      {shopText, shopTitle},
      {infoText, infoTitle},
      {quitGameText},
      {resetGameText},
      {levelsText},
      {yesQuitText, yesStartOverText, yesRateStartText, yesRateText},
      {noQuitText, noStartOverText, noRateStartText, noRateText},
  };
  for (int field = 1; field <= kCaptionFields; ++field) {
    // If one field is missing, so are the ones after it, and the loop can stop. A line ending with
    // field 5 renews the first five captions and leaves the levels, yes and no labels as they
    // were.
    if (field >= static_cast<int>(fields.size())) {
      Log::Warning("language ", selectedLanguage, " has no field ", field, " in the language table");
      return;
    }
    for (TextLabel* label : labelsOfField[field - 1]) {
      if (!label) continue;
      label->text = fields[field];
      // Marks the text as being in reading order; otherwise the shaping pass could take it for
      // text it has already reordered.
      label->rightToLeftVisual = false;
    }
  }
}

void Localization::FillQuestions() {
  auto table = PackagedResources::Instance().LoadText("Localization/Language/questions");
  if (!table) {
    Log::Error("the question texts Localization/Language/questions are missing; the questions stay");
    return;
  }
  const std::vector<std::string> lines = LevelDescription::SplitLines(*table);
  // This table has no head line, so language n is on line n, not on n + 1 as in the language
  // table.
  if (selectedLanguage < 0 || selectedLanguage >= static_cast<int>(lines.size())) {
    Log::Warning("the question texts have no line for language ", selectedLanguage, "; the questions stay");
    return;
  }
  const std::vector<std::string> fields = LevelDescription::SplitFields(lines[selectedLanguage]);
  int field = 1;
  for (TextLabel* label : {quitQuestionText, startOverQuestionText}) {
    if (field >= static_cast<int>(fields.size())) {
      Log::Warning("language ", selectedLanguage, " has no field ", field, " in the question texts");
      return;
    }
    if (label) {
      label->text = Trim(fields[field]);
      label->rightToLeftVisual = false;
    }
    // Counts on for an unregistered label too, so the start-over question keeps field 2 when the
    // quit question has no label.
    ++field;
  }
}

void Localization::SetFont(int selectedLaguage) {
  // The reference stays valid after the temporary field name is gone, because FontOfField returns
  // one of this object's own strings.
  const std::string& font = FontOfField(FlagsValues::FontField(selectedLaguage));
  for (TextLabel* label :
       {languageText, shopText, infoText, quitGameText, resetGameText, levelsText, infoTitle, shopTitle, welcomeText,
        downloadText, introText, welcomeText1, downloadText1, introText1, statusText, statusText1, yesQuitText,
        noQuitText, yesStartOverText, noStartOverText, yesRateStartText, noRateStartText, yesRateText, noRateText,
        quitQuestionText, startOverQuestionText, settingsTitle, rateTitle, rateTitle1, rateMessage, rateMessage1}) {
    if (label) label->font = font;
  }
  // The loop above has just given languageText the new font, so the level texts follow it; without
  // that label they take the font directly.
  const std::string& levelTextFont = languageText ? languageText->font : font;
  if (hintText) hintText->font = levelTextFont;
  if (hintText1) hintText1->font = levelTextFont;
}

// The compared names are those in the font column of the language rows, while the result is the
// member's content, so a scene can put a different font behind a field. A new font needs a line
// here, or it ends up as mPlus1p.
const std::string& Localization::FontOfField(const std::string& field) const {
  if (field == "hind") return hind;
  if (field == "notoSerifBengali") return notoSerifBengali;
  if (field == "zCoolKuaiLeRegula") return zCoolKuaiLeRegula;
  if (field == "sunFlower") return sunFlower;
  if (field == "notoSerifMalayalam") return notoSerifMalayalam;
  if (field == "notoNastaliqUrdu") return notoNastaliqUrdu;
  if (field == "notoSerifThai") return notoSerifThai;
  return mPlus1p;
}

// The welcome, download, intro and hint labels are not in this list; a language refresh gives them
// only a font.
void Localization::ShapeLabelsRightToLeft() {
  for (TextLabel* label :
       {languageText, shopText, infoText, quitGameText, resetGameText, levelsText, infoTitle, shopTitle, statusText,
        statusText1, yesQuitText, noQuitText, yesStartOverText, noStartOverText, yesRateStartText, noRateStartText,
        yesRateText, noRateText, quitQuestionText, startOverQuestionText, settingsTitle, rateTitle, rateTitle1,
        rateMessage, rateMessage1}) {
    ShapeRightToLeft(label);
  }
}

// Expects text in reading order. Clearing the flag first makes ShapeRightToLeft do its work even
// when the new text equals the one it remembers.
void Localization::ShowText(TextLabel* label, const std::string& text) {
  if (!label) return;
  label->text = text;
  if (FlagsValues::IsRightToLeft(selectedLanguage)) {
    label->rightToLeftVisual = false;  // the text is in reading order until shaped
    ShapeRightToLeft(label);
  } else {
    label->rightToLeftVisual = false;
  }
}

// Shaping is skipped only if the label is flagged, remembered and unchanged. Should another
// controller write new text and leave the flag set, the comparison with the remembered text fails
// and the new text is shaped.
void Localization::ShapeRightToLeft(TextLabel* label) {
  if (!label) return;
  auto shaped = shapedTexts_.find(label);
  // Reordering visual text again would turn it back to front.
  if (label->rightToLeftVisual && shaped != shapedTexts_.end() && shaped->second == label->text) return;
  label->text = FlagsValues::ShapeForLanguage(label->text, selectedLanguage);
  label->rightToLeftVisual = true;
  shapedTexts_[label] = label->text;
}

void Localization::OnClicked(Button& button) {
  // 1.
  if (gManager && gManager->sManager) gManager->sManager->Play(SoundManager::SOUND_BUTTON_SELECTION);
  // 2.
  const std::string& name = button.Object().Name();
  // The prefix "button" is six characters long: "button7" leaves "7", which is flag 7 and language
  // 6. The length test turns away a bare "button" or a shorter name before substr could throw.
  const auto flag = name.size() > 6 ? LevelDescription::ParseInt(std::string_view(name).substr(6)) : std::nullopt;
  if (!flag) {
    Log::Warning("language button ", name, " carries no flag number");
    return;
  }
  selectedLanguage = *flag - 1;
  // 3.
  UpdateUI(selectedLanguage);
}

// Null references are left out, and the pointers stay owned by the scene. A label added to the
// class has to be entered here by hand, as well as in the font and shaping lists it belongs to.
std::vector<TextLabel*> Localization::RegisteredLabels() const {
  std::vector<TextLabel*> labels;
  for (TextLabel* label :
       {languageText, shopText, infoText, quitGameText, resetGameText, levelsText, infoTitle, shopTitle, welcomeText,
        welcomeText1, downloadText, downloadText1, introText, introText1, statusText, statusText1, yesQuitText,
        noQuitText, yesStartOverText, noStartOverText, yesRateStartText, noRateStartText, yesRateText, noRateText,
        quitQuestionText, startOverQuestionText, settingsTitle, rateTitle, rateTitle1, rateMessage, rateMessage1,
        hintText, hintText1}) {
    if (label) labels.push_back(label);
  }
  return labels;
}

}  // namespace glimmer
