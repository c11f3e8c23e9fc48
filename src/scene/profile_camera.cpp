#include "scene/profile_camera.h"

#include "photo/camera_flash.h"
#include "photo/camera_manager.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/scene_object.h"
#include "platform/ui/aspect_ratio_fitter.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/picture_element.h"
#include "scene/scene_kit.h"

namespace glimmer {

namespace {

// The profile page picture's size, which the photo's place is given in.
constexpr float kPageWidth = 206, kPageHeight = 256;

std::shared_ptr<AnimatorController> FlashController() {
  auto flash = std::make_shared<AnimationClip>(CameraFlash::kFlashState, 0.45f);
  flash->AddCurve("", AnimatedProperty::ColorA, {{0, 0}, {0.06f, 0.95f}, {0.45f, 0}});
  flash->AddEvent(0.45f, CameraFlash::kSelfCloseEvent);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Idle");
  controller->AddState(CameraFlash::kFlashState, flash);
  controller->SetDefaultState("Idle");
  return controller;
}

}  // namespace

CameraManager& BuildProfileCamera(SceneObject& parent, SceneObject& panel,
                                  const std::function<Vector2(Vector2)>& leftPagePoint,
                                  std::shared_ptr<Picture> profileTexture, SoundManager& sounds,
                                  Button& tvOnOffButton) {
  // The photo's place on the drawn page (the open book may be seen in perspective): the middle
  // of its left and right edges and of its bottom and top edges.
  const float x0 = CameraManager::kPhotoX / kPageWidth;
  const float x1 = (CameraManager::kPhotoX + CameraManager::kPhotoWidth) / kPageWidth;
  const float y0 = CameraManager::kPhotoY / kPageHeight;
  const float y1 = (CameraManager::kPhotoY + CameraManager::kPhotoHeight) / kPageHeight;
  const float midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
  const Vector2 left = leftPagePoint({x0, midY}), right = leftPagePoint({x1, midY});
  const Vector2 bottom = leftPagePoint({midX, y0}), top = leftPagePoint({midX, y1});
  const Vector2 size{right.x - left.x, top.y - bottom.y};
  const Vector2 centre{(left.x + right.x) / 2, (bottom.y + top.y) / 2};
  SceneObject& television = kit::Node(parent, "profileCamera", centre, size);
  // The screen hangs under the on/off button so that it shows exactly while the profile
  // buttons do (the book open on page 1); both live in `parent`'s units.
  const Vector3 button = tvOnOffButton.Object().Transform().localPosition;
  SceneObject& screen = kit::Node(tvOnOffButton.Object(), "tvScreen", {centre.x - button.x, centre.y - button.y}, size);

  // The preview's parent mirrors it for a front camera; the preview keeps the capture's shape.
  SceneObject& previewParent = kit::Node(screen, "previewParent", {0, 0}, size);
  SceneObject& previewObject = kit::Node(previewParent, "preview", {0, 0}, size);
  PictureElement& preview = previewObject.AddComponent<PictureElement>();
  preview.raycastTarget = false;
  previewObject.AddComponent<AspectRatioFitter>().aspectRatio =
      static_cast<float>(CameraManager::kRequestedWidth) / CameraManager::kRequestedHeight;
  previewObject.SetActive(false);
  Image& noise = kit::MakeImage(screen, "tvNoise", "Sprites/Book/tvNoise", {0, 0}, size);
  noise.raycastTarget = false;
  noise.Object().SetActive(false);
  Image& glass = kit::MakeImage(screen, "tvGlass", "Sprites/Book/tvGlass", {0, 0}, size);
  glass.raycastTarget = false;

  // The flash lies over the whole panel and lets taps through.
  Image& flashImage = kit::MakeImage(panel, "cameraFlash", "", {0, 0}, {4000, 4000});
  flashImage.color = {1, 1, 1, 0};
  flashImage.raycastTarget = false;
  SceneObject& flashObject = flashImage.Object();
  CameraFlash& flash = flashObject.AddComponent<CameraFlash>();
  flash.sManager = &sounds;
  Animator& flashAnimator = flashObject.AddComponent<Animator>(FlashController());
  flashAnimator.AddEventListener([&flash](const std::string& name) {
    if (name == CameraFlash::kSelfCloseEvent) flash.SelfClose();
  });
  flashObject.SetActive(false);

  CameraManager& manager = television.AddComponent<CameraManager>();
  manager.sManager = &sounds;
  manager.cFlash = &flashObject;
  manager.profileTexture = std::move(profileTexture);
  manager.image = &preview;
  manager.imageParent = &previewParent;
  manager.imageFitter = previewObject.GetComponent<AspectRatioFitter>();
  manager.tvOnOff = &tvOnOffButton;
  manager.tvOn = kit::LoadSprite("Sprites/UI/Buttons/tvOn");
  manager.tvOff = kit::LoadSprite("Sprites/UI/Buttons/tvOff");
  manager.tvNoise = &noise;
  manager.tvGlass = &glass;

  return manager;
}

}  // namespace glimmer
