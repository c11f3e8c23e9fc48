/*
 * Plays the flash sound and animation at each enabling, until SelfClose deactivates the object.
 */
#include "photo/camera_flash.h"

#include "game/sound_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/scene_object.h"

namespace glimmer {

void CameraFlash::OnCreate() { animator_ = Object().GetComponent<Animator>(); }

void CameraFlash::OnEnable() {
  if (sManager) sManager->Play(SoundManager::SOUND_CAMERA_FLASH);
  // Looked up again in case OnCreate found no animator.
  if (!animator_) animator_ = Object().GetComponent<Animator>();
  if (animator_) animator_->Play(kFlashState);
}

void CameraFlash::SelfClose() { Object().SetActive(false); }

}  // namespace glimmer
