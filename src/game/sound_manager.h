/*
 * Gives each sound effect a number that is also its index in the clip table, so callers pass a
 * plain constant and need no clip of their own. Immediate and delayed playing share the one
 * source, and stopping acts on that source as a whole.
 */
#pragma once

#include <array>
#include <memory>

#include "platform/core/component.h"

namespace glimmer {

class AudioSource;
class AudioClip;

// Plays the game's twenty numbered sound effects through one audio source.
class SoundManager : public Component {
 public:
  static constexpr int SOUND_ACHIVEMENT_UNLOCKED = 0;
  static constexpr int SOUND_BACK_BUTTON = 1;
  static constexpr int SOUND_CORRECT_CHOICE = 2;
  static constexpr int SOUND_HINT_BUTTON = 3;
  static constexpr int SOUND_INCORRECT_CHOICE = 4;
  static constexpr int SOUND_INFO_BUTTON = 5;
  static constexpr int SOUND_BUTTON_SELECTION = 6;
  static constexpr int SOUND_LEVEL_COMPLETED = 7;
  static constexpr int SOUND_PLAY_BUTTON = 8;
  static constexpr int SOUND_SHOP_BUTTON = 9;
  static constexpr int SOUND_ZOOM_IN_BUTTON = 10;
  static constexpr int SOUND_ZOOM_OUT_BUTTON = 11;
  static constexpr int SOUND_BACKGROUND_UI = 12;
  static constexpr int SOUND_BACKGROUND_GAME = 13;
  static constexpr int SOUND_BOOK_OPEN = 14;
  static constexpr int SOUND_BOOK_CLOSE = 15;
  static constexpr int SOUND_BOOK_TURN = 16;
  static constexpr int SOUND_BOOK_FLIPPING = 17;
  static constexpr int SOUND_CAMERA_FLASH = 18;
  static constexpr int SOUND_TV_NOISE = 19;
  // One more than the highest number; it sizes the table and bounds the range check, so a new
  // sound must raise it.
  static constexpr int kSoundCount = 20;

  AudioSource* sfx = nullptr;
  // Slots start out empty, and an empty slot makes its sound silent.
  std::array<std::shared_ptr<AudioClip>, kSoundCount> clips{};

  void Play(int sound);
  void PlayDelayed(float delay, int sound);
  void ForceStop();
};

}  // namespace glimmer
