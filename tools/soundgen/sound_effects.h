#pragma once

#include <array>
#include <string>
#include <string_view>

#include "signal.h"

namespace glimmer::sound {

// The short sounds: the twenty clips of the sound catalogue in catalogue order, and the
// one-off sounds of the panels (typing, fireworks, award, clock tick, light switch).
class SoundEffects {
 public:
  // File stems of the catalogue, index = sound number.
  static constexpr std::array<std::string_view, 20> kCatalogue = {
      "sfx00_achievement_unlocked", "sfx01_back_button", "sfx02_correct_choice",
      "sfx03_hint_button", "sfx04_incorrect_choice", "sfx05_info_button",
      "sfx06_button_selection", "sfx07_level_completed", "sfx08_play_button",
      "sfx09_shop_button", "sfx10_zoom_in", "sfx11_zoom_out", "sfx12_background_ui",
      "sfx13_background_game", "sfx14_book_open", "sfx15_book_close", "sfx16_book_turn",
      "sfx17_book_flipping", "sfx18_camera_flash", "sfx19_tv_noise"};
  static constexpr std::array<std::string_view, 5> kExtras = {
      "typing", "fireworks", "award", "clock_tick", "light_switch"};

  // The clip for a stem of either list, faded at both ends and peaking at -3 dBFS.
  // An unknown stem throws.
  static Signal Render(std::string_view stem);

 private:
  static Signal Draw(std::string_view stem);
};

}  // namespace glimmer::sound
