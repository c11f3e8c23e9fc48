/*
 * Holds the keys of an animation and poses a scene object tree from them. The Add methods collect
 * curves and sprite keys in one binding per object path and keep events in time order, while
 * lastKeyTime_ follows the latest key of them all. Sample then finds each bound object under the
 * root and writes the values for one moment through Apply. It does not fire events or wrap the
 * time of a looping clip; both are left to the caller.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/hinge_bend.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace glimmer {

// A negative length counts as 0, which makes Length use the last key instead.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length < 0 ? 0 : length), loop_(loop) {}

// A set length wins even over later keys: with length 1 and a last key at 1.5 the clip lasts 1,
// with length 0 it lasts 1.5.
float AnimationClip::Length() const { return length_ > 0 ? length_ : lastKeyTime_; }

// Finds the binding for a path or adds an empty one. The reference holds only until another
// binding is added, as the vector may then move its elements.
AnimationClip::Binding& AnimationClip::BindingFor(const std::string& path) {
  for (Binding& binding : bindings_) {
    if (binding.path == path) return binding;
  }
  bindings_.push_back(Binding{path, {}, {}});
  return bindings_.back();
}

AnimationClip& AnimationClip::AddCurve(const std::string& path, AnimatedProperty property, AnimationCurve curve) {
  // The end time is read before the curve is moved away. It only ever grows, so replacing a curve
  // with a shorter one does not shorten the clip.
  lastKeyTime_ = std::max(lastKeyTime_, curve.EndTime());
  Binding& binding = BindingFor(path);
  // A second curve on the same property replaces the first, so rebuilding a clip is harmless.
  for (PropertyCurve& existing : binding.curves) {
    if (existing.property == property) {
      existing.curve = std::move(curve);
      return *this;
    }
  }
  binding.curves.push_back(PropertyCurve{property, std::move(curve)});
  return *this;
}

// Replaces the sprite keys the path had before. Sample searches them by halves and needs them
// sorted; the stable sort keeps keys of equal time in the given order, so the last of them is the
// one shown.
AnimationClip& AnimationClip::AddSpriteKeys(const std::string& path, std::vector<SpriteKey> keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
  if (!keys.empty()) lastKeyTime_ = std::max(lastKeyTime_, keys.back().time);
  BindingFor(path).spriteKeys = std::move(keys);
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name) {
  ClipEvent event{std::max(time, 0.0f), std::move(name)};
  lastKeyTime_ = std::max(lastKeyTime_, event.time);
  // Inserting at the upper bound keeps the list sorted and puts an event after those already there
  // with the same time. A negative time has been raised to 0.
  const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                   [](float t, const ClipEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
  return *this;
}

// Writes one value to the target. Transform and active state are set directly, while image, bend
// and colour values are skipped when the object lacks the component. The colour cases leave the
// first switch to share one Graphic lookup below.
void AnimationClip::Apply(SceneObject& target, AnimatedProperty property, float value) {
  RectTransform& t = target.Transform();
  switch (property) {
    case AnimatedProperty::LocalPositionX: t.localPosition.x = value; return;
    case AnimatedProperty::LocalPositionY: t.localPosition.y = value; return;
    case AnimatedProperty::LocalPositionZ: t.localPosition.z = value; return;
    case AnimatedProperty::LocalScaleX: t.localScale.x = value; return;
    case AnimatedProperty::LocalScaleY: t.localScale.y = value; return;
    case AnimatedProperty::LocalScaleZ: t.localScale.z = value; return;
    case AnimatedProperty::RotationX: t.localEulerAngles.x = value; return;
    case AnimatedProperty::RotationY: t.localEulerAngles.y = value; return;
    case AnimatedProperty::RotationZ: t.localEulerAngles.z = value; return;
    case AnimatedProperty::SizeDeltaX: t.sizeDelta.x = value; return;
    case AnimatedProperty::SizeDeltaY: t.sizeDelta.y = value; return;
    case AnimatedProperty::Active: target.SetActive(value >= 0.5f); return;
    case AnimatedProperty::FillAmount:
      if (auto* image = target.GetComponent<Image>()) image->fillAmount = std::clamp(value, 0.0f, 1.0f);
      return;
    case AnimatedProperty::BendAngle:
    case AnimatedProperty::BendCurl:
    case AnimatedProperty::BendLift:
      if (auto* bend = target.GetComponent<HingeBend>()) {
        float& field = property == AnimatedProperty::BendAngle  ? bend->angle
                       : property == AnimatedProperty::BendCurl ? bend->curl
                                                                : bend->lift;
        field = value;
      }
      return;
    case AnimatedProperty::ColorR:
    case AnimatedProperty::ColorG:
    case AnimatedProperty::ColorB:
    case AnimatedProperty::ColorA:
      break;
  }
  Graphic* graphic = target.GetComponent<Graphic>();
  if (!graphic) return;
  switch (property) {
    case AnimatedProperty::ColorR: graphic->color.r = value; break;
    case AnimatedProperty::ColorG: graphic->color.g = value; break;
    case AnimatedProperty::ColorB: graphic->color.b = value; break;
    // Only ColorA can get here, since the other properties have returned or have a case above.
    default: graphic->color.a = value; break;
  }
}

void AnimationClip::Sample(SceneObject& root, float time) const {
  // A time past the end holds the final pose, and a negative time gives the first.
  time = std::clamp(time, 0.0f, Length());
  for (const Binding& binding : bindings_) {
    // An empty path means the root itself; a path that finds no object is skipped, and the other
    // bindings still apply.
    SceneObject* target = binding.path.empty() ? &root : root.Find(binding.path);
    if (!target) continue;
    for (const PropertyCurve& pc : binding.curves) Apply(*target, pc.property, pc.curve.Evaluate(time));
    if (!binding.spriteKeys.empty()) {
      // The last key at or before `time`; before the first key the first one holds.
      auto key = std::upper_bound(binding.spriteKeys.begin(), binding.spriteKeys.end(), time,
                                  [](float t, const SpriteKey& k) { return t < k.time; });
      // With keys at 0.2 and 0.5, time 0.4 finds the second key and steps back to the first; time
      // 0.1 is already at the first and stays there.
      if (key != binding.spriteKeys.begin()) --key;
      if (auto* image = target->GetComponent<Image>()) image->sprite = key->sprite;
    }
  }
}

}  // namespace glimmer
