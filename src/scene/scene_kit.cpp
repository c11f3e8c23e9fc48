/*
 * Layered helpers turn a parent, a name and a place into finished scene objects: Node makes the
 * child, MakeImage gives it a picture, and buttons, backdrops and captions are put together from
 * those. Panel and MakeImage work as a pair: Panel puts PicturesOnFirstShow on a panel that starts
 * hidden, and MakeImage looks that loader up from the object it is given, so the object must
 * already lie under its panel when its picture is added. Nothing is remembered here between calls;
 * the builders hand back references into the tree.
 */
#include "scene/scene_kit.h"

#include <algorithm>

#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_data.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/cover_parent.h"
#include "platform/ui/edge_anchor.h"
#include "platform/ui/image.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/raycast_blocker.h"
#include "presentation/notched_devices_support.h"
#include "scene/pictures_on_first_show.h"

namespace glimmer::kit {

// An empty path gives no sprite, which is how flat coloured shapes are made. Otherwise the picture
// is asked for on the spot, even for a hidden panel; the waiting is arranged in MakeImage.
std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
  if (path.empty()) return nullptr;
  return Sprite::FromPicture(PackagedResources::Instance().LoadPicture(path));
}

SceneObject& Node(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size) {
  SceneObject& object = parent.CreateChild(name);
  object.SetLayer(parent.Layer());
  object.Transform().localPosition = {position.x, position.y, 0};
  object.Transform().sizeDelta = size;
  return object;
}

SceneObject& Panel(SceneObject& parent, const std::string& name, bool shown, const std::string& tag) {
  SceneObject& panel = parent.CreateChild(name);
  // First, so that its pictures are there before anything else on the panel is enabled.
  if (!shown) panel.AddComponent<PicturesOnFirstShow>();
  panel.SetLayer(parent.Layer());
  panel.Transform().Stretch();
  // Switched off before the caller fills it, so the content of a hidden panel is added under an
  // inactive object.
  panel.SetActive(shown);
  if (!tag.empty()) panel.SetTag(tag);
  return panel;
}

SceneObject& ModalPanel(SceneObject& parent, const std::string& name, bool shown, const std::string& tag) {
  SceneObject& panel = Panel(parent, name, shown, tag);
  // Panel has already given a hidden panel its PicturesOnFirstShow, so the blocker comes second
  // and the loader stays first.
  panel.AddComponent<RaycastBlocker>();
  return panel;
}

SceneObject& SafeArea(SceneObject& panel) {
  // Only direct children are searched, by name; this is what makes repeated calls return the same
  // area.
  for (const auto& child : panel.Children()) {
    if (child->Name() == NotchedDevicesSupport::kSafeAreaName) return *child;
  }
  SceneObject& area = panel.CreateChild(NotchedDevicesSupport::kSafeAreaName);
  area.SetLayer(panel.Layer());
  NotchedDevicesSupport::FitToSafeArea(area.Transform());
  if (!panel.GetComponent<NotchedDevicesSupport>()) panel.AddComponent<NotchedDevicesSupport>();
  return area;
}

SceneObject& Anchored(SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 offset, Vector2 size) {
  SceneObject& object = parent.CreateChild(name);
  object.SetLayer(parent.Layer());
  object.Transform().sizeDelta = size;
  EdgeAnchor& edge = object.AddComponent<EdgeAnchor>();
  edge.anchor = anchor;
  edge.offset = offset;
  // Called once both fields are set, so the caller gets an object that already stands at its edge.
  edge.Place();
  return object;
}

Image& MakeImage(SceneObject& object, const std::string& sprite) {
  Image& image = object.AddComponent<Image>();
  // Inside a panel not shown yet, the picture waits for the panel's first show.
  if (PicturesOnFirstShow* later = sprite.empty() ? nullptr : PicturesOnFirstShow::Of(object)) {
    later->Add(image, sprite);
  } else {
    // Also reached for an empty path: no loader is looked up then, and the sprite is null.
    image.sprite = LoadSprite(sprite);
  }
  // Pictures let taps through unless the caller turns this on afterwards, as MakeButton and
  // Backdrop do. An icon or caption picture on a button therefore leaves the tap to the button.
  image.raycastTarget = false;
  return image;
}

Image& MakeImage(SceneObject& parent, const std::string& name, const std::string& sprite, Vector2 position,
                 Vector2 size) {
  return MakeImage(Node(parent, name, position, size), sprite);
}

Image& Backdrop(SceneObject& parent, const std::string& name, const std::string& sprite) {
  Image& image = MakeImage(parent, name, sprite, {0, 0}, parent.Transform().Size());
  // The size passed above is the parent's at this moment, only a starting value that Fit adjusts
  // at once.
  image.Object().AddComponent<CoverParent>().Fit();
  image.raycastTarget = true;
  return image;
}

Button& MakeIconButton(SceneObject& parent, const std::string& name, const std::string& sprite,
                       const std::string& icon, Vector2 position, Vector2 size, std::function<void()> onClick) {
  Button& button = MakeButton(parent, name, sprite, position, size, std::move(onClick));
  // The icon is a square of 0.8 of the button's height, whatever its width: a 200 by 72 button
  // gets one of 57.6, raised by 2.
  MakeImage(button.Object(), "icon", icon, {0, 2}, {size.y * 0.8f, size.y * 0.8f});
  return button;
}

TextLabel& MakeLabel(SceneObject& parent, const std::string& name, const std::string& text, Vector2 position,
                     Vector2 size, int fontSize, Color color, TextAnchor alignment) {
  SceneObject& object = Node(parent, name, position, size);
  TextLabel& label = object.AddComponent<TextLabel>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  return label;
}

TextLabel& MakeCoinCount(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size, int fontSize,
                         Color color) {
  TextLabel& label = MakeLabel(parent, name, "0", position, size, fontSize, color, TextAnchor::MiddleLeft);
  label.wrap = false;
  return label;
}

Button& MakeButton(SceneObject& parent, const std::string& name, const std::string& sprite, Vector2 position,
                   Vector2 size, std::function<void()> onClick) {
  SceneObject& object = Node(parent, name, position, size);
  Image& image = MakeImage(object, sprite);
  image.raycastTarget = true;
  Button& button = object.AddComponent<Button>();
  button.targetGraphic = &image;
  // With an empty function no listener is added; BuildRatePrompt relies on this to attach its own
  // once the button exists.
  if (onClick) button.AddListener(std::move(onClick));
  return button;
}

Button& MakeCaptionButton(SceneObject& parent, const std::string& name, const std::string& sprite,
                          const std::string& caption, Vector2 position, Vector2 size, int fontSize,
                          std::function<void()> onClick, TextLabel** captionOut) {
  Button& button = MakeButton(parent, name, sprite, position, size, std::move(onClick));
  // Light words on the green buttons, ink on the paper-coloured ones.
  const bool dark = sprite.find("Green") != std::string::npos;
  // The words stay on the button's face: clear of its rim and highlight (a sixth of its height
  // above and below, which tall marks such as Thai vowels above would otherwise reach) and of
  // its rounded ends.
  const Vector2 face{size.x - 2 * std::max(14.0f, 0.3f * size.y), size.y * (1 - 2 * 0.17f)};
  // For a 170 by 68 button the side margin is max(14, 20.4) = 20.4, so the face is 129.2 by 44.88;
  // the 14 takes over below a height of about 47. The colour follows the picture's path: "Green"
  // anywhere in it, in that spelling, gives the light one.
  TextLabel& label = MakeLabel(button.Object(), "caption", caption, {0, 0}, face, fontSize,
                               dark ? Color::FromBytes(255, 248, 230) : Color::FromBytes(74, 46, 24));
  if (captionOut) *captionOut = &label;
  return button;
}

SkeletonAnimation& GuideCharacter(SceneObject& parent, std::shared_ptr<Material> clothes, Vector2 position,
                                  float scale) {
  SceneObject& character = Node(parent, "character", position, {160, 300});
  character.Transform().localScale = {scale, scale, 1};
  SkeletonAnimation& skeleton = character.AddComponent<SkeletonAnimation>();
  // These pictures come straight from PackagedResources, not through MakeImage, so
  // PicturesOnFirstShow does not hold them back.
  skeleton.SetSkeletonData(SkeletonData::LoadFromResourceRoot(
      PackagedResources::Instance().Root(),
      [](const std::string& path) { return PackagedResources::Instance().LoadPicture(path); }));
  skeleton.material = std::move(clothes);
  // Comes after SetSkeletonData because the animation is named out of that data.
  skeleton.SetAnimation(0, "Idle", true);
  return skeleton;
}

}  // namespace glimmer::kit
