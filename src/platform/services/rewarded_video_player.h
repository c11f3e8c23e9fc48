#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace glimmer {

class AudioClip;
class AudioSource;
class PictureElement;
class TextLabel;
class Picture;

// What a rewarded video is made of: its frames, its sound track, how long the viewer must watch
// before the reward is earned and the reward itself.
struct RewardedVideoContent {
  std::vector<std::shared_ptr<Picture>> frames;
  std::shared_ptr<AudioClip> sound;
  double framesPerSecond = 8;
  double seconds = 5;
  double reward = 5;
};

// The full-screen screen on which the desktop plays rewarded videos, over everything else. The
// frames run in a loop under a countdown; the close button appears only when the countdown has
// run out and the reward was earned, and nothing (taps, the back key) skips it before that.
class RewardedVideoPlayer : public Component {
 public:
  struct Callbacks {
    std::function<void()> rewardEarned;
    std::function<void()> closed;
    std::function<void()> learnMore;
  };

  PictureElement* screen = nullptr;
  TextLabel* countdownText = nullptr;
  SceneObject* countdownBadge = nullptr;
  SceneObject* closeButton = nullptr;
  AudioSource* audio = nullptr;

  RewardedVideoPlayer();
  ~RewardedVideoPlayer() override;

  // The player of the running scene, if it has one.
  static RewardedVideoPlayer* Current() { return current_; }
  // True while a video is on the screen.
  static bool Showing() { return current_ && current_->playing_; }

  void Play(RewardedVideoContent content, Callbacks callbacks);
  // The close button: ends the video once the reward was earned; ignored before.
  void Close();
  // The video's link: the viewer leaves for the advertised page.
  void LearnMore();

  double SecondsLeft() const { return secondsLeft_; }
  bool RewardEarned() const { return rewardEarned_; }

 protected:
  void OnFrame() override;

 private:
  void FitScreen();
  void ShowFrame();
  void ShowCountdown();

  static inline RewardedVideoPlayer* current_ = nullptr;
  RewardedVideoContent content_;
  Callbacks callbacks_;
  bool playing_ = false;
  bool rewardEarned_ = false;
  double elapsed_ = 0;
  double secondsLeft_ = 0;
};

}  // namespace glimmer
