/*
 * Moves packaged pictures into and out of images by path. Release takes the same path that Load
 * was given, and UnloadUnused belongs after the releases.
 */
#include "presentation/panel_pictures.h"

#include "platform/assets/packaged_resources.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace glimmer {

void PanelPictures::Load(Image* image, std::string_view path) {
  if (!image) return;
  // Assigned without a test: a null result clears the old sprite, where Show would keep it.
  image->sprite = Sprite::FromPicture(PackagedResources::Instance().LoadPicture(path));
  image->SetAllDirty();
}

void PanelPictures::Show(Image* image, std::string_view path) {
  if (!image) return;
  if (auto sprite = Sprite::FromPicture(PackagedResources::Instance().LoadPicture(path))) image->sprite = sprite;
  image->SetAllDirty();
}

void PanelPictures::Release(Image* image, std::string_view path) {
  // Comes before the null test, so the path is released even when there is no image.
  PackagedResources::Instance().Release(path);
  if (!image) return;
  image->sprite.reset();
  image->SetAllDirty();
}

void PanelPictures::UnloadUnused() { PackagedResources::Instance().UnloadUnusedAssets(); }

Image* PanelPictures::ImageOfSelfOrParent(const SceneObject& object) {
  for (const SceneObject* at = &object; at; at = at->Parent()) {
    if (Image* image = at->GetComponent<Image>()) return image;
  }
  return nullptr;
}

}  // namespace glimmer
