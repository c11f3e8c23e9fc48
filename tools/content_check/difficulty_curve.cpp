/*
 * Scores how hard each level of a package is and how narrowly its differences stay visible.
 * Measure reads the description, then decodes one level picture at a time, scores each listed
 * rectangle and stores the level's average; the same pass updates weakestMargin. Mean later
 * averages a range of the stored levels. A missing description or an unusable picture ends the
 * measurement with nullopt.
 */
#include "difficulty_curve.h"

#include <cairo.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "difference_difficulty.h"
#include "difference_measure.h"
#include "level_description.h"
#include "level_layout.h"
#include "png_bytes.h"

namespace glimmer::content {

double DifficultyCurve::Mean(int first, int count) const {
  double sum = 0.0;
  int used = 0;
  for (int level = first; level < first + count; ++level) {
    // Levels outside the measured range are left out of the divisor too: with 190 levels,
    // Mean(181, 20) averages ten values.
    if (level < 1 || level > static_cast<int>(levels.size())) continue;
    sum += levels[static_cast<std::size_t>(level - 1)];
    ++used;
  }
  return used > 0 ? sum / used : 0.0;
}

std::optional<DifficultyCurve> DifficultyCurve::Measure(const std::filesystem::path& descriptionFile,
                                                        const PictureSource& pictures,
                                                        int levelCount, std::string* error) {
  std::ifstream file(descriptionFile, std::ios::binary);
  if (!file) {
    *error = descriptionFile.filename().string() + " is missing";
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> problems;
  const LevelDescription description = LevelDescription::Parse(text, &problems);
  DifficultyCurve curve;
  // Infinity lets the first ratio win the minimum; it remains if no level has a rectangle.
  curve.weakestMargin = std::numeric_limits<double>::infinity();
  for (int level = 1; level <= levelCount; ++level) {
    const auto png = pictures.ReadPng(std::to_string(level), error);
    if (!png) return std::nullopt;
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> picture(
        DecodePngBytes(*png), cairo_surface_destroy);
    // The size must be checked before the Block calls below, whose fixed offsets assume a
    // full-sized level picture.
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(picture.get()) != kLevelPictureWidth ||
        cairo_image_surface_get_height(picture.get()) != kLevelPictureHeight) {
      *error = "level " + std::to_string(level) + ": the level picture does not decode";
      return std::nullopt;
    }
    const PixelView view = PixelView::OfSurface(picture.get());
    const PixelView original = view.Block(kDoublePictureLeft, kDoublePictureTop + kOriginalTop,
                                          kPictureWidth, kPictureHeight);
    const PixelView changed = view.Block(kDoublePictureLeft, kDoublePictureTop + kChangedTop,
                                         kPictureWidth, kPictureHeight);
    double sum = 0.0;
    const auto& lines = description.LinesOf(level);
    for (const DifferenceLine& r : lines) {
      // Line rows count from the top of the double picture, but both blocks start at their own row
      // 0: y = 125 becomes row 100.
      const int top = r.y - kOriginalTop;
      sum += DifferenceDifficulty::Of(original, changed, r.x, top, r.w, r.h).score;
      const DifferenceMeasure measure = DifferenceMeasure::Of(original, changed, r.x, top, r.w, r.h);
      // Each ratio is measured value over minimum. With 300 strong pixels (2.0), a fraction of
      // 0.12 (1.0) and a mean distance of 8 (0.8), the margin drops to 0.8.
      curve.weakestMargin = std::min(
          {curve.weakestMargin,
           static_cast<double>(measure.strongPixels) / DifferenceMeasure::kMinStrongPixels,
           measure.strongFraction / DifferenceMeasure::kMinStrongFraction,
           measure.meanDistance / DifferenceMeasure::kMinMeanDistance});
    }
    // A level without lines still gets an entry, which keeps level L at index L - 1.
    curve.levels.push_back(lines.empty() ? 0.0 : sum / static_cast<double>(lines.size()));
  }
  return curve;
}

}  // namespace glimmer::content
