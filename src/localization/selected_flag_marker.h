#pragma once

#include <array>

#include "platform/core/component.h"

namespace glimmer {

class SceneObject;

// On the flags panel: a gold frame around the flag of the selected language, moved as soon as
// the choice changes, so the player sees which language is in use.
class SelectedFlagMarker : public Component {
 public:
  static constexpr int kLanguageCount = 36;

  // The frame; it lies under the same parent as the flag buttons.
  SceneObject* frame = nullptr;
  // flags[k] is the button of language k (the slot k + 1).
  std::array<SceneObject*, kLanguageCount> flags{};

  // Puts the frame on the selected language's flag (hides it for a language without a flag).
  void Follow();

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  int shownLanguage_ = -1;
};

}  // namespace glimmer
