#include "game/load_level_delayed.h"

#include "game/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/scene_object.h"

namespace glimmer {

void LoadLevelDelayed::OnCreate() {
  if (anim) anim->AddEventListener([this](const std::string& name) { OnAnimationEvent(name); });
}

void LoadLevelDelayed::OnEnable() {
  if (anim) {
    // The level is set up while the mask covers the screen; its picture is decoded meanwhile.
    if (gManager) gManager->PrefetchLevelToLoad();
    anim->Play("LoadMask");
  } else {
    // Without an animation the level still loads and the mask still closes.
    CallLoadFromAnim();
    SelfClose();
  }
}

void LoadLevelDelayed::OnAnimationEvent(const std::string& name) {
  if (name == kLoadEvent) {
    CallLoadFromAnim();
  } else if (name == kCloseEvent) {
    SelfClose();
  }
}

void LoadLevelDelayed::CallLoadFromAnim() {
  if (gManager) gManager->NextLevel();
}

void LoadLevelDelayed::SelfClose() { Object().SetActive(false); }

}  // namespace glimmer
