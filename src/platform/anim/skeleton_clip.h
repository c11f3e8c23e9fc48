#pragma once

#include <string>
#include <vector>

#include "platform/anim/animation_curve.h"
#include "platform/anim/skeleton_pose.h"

namespace glimmer {

// Keys on one bone; each channel may be absent.
struct BoneTimeline {
  int part = -1;
  AnimationCurve rotation;
  AnimationCurve translateX, translateY;
  AnimationCurve scaleX, scaleY;
};

struct AttachmentKey {
  float time = 0;
  int part = -1;  // the part the slot shows from this time on; -1: nothing
};

struct SlotTimeline {
  int slot = -1;
  std::vector<AttachmentKey> keys;  // sorted by time
};

struct SkeletonEvent {
  float time = 0;
  std::string name;
};

// One named animation of the skeleton: bone keys, slot attachment swaps and named events.
class SkeletonClip {
 public:
  SkeletonClip(std::string name, float duration, std::vector<BoneTimeline> bones,
               std::vector<SlotTimeline> slots, std::vector<SkeletonEvent> events);

  const std::string& Name() const { return name_; }
  float Duration() const { return duration_; }
  const std::vector<SkeletonEvent>& Events() const { return events_; }
  const std::vector<BoneTimeline>& BoneTimelines() const { return bones_; }
  const std::vector<SlotTimeline>& SlotTimelines() const { return slots_; }

  // Overwrites what this clip keys in `pose` with its values at `time` (seconds into the clip).
  void Apply(float time, SkeletonPose& pose) const;
  // Names of the events with from < time <= to (from <= time when includeFrom), in time order.
  void CollectEvents(float from, float to, bool includeFrom, std::vector<std::string>& out) const;

 private:
  std::string name_;
  float duration_;
  std::vector<BoneTimeline> bones_;
  std::vector<SlotTimeline> slots_;
  std::vector<SkeletonEvent> events_;
};

}  // namespace glimmer
