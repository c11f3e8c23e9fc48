#include "presentation/panel_messages.h"

#include "game/game_manager.h"
#include "game/level_description.h"
#include "localization/flags_values.h"
#include "localization/localization.h"
#include "platform/assets/packaged_resources.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/services/game_services_client.h"
#include "platform/store/preference_store.h"
#include "platform/text/right_to_left_shaper.h"
#include "platform/text/utf8.h"
#include "platform/ui/text_label.h"

namespace glimmer {

namespace {
std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const std::size_t begin = text.find_first_not_of(blanks);
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}
}  // namespace

std::string PanelMessages::TextResourceFor(int type) {
  switch (type) {
    case 0: return "Localization/Language/welcome";
    case 1: return "Localization/Language/bookintro";
    default: return "Localization/Language/download";
  }
}

void PanelMessages::OnEnable() {
  // 1.
  if (messageText) messageText->text.clear();
  if (messageText1) messageText1->text.clear();
  // 2.
  const auto text = PackagedResources::Instance().LoadText(TextResourceFor(TYPE));
  data = text ? LevelDescription::SplitLines(*text) : std::vector<std::string>{};
  // 3. The message files drop the first three characters of a line; counted in characters.
  const int language = Localization::selectedLanguage;
  message.clear();
  if (language >= 0 && language < static_cast<int>(data.size())) {
    std::u32string line = Utf8::Decode(data[language]);
    line = line.size() > 3 ? line.substr(3) : std::u32string{};
    std::erase(line, U';');
    message = Trim(Utf8::Encode(line));
  }
  // 4.
  if (TypeWriterEnabled) {
    if (TYPE != 2) TypeWriterEnabled = false;
    StartRoutine(AnimateText());
  } else {
    ShowWhole();
  }
  // 5. The game stands still while the welcome message is open.
  if (TYPE == 0) Time::setTimeScale(0);
}

Routine PanelMessages::AnimateText() {
  if (sfxAudio) sfxAudio->Stop();
  // Right-to-left text is shown whole: typed a character at a time it would show half-joined words.
  if (FlagsValues::IsRightToLeft(Localization::selectedLanguage)) {
    ShowWhole();
    StopTypingSound();
    co_return;
  }
  if (GameManager::SFX_ON == 1 && sfxAudio && typeWriterSfx) {
    sfxAudio->clip = typeWriterSfx;
    sfxAudio->loop = true;
    sfxAudio->SetTime(0);
    sfxAudio->Play();
  }
  const std::u32string characters = Utf8::Decode(message);
  for (std::size_t i = 0; i <= characters.size(); ++i) {
    ShowText(Utf8::Encode(characters.substr(0, i)));
    co_await WaitRealSeconds(0.001);
  }
  StopTypingSound();
}

void PanelMessages::ShowText(const std::string& logicalText) {
  if (FlagsValues::IsRightToLeft(Localization::selectedLanguage)) {
    // Labels hold right-to-left text in display order, joined, as the localized labels do.
    if (messageText) {
      messageText->text = FlagsValues::ShapeForLanguage(logicalText, Localization::selectedLanguage);
      messageText->rightToLeftVisual = true;
    }
  } else if (messageText1) {
    messageText1->text = logicalText;
  }
}

void PanelMessages::StopTypingSound() {
  if (!sfxAudio || !sfxAudio->Object().ActiveInHierarchy()) return;
  sfxAudio->Stop();
  sfxAudio->loop = false;
  sfxAudio->clip.reset();
}

void PanelMessages::OnDisable() {
  StopAllRoutines();
  ShowWhole();
  Time::setTimeScale(1);
  StopTypingSound();
}

void PanelMessages::ClosePanel() {
  // Only the player's closing counts: a run that ends with the welcome open shows it again.
  if (TYPE == 0) {
    PreferenceStore& store = PreferenceStore::Instance();
    if (store.GetInt(kWelcomePendingKey) != 0) {
      store.DeleteKey(kWelcomePendingKey);
      store.Save();
    }
  }
  Object().SetActive(false);
  if (GameServicesClient* services = GameServicesClient::Installed()) {
    if (!services->IsSignedIn()) services->SignIn();
  }
}

}  // namespace glimmer
