#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/skeleton_data.h"
#include "platform/ui/material.h"
#include "platform/ui/quad_source.h"

namespace glimmer {

// The guide character: plays the named animations of a SkeletonData on tracks and draws one quad
// per visible part, placed by the bone chain, in draw order.
//
// Tracks are applied in order, each over the pose the tracks below it made, so track 1 can blink
// or talk over what track 0 does with the body. On one track a new animation replaces the old
// one at once; during the first defaultMix seconds the pose fades from the old to the new.
// Notifications (onComplete, onEvent) are delivered after the update that passed them, so a
// listener may set the next animation. A looping animation completes at the end of every cycle.
//
// Skeleton units are the rig's pixels; unitsPerPixel scales them into the object's local units,
// with the skeleton's origin at the object's pivot.
class SkeletonAnimation : public QuadSource {
 public:
  float timeScale = 1;
  bool useUnscaledTime = false;
  float unitsPerPixel = 1;
  bool flipX = false;
  Color color = Color::White();
  float defaultMix = 0.15f;
  // The dress part draws the main texture of this material (shared, so re-dressing it re-dresses
  // every character that uses it).
  std::shared_ptr<Material> material = std::make_shared<Material>();

  // (track index, animation name) at the end of each cycle of a looping animation and at the end
  // of one that does not loop.
  std::function<void(int, const std::string&)> onComplete;
  // The name of each keyed event that playback passes.
  std::function<void(const std::string&)> onEvent;

  static constexpr int kMaxTracks = 8;

  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const std::shared_ptr<const SkeletonData>& Data() const { return data_; }
  void SetClothes(std::shared_ptr<Picture> clothes);

  // Replaces what the track plays (and what was queued on it). False for an unknown animation
  // or track, which leaves the track as it was.
  bool SetAnimation(int track, std::string_view name, bool loop);
  // Queues an animation after the last one on the track. It starts `delay` seconds after the
  // one before it started; a delay of 0 or less counts from that one's end (one cycle of a
  // looping one). On an empty track it starts after `delay`.
  bool AddAnimation(int track, std::string_view name, bool loop, float delay);
  void ClearTrack(int track);
  void ClearTracks();

  // "" when the track plays nothing.
  std::string CurrentAnimationName(int track) const;
  // Seconds since the track's animation started (counting its loops).
  float TrackTime(int track) const;
  bool IsLooping(int track) const;

  // One step of `deltaSeconds` of the character's clock; the frame update calls it.
  void Update(float deltaSeconds);

  // The pose now, and where it puts things.
  SkeletonPose CurrentPose() const;
  // Part pixels (from its lower-left corner) to the skeleton's units, in the current pose.
  Affine2D PartToSkeleton(std::string_view part) const;
  // Part pixels to world units.
  Vector2 PartPointInWorld(std::string_view part, Vector2 partPixel) const;
  bool PartVisible(std::string_view part) const;

  void CollectQuads(std::vector<DrawQuad>& out) const override;

 protected:
  void OnFrame() override;

 private:
  struct TrackEntry {
    const SkeletonClip* animation = nullptr;
    bool loop = false;
    float delay = 0;  // queued entries: seconds after the previous entry started
    float time = 0;   // negative while waiting for its start
    bool startEventsPending = true;
    bool completed = false;
  };
  struct Track {
    std::optional<TrackEntry> current;
    std::optional<TrackEntry> mixingFrom;
    float mixTime = 0;
    std::deque<TrackEntry> queue;
  };
  struct Notice {
    bool complete = false;
    int track = 0;
    std::string name;
  };

  Track* TrackAt(int track, bool create);
  const SkeletonClip* Animation(std::string_view name) const;
  void AdvanceEntry(int trackIndex, TrackEntry& entry, float delta, bool notify);
  void StartNext(Track& track);
  static float LocalTime(const TrackEntry& entry);
  void ApplyTracks(SkeletonPose& pose) const;
  void WorldTransforms(const SkeletonPose& pose, std::vector<Affine2D>& out) const;
  std::vector<bool> Visibility(const SkeletonPose& pose) const;
  Affine2D SkeletonToWorld() const;

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  std::vector<Notice> notices_;
};

}  // namespace glimmer
