/*
 * Prepares the papyrus whenever the panel is enabled and runs its timed effects as routines.
 * Without hints it shows the plain picture with fireworks. With hints, a stored flag decides
 * between typing the text out with fireworks and showing it at once. Right-to-left text goes to
 * hintText, other text to hintText1. Disabling the panel stops the routines and hides the
 * fireworks.
 */
#include "presentation/type_writer.h"

#include "game/game_manager.h"
#include "localization/flags_values.h"
#include "localization/localization.h"
#include "packages/package_names.h"
#include "platform/anim/particle_system.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/text/utf8.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "presentation/panel_pictures.h"

namespace glimmer {

void TypeWriter::RestartFireworksSound() {
  if (GameManager::SFX_ON != 1 || !fireworksAudio) return;
  fireworksAudio->Stop();
  fireworksAudio->Play();
}

void TypeWriter::OnEnable() {
  if (hintText) hintText->text.clear();
  if (hintText1) hintText1->text.clear();
  auto showFireworks = [this] {
    if (!fireworks) return;
    fireworks->SetActive(true);
    if (auto* particles = fireworks->GetComponent<ParticleSystem>()) particles->Play();
  };
  if (!GameManager::HAS_HINTS) {
    if (textHint) textHint->SetActive(false);
    if (textHint1) textHint1->SetActive(false);
    PanelPictures::Show(papirus, "Sprites/papirusNoHints");
    showFireworks();
    RestartFireworksSound();
    StartRoutine(StopFireworks());
    return;
  }
  if (textHint) textHint->SetActive(true);
  if (textHint1) textHint1->SetActive(true);
  PanelPictures::Show(papirus, "Sprites/papirus");
  // Levels count from 1 and the hints from 0, so level 1 reads hints[0]; an index outside the list
  // skips the lookup.
  const int index = GameManager::currentLevel - 1;
  const std::string text =
      index >= 0 && index < static_cast<int>(Localization::hints.size()) ? Localization::hints[index] : "";
  PreferenceStore& store = PreferenceStore::Instance();
  const std::string key = PackageNames::TypeWriterKey(GameManager::LevelSolvedCountForPackage, index);
  const bool typedBefore = store.GetInt(key) != 0;
  // Stored before the typing begins, so a panel closed halfway still counts as typed and shows the
  // whole text next time.
  store.SetInt(key, 1);
  store.Save();
  const bool rightToLeft = FlagsValues::IsRightToLeft(Localization::selectedLanguage);
  if (!typedBefore) {
    showFireworks();
    StartRoutine(AnimateText(text));
    // Runs beside AnimateText, so the fireworks go after two seconds however long the typing
    // takes.
    StartRoutine(StopFireworks());
  } else if (rightToLeft) {
    // The right-to-left texts arrive shaped for display; they show whole.
    if (hintText) hintText->text = text;
  } else if (hintText1) {
    hintText1->text = text;
  }
}

Routine TypeWriter::StopFireworks() {
  co_await WaitSeconds(2.0);
  if (fireworks) fireworks->SetActive(false);
}

Routine TypeWriter::AnimateText(std::string text) {
  if (GameManager::SFX_ON == 1) {
    if (sfxAudio && typingClip) {
      sfxAudio->Stop();
      sfxAudio->clip = typingClip;
      sfxAudio->loop = true;
      sfxAudio->Play();
    }
    RestartFireworksSound();
  }
  if (FlagsValues::IsRightToLeft(Localization::selectedLanguage)) {
    if (hintText) hintText->text = text;
  } else {
    // Split into code points so that a step cannot cut a multi-byte UTF-8 character in half. The
    // loop includes the full length: three characters take four steps, from no characters to all
    // three.
    const std::u32string characters = Utf8::Decode(text);
    for (std::size_t i = 0; i <= characters.size(); ++i) {
      if (hintText1) hintText1->text = Utf8::Encode(characters.substr(0, i));
      co_await WaitSeconds(0.001);
    }
  }
  StopTypingSound();
}

void TypeWriter::StopTypingSound() {
  if (!sfxAudio || !sfxAudio->Object().ActiveInHierarchy()) return;
  sfxAudio->Stop();
  sfxAudio->loop = false;
  sfxAudio->clip.reset();
}

void TypeWriter::OnDisable() {
  // A stopped AnimateText never reaches its own StopTypingSound call, so the looping sound has to
  // be ended separately below.
  StopAllRoutines();
  if (fireworks) fireworks->SetActive(false);
  StopTypingSound();
}

}  // namespace glimmer
