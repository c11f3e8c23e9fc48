/*
 * Holds one animation as curves per bone, part swaps per slot and timed events, and samples them
 * at a given clip time. The constructor sorts the slot keys and events once, and both the key
 * search and the event order depend on that. Looping and fading are left to the caller.
 */
#include "platform/anim/skeleton_clip.h"

#include <algorithm>

namespace glimmer {

SkeletonClip::SkeletonClip(std::string name, float duration, std::vector<BoneTimeline> bones,
                           std::vector<SlotTimeline> slots, std::vector<SkeletonEvent> events)
    : name_(std::move(name)),
      duration_(duration < 0 ? 0 : duration),
      bones_(std::move(bones)),
      slots_(std::move(slots)),
      events_(std::move(events)) {
  // Stable, so events that share a time are reported in the order they were given.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.time < b.time; });
  for (SlotTimeline& slot : slots_) {
    std::stable_sort(slot.keys.begin(), slot.keys.end(),
                     [](const AttachmentKey& a, const AttachmentKey& b) { return a.time < b.time; });
  }
}

void SkeletonClip::Apply(float time, SkeletonPose& pose) const {
  for (const BoneTimeline& timeline : bones_) {
    if (timeline.part < 0 || timeline.part >= static_cast<int>(pose.bones.size())) continue;
    BoneOffset& bone = pose.bones[static_cast<std::size_t>(timeline.part)];
    // A channel without keys is left alone, which lets a clip on a higher track change the
    // rotation and keep the position set below it.
    if (!timeline.rotation.Empty()) bone.rotation = timeline.rotation.Evaluate(time);
    if (!timeline.translateX.Empty()) bone.translation.x = timeline.translateX.Evaluate(time);
    if (!timeline.translateY.Empty()) bone.translation.y = timeline.translateY.Evaluate(time);
    if (!timeline.scaleX.Empty()) bone.scale.x = timeline.scaleX.Evaluate(time);
    if (!timeline.scaleY.Empty()) bone.scale.y = timeline.scaleY.Evaluate(time);
  }
  for (const SlotTimeline& timeline : slots_) {
    if (timeline.slot < 0 || timeline.slot >= static_cast<int>(pose.slotAttachments.size()) || timeline.keys.empty()) {
      continue;
    }
    // Finds the first key after `time` and steps back one: with keys at 0 and 1, a time of 1 picks
    // the second. Before the first key there is nothing to step back to, so the first one applies
    // early.
    auto key = std::upper_bound(timeline.keys.begin(), timeline.keys.end(), time,
                                [](float t, const AttachmentKey& k) { return t < k.time; });
    if (key != timeline.keys.begin()) --key;
    pose.slotAttachments[static_cast<std::size_t>(timeline.slot)] = key->part;
  }
}

void SkeletonClip::CollectEvents(float from, float to, bool includeFrom, std::vector<std::string>& out) const {
  for (const SkeletonEvent& e : events_) {
    if ((e.time > from || (includeFrom && e.time == from)) && e.time <= to) out.push_back(e.name);
  }
}

}  // namespace glimmer
