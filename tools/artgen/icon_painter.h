#pragma once

#include <cairo.h>

namespace glimmer::art {

// The glyphs on the round buttons, drawn in ink with small colour accents into a square of
// `size` centred at (cx, cy).
class IconPainter {
 public:
  enum class Icon {
    kNote, kSpeaker, kZoomIn, kZoomOut, kBack, kHome, kPlay, kBook, kThumbs, kInfo, kShop,
    kHint, kClose, kNext, kPrevious, kCamera, kPowerOn, kPowerOff, kShare, kRate, kQuit,
    kRestart, kEyeOpen, kEyeClosed, kTrophy, kMedal, kGlobe, kYes, kNo, kSettings, kVideo,
    kSnapshot, kBell,
  };

  static void Draw(cairo_t* cr, Icon icon, double cx, double cy, double size);
  // A red stroke across the glyph, for the "off" state of a switch.
  static void Slash(cairo_t* cr, double cx, double cy, double size);
};

}  // namespace glimmer::art
