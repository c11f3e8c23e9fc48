/*
 * Plays clips on numbered tracks and turns the resulting pose into textured quads. Each step adds
 * scaled time to the track entries, starts queued ones and gathers notices, which reach the
 * listeners after the tracks have moved. Drawing and the pose queries build a fresh pose from the
 * setup pose, apply the tracks in rising order, chain the bones parent first and pick the visible
 * parts. Entries hold bare pointers to clips owned by the skeleton data, so they may not outlive
 * it.
 */
#include "platform/anim/skeleton_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace glimmer {

namespace {

// Animations shorter than this are treated as this long, so looping never divides by zero.
constexpr float kShortestAnimation = 1e-3f;
// A frame longer than this many cycles of a looping animation reports only this many.
constexpr int kMostCyclesPerStep = 4;

float DurationOf(const SkeletonClip& clip) { return std::max(clip.Duration(), kShortestAnimation); }

// The rightmost factor acts first: a point is scaled, then turned, then moved. Offsets add to the
// bind pose, so a bind rotation of 30 with a keyed 10 gives 40 degrees.
Affine2D BoneLocal(const SkeletonPart& part, const BoneOffset& offset) {
  return Affine2D::Translation(part.bindPosition.x + offset.translation.x, part.bindPosition.y + offset.translation.y) *
         Affine2D::RotationDegrees(part.bindRotation + offset.rotation) *
         Affine2D::Scale(offset.scale.x, offset.scale.y);
}

}  // namespace

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  // Entries point into the old data's clips, so they must go with it; pending notices would name
  // animations of the old rig.
  tracks_.clear();
  notices_.clear();
}

void SkeletonAnimation::SetClothes(std::shared_ptr<Picture> clothes) {
  if (!material) material = std::make_shared<Material>();
  material->mainTexture = std::move(clothes);
}

// Creating track 3 on an empty list also makes 0 to 2, which stay idle. Growth can move the
// tracks, so don't keep an earlier pointer across a creating call.
SkeletonAnimation::Track* SkeletonAnimation::TrackAt(int track, bool create) {
  if (track < 0 || track >= kMaxTracks) return nullptr;
  if (track >= static_cast<int>(tracks_.size())) {
    if (!create) return nullptr;
    tracks_.resize(static_cast<std::size_t>(track) + 1);
  }
  return &tracks_[static_cast<std::size_t>(track)];
}

const SkeletonClip* SkeletonAnimation::Animation(std::string_view name) const {
  if (!data_) {
    Log::Warning("Character on '", Object().Name(), "' has no skeleton data to play '", name, "'");
    return nullptr;
  }
  const SkeletonClip* clip = data_->FindAnimation(name);
  if (!clip) Log::Warning("Character on '", Object().Name(), "' has no animation '", name, "'");
  return clip;
}

bool SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
  const SkeletonClip* clip = Animation(name);
  if (!clip) return false;
  Track* t = TrackAt(track, true);
  if (!t) {
    Log::Warning("Character track ", track, " is out of range");
    return false;
  }
  // Only an entry that has begun can fade out; one still waiting at a negative time has shown
  // nothing. A fade already running loses its older side here, so at most two clips blend on a
  // track.
  if (t->current && t->current->time >= 0 && defaultMix > 0) {
    t->mixingFrom = t->current;
    t->mixTime = 0;
  } else {
    t->mixingFrom.reset();
  }
  t->queue.clear();
  t->current = TrackEntry{clip, loop, 0, 0, true, false};
  return true;
}

bool SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const SkeletonClip* clip = Animation(name);
  if (!clip) return false;
  Track* t = TrackAt(track, true);
  if (!t) {
    Log::Warning("Character track ", track, " is out of range");
    return false;
  }
  TrackEntry entry{clip, loop, 0, 0, true, false};
  if (!t->current) {
    // Waiting is stored as negative time: a delay of 2 starts at -2 and the clip begins when the
    // clock reaches 0.
    entry.time = -std::max(delay, 0.0f);
    t->current = entry;
    return true;
  }
  const TrackEntry& previous = t->queue.empty() ? *t->current : t->queue.back();
  // After a 1.5 second clip, a delay of -0.2 gives 1.3, and -2 is held at 0. The result counts
  // from the start of the previous entry, whose own time Update compares with it.
  entry.delay = delay > 0 ? delay : std::max(DurationOf(*previous.animation) + delay, 0.0f);
  t->queue.push_back(entry);
  return true;
}

void SkeletonAnimation::ClearTrack(int track) {
  if (Track* t = TrackAt(track, false)) *t = Track{};
}

void SkeletonAnimation::ClearTracks() { tracks_.clear(); }

std::string SkeletonAnimation::CurrentAnimationName(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return "";
  const Track& t = tracks_[static_cast<std::size_t>(track)];
  return t.current ? t.current->animation->Name() : "";
}

float SkeletonAnimation::TrackTime(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return 0;
  const Track& t = tracks_[static_cast<std::size_t>(track)];
  return t.current ? std::max(t.current->time, 0.0f) : 0.0f;
}

bool SkeletonAnimation::IsLooping(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return false;
  const Track& t = tracks_[static_cast<std::size_t>(track)];
  return t.current && t.current->loop;
}

// Maps track time to clip time. With a length of 1, a track time of 2.5 gives 0.5 when looping and
// 1 otherwise, so a finished clip holds its last pose.
float SkeletonAnimation::LocalTime(const TrackEntry& entry) {
  const float d = DurationOf(*entry.animation);
  const float time = std::max(entry.time, 0.0f);
  if (!entry.loop) return std::min(time, d);
  return std::fmod(time, d);
}

// Moves one entry on and queues its notices in playback order. A step covers the events after the
// old time up to and including the new one, so an event on the border of two steps is not
// repeated.
void SkeletonAnimation::AdvanceEntry(int trackIndex, TrackEntry& entry, float delta, bool notify) {
  const SkeletonClip& clip = *entry.animation;
  const float d = DurationOf(clip);
  const float before = entry.time;
  const float after = before + delta;
  entry.time = after;
  if (!notify || after < 0) return;

  // A step from -0.1 to 0.3 counts from 0, as the wait holds no events. An event at 0 needs the
  // start itself included, which happens just once per entry.
  const float from = std::max(before, 0.0f);
  const bool includeFrom = entry.startEventsPending;
  entry.startEventsPending = false;
  std::vector<std::string> events;
  auto flushEvents = [&]() {
    for (std::string& name : events) notices_.push_back({false, trackIndex, std::move(name)});
    events.clear();
  };
  auto complete = [&]() { notices_.push_back({true, trackIndex, clip.Name()}); };

  if (!entry.loop) {
    const float a = std::min(from, d);
    const float b = std::min(after, d);
    if (includeFrom || b > a) clip.CollectEvents(a, b, includeFrom, events);
    flushEvents();
    // Time keeps growing after the end, so the flag is what limits this to one completion.
    if (!entry.completed && after >= d) {
      entry.completed = true;
      complete();
    }
    return;
  }

  const float cycleBefore = std::floor(from / d);
  const float cycleAfter = std::floor(after / d);
  if (cycleAfter == cycleBefore) {
    clip.CollectEvents(from - cycleBefore * d, after - cycleBefore * d, includeFrom, events);
    flushEvents();
    return;
  }
  // With a length of 1, going from 0.8 to 3.3 reports the rest of cycle 0 and its completion, then
  // cycles 1 and 2 in full, then cycle 3 up to 0.3. An event at the very end of a cycle comes
  // before that cycle's completion.
  clip.CollectEvents(from - cycleBefore * d, d, includeFrom, events);
  flushEvents();
  complete();
  const float fullCycles = cycleAfter - cycleBefore - 1;
  // The cap covers only the whole cycles in between; the cycle being left and the one being
  // entered are still reported.
  for (int i = 0; i < kMostCyclesPerStep && i < fullCycles; ++i) {
    clip.CollectEvents(0, d, true, events);
    flushEvents();
    complete();
  }
  clip.CollectEvents(0, after - cycleAfter * d, true, events);
  flushEvents();
}

// Needs a non-empty queue. The entry is copied before the pop, which destroys the original. Its
// time starts at 0 and the caller adds the overshoot.
void SkeletonAnimation::StartNext(Track& track) {
  TrackEntry next = track.queue.front();
  track.queue.pop_front();
  if (defaultMix > 0) {
    track.mixingFrom = track.current;
    track.mixTime = 0;
  }
  next.time = 0;
  track.current = next;
}

void SkeletonAnimation::Update(float deltaSeconds) {
  if (!data_) return;
  const float delta = deltaSeconds * timeScale;
  // NaN and infinity are dropped too, since they would stay in the track times for good.
  if (!std::isfinite(delta) || delta < 0) return;  // no playing backwards
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    Track& track = tracks_[i];
    if (track.mixingFrom) {
      track.mixingFrom->time += delta;
      track.mixTime += delta;
      if (track.mixTime >= defaultMix) track.mixingFrom.reset();
    }
    if (!track.current) continue;
    AdvanceEntry(static_cast<int>(i), *track.current, delta, true);
    // A queued entry takes over once the one before it has played for its delay; the time
    // past that point is played on the new entry, so chains keep their rhythm.
    while (!track.queue.empty() && track.current->time >= track.queue.front().delay) {
      // At time 1.05 with a delay of 1, the next entry starts 0.05 in. Each pass removes one
      // queued entry, so a long frame can run through several.
      const float overshoot = track.current->time - track.queue.front().delay;
      StartNext(track);
      AdvanceEntry(static_cast<int>(i), *track.current, overshoot, true);
    }
  }
  // Listeners may change the tracks; they run once the step is complete.
  std::vector<Notice> notices;
  // Taken out first, so a listener that swaps the data or steps the character again cannot disturb
  // this loop.
  notices.swap(notices_);
  for (const Notice& notice : notices) {
    if (notice.complete) {
      // Called through a copy, because the listener may replace onComplete while it runs.
      if (auto listener = onComplete) listener(notice.track, notice.name);
    } else if (auto listener = onEvent) {
      listener(notice.name);
    }
  }
}

void SkeletonAnimation::ApplyTracks(SkeletonPose& pose) const {
  for (const Track& track : tracks_) {
    const bool currentPlays = track.current && track.current->time >= 0;
    if (!currentPlays) continue;
    const TrackEntry& current = *track.current;
    if (!track.mixingFrom || defaultMix <= 0 || track.mixTime >= defaultMix) {
      current.animation->Apply(LocalTime(current), pose);
      continue;
    }
    // Fade: each side over the pose of the tracks below, then blended.
    const float a = track.mixTime / defaultMix;
    // With 0.05 of 0.15 seconds gone, a is a third. Both sides start from the same lower pose, so
    // a channel keyed by just one of the clips fades to or from what the lower tracks set.
    SkeletonPose from = pose;
    track.mixingFrom->animation->Apply(LocalTime(*track.mixingFrom), from);
    SkeletonPose to = pose;
    current.animation->Apply(LocalTime(current), to);
    for (std::size_t b = 0; b < pose.bones.size(); ++b) {
      const BoneOffset& f = from.bones[b];
      const BoneOffset& t = to.bones[b];
      pose.bones[b].translation = f.translation + (t.translation - f.translation) * a;
      pose.bones[b].rotation = f.rotation + (t.rotation - f.rotation) * a;
      pose.bones[b].scale = f.scale + (t.scale - f.scale) * a;
    }
    // A slot shows one part or none, so it cannot be blended; the new clip's choice counts from
    // the first moment.
    pose.slotAttachments = to.slotAttachments;
  }
}

SkeletonPose SkeletonAnimation::CurrentPose() const {
  if (!data_) return {};
  SkeletonPose pose = data_->SetupPose();
  ApplyTracks(pose);
  return pose;
}

// Needs loaded data and a pose made from it. The bone order puts parents first, so the parent's
// entry in `out` is final when a child reads it.
void SkeletonAnimation::WorldTransforms(const SkeletonPose& pose, std::vector<Affine2D>& out) const {
  const auto& parts = data_->Parts();
  out.assign(parts.size(), Affine2D{});
  for (const int index : data_->BoneOrder()) {
    const SkeletonPart& part = parts[static_cast<std::size_t>(index)];
    const Affine2D local = BoneLocal(part, pose.bones[static_cast<std::size_t>(index)]);
    out[static_cast<std::size_t>(index)] = part.parent < 0 ? local : out[static_cast<std::size_t>(part.parent)] * local;
  }
}

std::vector<bool> SkeletonAnimation::Visibility(const SkeletonPose& pose) const {
  const auto& parts = data_->Parts();
  std::vector<bool> visible(parts.size(), true);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const int slot = data_->SlotOfPart(static_cast<int>(i));
    // In a slot the pose decides and the part's own flag is ignored; an attachment of -1 matches
    // no part and hides them all.
    visible[i] = slot >= 0 ? pose.slotAttachments[static_cast<std::size_t>(slot)] == static_cast<int>(i)
                           : parts[i].visible;
  }
  return visible;
}

Affine2D SkeletonAnimation::SkeletonToWorld() const {
  return Object().Transform().LocalToWorld() * Affine2D::Scale(flipX ? -unitsPerPixel : unitsPerPixel, unitsPerPixel);
}

Affine2D SkeletonAnimation::PartToSkeleton(std::string_view name) const {
  if (!data_) return {};
  const int index = data_->FindPart(name);
  if (index < 0) return {};
  std::vector<Affine2D> world;
  WorldTransforms(CurrentPose(), world);
  const SkeletonPart& part = data_->Parts()[static_cast<std::size_t>(index)];
  // Subtracting the pivot makes the pivot pixel land on the bone's origin, the point the part
  // turns and scales about.
  return world[static_cast<std::size_t>(index)] * Affine2D::Translation(-part.pivot.x, -part.pivot.y);
}

Vector2 SkeletonAnimation::PartPointInWorld(std::string_view part, Vector2 partPixel) const {
  return (SkeletonToWorld() * PartToSkeleton(part)).Apply(partPixel);
}

bool SkeletonAnimation::PartVisible(std::string_view name) const {
  if (!data_) return false;
  const int index = data_->FindPart(name);
  if (index < 0) return false;
  return Visibility(CurrentPose())[static_cast<std::size_t>(index)];
}

void SkeletonAnimation::CollectQuads(std::vector<DrawQuad>& out) const {
  if (!data_ || !IsActiveAndEnabled()) return;
  const SkeletonPose pose = CurrentPose();
  std::vector<Affine2D> world;
  WorldTransforms(pose, world);
  const std::vector<bool> visible = Visibility(pose);
  const Affine2D toWorld = SkeletonToWorld();
  const auto& parts = data_->Parts();
  for (const int index : data_->DrawOrder()) {
    const std::size_t i = static_cast<std::size_t>(index);
    if (!visible[i]) continue;
    const SkeletonPart& part = parts[i];
    std::shared_ptr<Picture> picture = part.image == SkeletonData::kClothesImage
                                           ? (material ? material->mainTexture : nullptr)
                                           : part.picture;
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) continue;
    // The rig's size wins, so a dress drawn at another resolution still fits the body.
    const bool sized = part.size.x > 0 && part.size.y > 0;
    const float w = sized ? part.size.x : static_cast<float>(picture->Width());
    const float h = sized ? part.size.y : static_cast<float>(picture->Height());
    const Affine2D m = toWorld * world[i] * Affine2D::Translation(-part.pivot.x, -part.pivot.y);
    DrawQuad quad;
    quad.corners[0] = m.Apply({0, 0});
    quad.corners[1] = m.Apply({w, 0});
    quad.corners[2] = m.Apply({w, h});
    quad.corners[3] = m.Apply({0, h});
    quad.picture = std::move(picture);
    quad.color = color;
    out.push_back(std::move(quad));
  }
}

void SkeletonAnimation::OnFrame() {
  Update(static_cast<float>(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()));
}

}  // namespace glimmer
