/*
 * Moves the frame to the selected language's flag, comparing the static language number each
 * frame.
 */
#include "localization/selected_flag_marker.h"

#include "localization/localization.h"
#include "platform/core/scene_object.h"

namespace glimmer {

void SelectedFlagMarker::Follow() {
  if (!frame) return;
  const int language = Localization::selectedLanguage;
  // Recorded before the early return, so a language without a flag does not repeat this work every
  // frame.
  shownLanguage_ = language;
  SceneObject* flag = language >= 0 && language < kLanguageCount ? flags[language] : nullptr;
  if (!flag) {
    frame->SetActive(false);
    return;
  }
  frame->Transform().localPosition = flag->Transform().localPosition;
  frame->SetActive(true);
}

void SelectedFlagMarker::OnEnable() { Follow(); }

void SelectedFlagMarker::OnFrame() {
  if (shownLanguage_ != Localization::selectedLanguage) Follow();
}

}  // namespace glimmer
