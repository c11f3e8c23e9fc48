/*
 * Plays a looping picture sequence with sound and a countdown, and reports the reward and the
 * closing through callbacks. Play resets the state and shows the first frame, OnFrame advances it
 * until the reward is earned, and Close then ends it. The playing and reward flags decide which
 * calls have an effect; the scene pointers are checked before use, so a missing part is simply not
 * shown.
 */
#include "platform/services/rewarded_video_player.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/rect_transform.h"
#include "platform/graphics/picture.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/text_label.h"

namespace glimmer {

RewardedVideoPlayer::RewardedVideoPlayer() { current_ = this; }

RewardedVideoPlayer::~RewardedVideoPlayer() {
  // A newer player may have registered itself already; destroying the older one must not clear
  // that.
  if (current_ == this) current_ = nullptr;
}

void RewardedVideoPlayer::Play(RewardedVideoContent content, Callbacks callbacks) {
  content_ = std::move(content);
  callbacks_ = std::move(callbacks);
  playing_ = true;
  rewardEarned_ = false;
  elapsed_ = 0;
  secondsLeft_ = content_.seconds;
  Object().SetActive(true);
  if (closeButton) closeButton->SetActive(false);
  // Needs the new content in place, since the size comes from its first frame.
  FitScreen();
  ShowFrame();
  ShowCountdown();
  if (audio) {
    audio->Stop();
    audio->clip = content_.sound;
    audio->loop = false;
    audio->SetTime(0);
    audio->Play();
  }
}

void RewardedVideoPlayer::OnFrame() {
  if (!playing_) return;
  // Real time: a frozen game clock must not hold the viewer here, nor a fast one cut it short.
  elapsed_ += Time::unscaledDeltaTime();
  ShowFrame();
  if (!rewardEarned_) {
    secondsLeft_ = std::max(0.0, content_.seconds - elapsed_);
    ShowCountdown();
    if (secondsLeft_ <= 0) {
      // Set before ShowCountdown, which then hides the badge and blanks the text instead of
      // showing 0.
      rewardEarned_ = true;
      ShowCountdown();
      if (closeButton) closeButton->SetActive(true);
      if (callbacks_.rewardEarned) callbacks_.rewardEarned();
    }
  }
}

void RewardedVideoPlayer::FitScreen() {
  if (!screen || content_.frames.empty() || content_.frames.front()->Height() <= 0) return;
  // The whole video on any screen shape, bars where the shapes differ.
  const Vector2 room = Object().Transform().Size();
  const float aspect = static_cast<float>(content_.frames.front()->Width()) / content_.frames.front()->Height();
  Vector2 size{room.x, room.x / aspect};
  // A 1920 by 1080 video in a room of 1000 by 500 would first be 1000 by 562.5; that is too high,
  // so it becomes about 889 by 500.
  if (size.y > room.y) size = {room.y * aspect, room.y};
  screen->Object().Transform().sizeDelta = size;
}

void RewardedVideoPlayer::ShowFrame() {
  if (!screen || content_.frames.empty()) return;
  const auto count = static_cast<long long>(content_.frames.size());
  // At 8 frames per second, 1.3 seconds give frame 10; with 4 frames in the loop that is index 2.
  const long long index = static_cast<long long>(std::floor(elapsed_ * content_.framesPerSecond)) % count;
  screen->texture = content_.frames[static_cast<std::size_t>(index)];
}

void RewardedVideoPlayer::ShowCountdown() {
  if (countdownBadge) countdownBadge->SetActive(!rewardEarned_);
  if (!countdownText) return;
  // Rounded up, so 4.2 seconds left reads 5 and the last fraction of a second still reads 1.
  countdownText->text = rewardEarned_ ? "" : std::to_string(static_cast<int>(std::ceil(secondsLeft_)));
}

void RewardedVideoPlayer::Close() {
  if (!playing_ || !rewardEarned_) return;
  playing_ = false;
  if (audio) audio->Stop();
  if (screen) screen->texture.reset();
  content_ = {};
  Object().SetActive(false);
  // Taken out and the members cleared before the call, so a closed handler that starts another
  // video keeps its new content and callbacks.
  auto closed = std::move(callbacks_.closed);
  callbacks_ = {};
  if (closed) closed();
}

void RewardedVideoPlayer::LearnMore() {
  if (playing_ && callbacks_.learnMore) callbacks_.learnMore();
}

}  // namespace glimmer
