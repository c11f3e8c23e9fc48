/*
 * Builds a level by trial: compose a scene, plan changes to it, render both versions, frame them
 * in a level picture with a thumbnail, and keep the result only if the picture checks and then the
 * plausibility rules report nothing. Each attempt draws from its own seed, so a package and level
 * start from the same numbers on every run. ClearUnreadChangedArea is a separate last step that
 * alters the finished picture in place.
 */
#include "level_builder.h"

#include <cmath>

#include "../common/scene_kinds.h"
#include "difference_planner.h"
#include "level_checker.h"
#include "level_layout.h"
#include "level_rng.h"
#include "package_palette.h"
#include "pixel_view.h"
#include "plausibility_rules.h"
#include "scene_composer.h"
#include "scene_recorder.h"
#include "scene_renderer.h"

namespace glimmer::content {
namespace {

// Uses up the context's path and leaves the colour as its source, so the path must be empty on
// entry and callers set their own source afterwards.
void Fill(cairo_t* cr, const Rgb& colour, double x, double y, double w, double h) {
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
  cairo_fill(cr);
}

// The strip above the original picture, shown with it on the main menu: a ribbon in the
// package's colours with a row of little stars.
void PaintMargin(cairo_t* cr, const PackagePalette& palette, double left, double top) {
  // The gradient runs in the context's coordinates, not the rectangle's, so it must start at top
  // to put the light end on the strip's first row.
  cairo_pattern_t* band = cairo_pattern_create_linear(0, top, 0, top + kMarginRows);
  const Rgb light = palette.frame.Shade(1.25);
  const Rgb dark = palette.frame.Shade(0.85);
  cairo_pattern_add_color_stop_rgb(band, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(band, 1, dark.r, dark.g, dark.b);
  cairo_rectangle(cr, left, top, kPictureWidth, kMarginRows);
  cairo_set_source(cr, band);
  cairo_fill(cr);
  cairo_pattern_destroy(band);
  const Rgb& accent = palette.frameAccent;
  for (int i = 0; i < 16; ++i) {
    // Sixteen stars 30 apart run from 15 to 465, which leaves 15 free at both ends of a 480-wide
    // picture.
    const double cx = left + 15 + i * 30.0, cy = top + 12;
    cairo_new_path(cr);
    for (int k = 0; k < 10; ++k) {
      // Ten corners 36 degrees apart, starting straight up because y grows downwards, alternate
      // between the two radii and so give five points.
      const double angle = -M_PI / 2 + k * M_PI / 5;
      const double r = k % 2 == 0 ? 5.5 : 2.4;
      cairo_line_to(cr, cx + std::cos(angle) * r, cy + std::sin(angle) * r);
    }
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, accent.r, accent.g, accent.b);
    cairo_fill(cr);
  }
  Fill(cr, palette.frameLight, left, top + kMarginRows - 3, kPictureWidth, 2);
}

}  // namespace

SurfacePtr LevelBuilder::MakeLevelPicture(int package, cairo_surface_t* original,
                                          cairo_surface_t* changed) {
  const PackagePalette& palette = PackagePalette::Of(package);
  SurfacePtr picture(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kLevelPictureWidth, kLevelPictureHeight));
  cairo_t* cr = cairo_create(picture.get());
  // ClearUnreadChangedArea fills with this same shade; change both together or the cleared area
  // stands out against the frame.
  Fill(cr, palette.frame.Shade(0.8), 0, 0, kLevelPictureWidth, kLevelPictureHeight);
  const double left = kDoublePictureLeft;
  const double top = kDoublePictureTop;
  PaintMargin(cr, palette, left, top);
  cairo_set_source_surface(cr, original, left, top + kOriginalTop);
  cairo_rectangle(cr, left, top + kOriginalTop, kPictureWidth, kPictureHeight);
  cairo_fill(cr);
  cairo_set_source_surface(cr, changed, left, top + kChangedTop);
  cairo_rectangle(cr, left, top + kChangedTop, kPictureWidth, kPictureHeight);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(picture.get());
  return picture;
}

SurfacePtr LevelBuilder::MakeThumbnail(int package, cairo_surface_t* original) {
  const PackagePalette& palette = PackagePalette::Of(package);
  SurfacePtr thumbnail(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kThumbnailPictureWidth,
                                                  kThumbnailPictureHeight));
  cairo_t* cr = cairo_create(thumbnail.get());
  Fill(cr, palette.frame.Shade(0.8), 0, 0, kThumbnailPictureWidth, kThumbnailPictureHeight);
  // Scale to cover the block and centre: a little of the sides is cut rather than squashed.
  const double scale = std::max(static_cast<double>(kThumbnailWidth) / kPictureWidth,
                                static_cast<double>(kThumbnailHeight) / kPictureHeight);
  // One offset is zero and the other zero or negative. If the block were 200 x 150, the ratios for
  // a 480 x 350 picture would be 0.417 and 0.429; the larger makes it 205.7 wide, and offsetX is
  // -2.9.
  const double offsetX = (kThumbnailWidth - kPictureWidth * scale) / 2;
  const double offsetY = (kThumbnailHeight - kPictureHeight * scale) / 2;
  // The clip is set before the transform, so it is in thumbnail pixels and keeps the overhang off
  // the frame.
  cairo_rectangle(cr, kThumbnailLeft, kThumbnailTop, kThumbnailWidth, kThumbnailHeight);
  cairo_clip(cr);
  cairo_translate(cr, kThumbnailLeft + offsetX, kThumbnailTop + offsetY);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, original, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(thumbnail.get());
  return thumbnail;
}

void LevelBuilder::ClearUnreadChangedArea(int package, cairo_surface_t* picture,
                                          const std::vector<DifferenceLine>& lines) {
  const Rgb fill = PackagePalette::Of(package).frame.Shade(0.8);
  cairo_t* cr = cairo_create(picture);
  cairo_rectangle(cr, kDoublePictureLeft, kDoublePictureTop + kChangedTop, kPictureWidth, kPictureHeight);
  // Each rectangle is cut out of the fill (even-odd: the rectangles are disjoint).
  for (const DifferenceLine& r : lines) {
    // A line's y counts from the top of the margin strip, so kOriginalTop comes off before
    // kChangedTop goes on: y = kOriginalTop + 20 lands 20 rows into the changed picture. Where two
    // rectangles overlapped, the odd count would fill the patch.
    cairo_rectangle(cr, kDoublePictureLeft + r.x, kDoublePictureTop + kChangedTop + (r.y - kOriginalTop), r.w,
                    r.h);
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(picture);
}

BuiltLevel LevelBuilder::Build(int package, int level) {
  const std::string_view kind = SceneKindForLevel(package, level);
  BuiltLevel built;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    built.attempts = attempt + 1;
    LevelRng rng(LevelRng::SeedFor(package, level, attempt));
    // The composer is seeded by the first draw and the planner continues from the second, so an
    // extra draw between them would change the plans.
    const Scene original = SceneComposer::Compose(package, kind, rng.Next());
    SurfacePtr originalPicture(
        SceneRenderer::RenderBlock(original, 0, 0, kPictureWidth, kPictureHeight));
    Scene changed;
    std::vector<DifferenceLine> lines;
    if (!DifferencePlanner::Plan(level, original, originalPicture.get(), rng, &changed, &lines)) {
      continue;
    }
    SurfacePtr changedPicture(
        SceneRenderer::RenderBlock(changed, 0, 0, kPictureWidth, kPictureHeight));
    SurfacePtr picture = MakeLevelPicture(package, originalPicture.get(), changedPicture.get());
    SurfacePtr thumbnail = MakeThumbnail(package, originalPicture.get());
    const auto problems = LevelChecker::CheckLevel(level, lines, PixelView::OfSurface(picture.get()),
                                                   PixelView::OfSurface(thumbnail.get()));
    if (!problems.empty()) continue;
    SceneRecord record = SceneRecorder::Record(original, changed);
    if (!PlausibilityRules::Check(level, record).empty()) continue;
    // The result takes its pictures only here, so a null picture tells the caller that the
    // attempts ran out, and attempts then equals kMaxAttempts.
    built.record = std::move(record);
    built.picture = std::move(picture);
    built.thumbnail = std::move(thumbnail);
    built.lines = std::move(lines);
    return built;
  }
  return built;
}

}  // namespace glimmer::content
