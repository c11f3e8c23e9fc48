#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "difference_line.h"
#include "scene_record.h"

namespace glimmer::content {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// One finished level: the level picture as composed (ClearUnreadChangedArea makes it the shipped
// one), the thumbnail picture, its five lines and its scene record, already passed by the
// content checker.
struct BuiltLevel {
  SurfacePtr picture;
  SurfacePtr thumbnail;
  std::vector<DifferenceLine> lines;
  // How its objects stand before and after the changes, for the plausibility rules.
  SceneRecord record;
  int attempts = 0;
};

class LevelBuilder {
 public:
  static constexpr int kMaxAttempts = 40;
  // Composes, plans and checks level `level` (1..200) of `package` (0..3), retrying with the
  // next sub-seed until the checker passes it. Returns no pictures if every attempt failed.
  static BuiltLevel Build(int package, int level);

  // The level picture (496 x 912) around two 480 x 350 pictures, framed in `package`'s colours,
  // and the thumbnail picture (219 x 202) of the original; also used for photo packages.
  static SurfacePtr MakeLevelPicture(int package, cairo_surface_t* original,
                                     cairo_surface_t* changed);
  static SurfacePtr MakeThumbnail(int package, cairo_surface_t* original);
  // Clears the changed picture of a level picture outside the five rectangles to the frame's
  // colour: the game pastes only the patches into the original, so the rest is never read, and
  // a flat fill there takes about half the bytes off the file. Call it after the checker has seen
  // the whole changed picture.
  static void ClearUnreadChangedArea(int package, cairo_surface_t* picture,
                                     const std::vector<DifferenceLine>& lines);
};

}  // namespace glimmer::content
