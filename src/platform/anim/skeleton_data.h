#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/skeleton_clip.h"
#include "platform/core/math_types.h"
#include "platform/graphics/picture.h"

namespace glimmer {

// One part of the character: a bone and the picture drawn on it.
struct SkeletonPart {
  std::string name;
  std::string image;  // resource path, or kClothesImage for the dress
  int parent = -1;
  Vector2 pivot;          // in the part's pixels from its lower-left corner; the bone turns about it
  Vector2 bindPosition;   // of the pivot, from the parent's pivot, in the parent's pixels, y up
  float bindRotation = 0;  // degrees
  int drawOrder = 0;
  Vector2 size;           // drawn size in pixels; 0 x 0: the picture's own size
  bool visible = true;    // a part outside any slot that is not visible is never drawn
  std::shared_ptr<Picture> picture;  // none for the dress and for pictures that failed to load
};

// Parts of which at most one is shown at a time (open or closed eyes, mouth shapes).
struct SkeletonSlot {
  std::string name;
  std::vector<int> parts;
  int defaultPart = -1;  // -1: shows nothing until an animation picks a part
};

// A character rig and its animations, loaded once and shared by every character that shows it.
//
// The rig (JSON): {"parts": [{"name", "image", "parent", "size": [w, h], "pivot": [x, y],
// "position": [x, y], "order", "visible", "slot"}, ...]}; a null, empty or missing parent makes
// a root, "rotation" (degrees) is optional, "drawOrder" is read where "order" is missing. Parts
// that name the same "slot" are alternatives (eyes open or closed); the visible one shows first.
// The animations (JSON): {"slots": [{"name", "attachments": [part, ...], "default"}] (optional:
// slots for rigs without them, or more parts for a rig's slot), "animations": {"<name>":
// {"duration", "bones": {"<part>": {"rotate": [{"time", "angle",
// "curve"}], "translate": [{"time", "x", "y", "curve"}], "scale": [{"time", "x", "y",
// "curve"}]}}, "slots": {"<slot>": [{"time", "attachment"}]}, "events": [{"time", "name"}]}}}.
// "curve" is "linear" (the default), "stepped" or "ease"; it shapes the way to the next key.
class SkeletonData {
 public:
  static constexpr std::string_view kClothesImage = "@clothes";
  using PictureLoader = std::function<std::shared_ptr<Picture>(const std::string& resourcePath)>;

  // nullptr and the reason in `error` when either text is not valid. Parts whose picture does
  // not load stay in the rig without a picture (a warning is logged).
  static std::shared_ptr<SkeletonData> Parse(std::string_view rigJson, std::string_view animationsJson,
                                             const PictureLoader& loadPicture, std::string* error = nullptr);
  static std::shared_ptr<SkeletonData> Load(const std::filesystem::path& rigFile,
                                            const std::filesystem::path& animationsFile,
                                            const PictureLoader& loadPicture, std::string* error = nullptr);
  // "<root>/Character/rig.json" and "<root>/Character/animations.json".
  static std::shared_ptr<SkeletonData> LoadFromResourceRoot(const std::filesystem::path& root,
                                                            const PictureLoader& loadPicture,
                                                            std::string* error = nullptr);
  // Reads "<root>/<path>.png" each time it is asked (no cache).
  static PictureLoader PngFileLoader(std::filesystem::path root);

  const std::vector<SkeletonPart>& Parts() const { return parts_; }
  const std::vector<SkeletonSlot>& Slots() const { return slots_; }
  const std::vector<SkeletonClip>& Animations() const { return animations_; }
  int FindPart(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const SkeletonClip* FindAnimation(std::string_view name) const;
  // Parents before children.
  const std::vector<int>& BoneOrder() const { return boneOrder_; }
  // Back to front.
  const std::vector<int>& DrawOrder() const { return drawOrder_; }
  // The slot a part belongs to, or -1.
  int SlotOfPart(int part) const;

  SkeletonPose SetupPose() const;

 private:
  bool ReadRig(std::string_view text, const PictureLoader& loadPicture, std::string& error);
  bool ReadAnimations(std::string_view text, std::string& error);
  bool Order(std::string& error);

  std::vector<SkeletonPart> parts_;
  std::vector<SkeletonSlot> slots_;
  std::vector<SkeletonClip> animations_;
  std::vector<int> boneOrder_;
  std::vector<int> drawOrder_;
  std::vector<int> slotOfPart_;
};

}  // namespace glimmer
