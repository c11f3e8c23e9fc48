#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animated_property.h"
#include "platform/anim/animation_curve.h"

namespace glimmer {

class SceneObject;
struct Sprite;

// A named moment of a clip; the animator tells its event listeners when playback passes it.
struct ClipEvent {
  float time = 0;
  std::string name;
};

// From `time` on, the image shows `sprite` (nullptr: no sprite).
struct SpriteKey {
  float time = 0;
  std::shared_ptr<Sprite> sprite;
};

// Keyed curves on the properties of an object and its descendants, plus named events.
// Paths are relative to the object that plays the clip: "" is that object itself,
// "cover/title" a grandchild, as SceneObject::Find reads them.
class AnimationClip {
 public:
  // A length of 0 means "as long as the last key or event".
  explicit AnimationClip(std::string name, float length = 0, bool loop = false);

  const std::string& Name() const { return name_; }
  float Length() const;
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  void SetLength(float length) { length_ = length < 0 ? 0 : length; }

  AnimationClip& AddCurve(const std::string& path, AnimatedProperty property, AnimationCurve curve);
  AnimationClip& AddCurve(const std::string& path, AnimatedProperty property, std::vector<Keyframe> keys) {
    return AddCurve(path, property, AnimationCurve(std::move(keys)));
  }
  AnimationClip& AddSpriteKeys(const std::string& path, std::vector<SpriteKey> keys);
  AnimationClip& AddEvent(float time, std::string name);

  // Sorted by time.
  const std::vector<ClipEvent>& Events() const { return events_; }

  // Writes the value of every curve at `time` (seconds, clamped to the clip) onto the objects
  // under `root`. Paths that name no object are skipped.
  void Sample(SceneObject& root, float time) const;

 private:
  struct PropertyCurve {
    AnimatedProperty property;
    AnimationCurve curve;
  };
  // Everything keyed on one object, so each path is looked up once per sample.
  struct Binding {
    std::string path;
    std::vector<PropertyCurve> curves;
    std::vector<SpriteKey> spriteKeys;
  };

  Binding& BindingFor(const std::string& path);
  static void Apply(SceneObject& target, AnimatedProperty property, float value);

  std::string name_;
  float length_ = 0;
  bool loop_ = false;
  float lastKeyTime_ = 0;
  std::vector<Binding> bindings_;
  std::vector<ClipEvent> events_;
};

}  // namespace glimmer
