/*
 * Checks a package's description, scene records and pictures and returns the problems as text, an
 * empty vector meaning none were found. CheckPackageFolder leads to CheckPackage and on to
 * CheckPackageText, which parses the description and checks scene records on the calling thread
 * before it spreads the levels over worker threads. Each worker loads a level's two pictures and
 * passes them to CheckLevel, which begins with CheckRectangles. Workers share the level counter,
 * the locked problem list, the parsed description and the picture source, so ReadPng must allow
 * concurrent calls.
 */
#include "level_checker.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include "difference_measure.h"
#include "folder_picture_source.h"
#include "level_description.h"
#include "level_layout.h"
#include "plausibility_rules.h"
#include "scene_record.h"
#include "png_bytes.h"

namespace glimmer::content {
namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Returns null when the bytes cannot be had or decoded. Cairo reports a failed decode through the
// surface's status, so the pointer alone does not tell; the failed surface is released on return.
SurfacePtr ReadPng(const PictureSource& pictures, const std::string& name, std::string* error) {
  const std::optional<std::string> bytes = pictures.ReadPng(name, error);
  if (!bytes) return nullptr;
  SurfacePtr surface(DecodePngBytes(*bytes));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    *error = name + ".png is not a readable PNG";
    return nullptr;
  }
  return surface;
}

std::string Prefix(int level) { return "level " + std::to_string(level) + ": "; }

// Mean colour of a block, to compare a thumbnail with the picture it reduces.
void MeanColour(const PixelView& view, double mean[3]) {
  double sum[3] = {0, 0, 0};
  for (int y = 0; y < view.Height(); ++y) {
    for (int x = 0; x < view.Width(); ++x) {
      const unsigned p = view.At(x, y);
      sum[0] += (p >> 16) & 0xff;
      sum[1] += (p >> 8) & 0xff;
      sum[2] += p & 0xff;
    }
  }
  // The lower bound of 1 keeps an empty view from dividing by zero; its means come out as 0.
  const double count = std::max(1, view.Width() * view.Height());
  for (int i = 0; i < 3; ++i) mean[i] = sum[i] / count;
}

}  // namespace

std::vector<std::string> LevelChecker::CheckRectangles(int level,
                                                       const std::vector<DifferenceLine>& lines) {
  std::vector<std::string> problems;
  // A wrong count does not end the check, so the lines that exist are still examined.
  if (lines.size() != static_cast<std::size_t>(kDifferencesPerLevel)) {
    problems.push_back(Prefix(level) + std::to_string(lines.size()) + " lines instead of 5");
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const DifferenceLine& r = lines[i];
    const std::string where = Prefix(level) + "difference " + std::to_string(i + 1) + " ";
    if (r.w < 1 || r.h < 1) problems.push_back(where + "is empty");
    // The right edge is exclusive: x = 470 with w = 10 ends at 480 and fits, w = 11 does not.
    if (r.x < 0 || r.x + r.w > kPictureWidth) problems.push_back(where + "leaves the columns");
    // Rows count from the top of the double picture, so a rectangle may start at row 25 and must
    // end by row 375.
    if (r.y < kOriginalTop || r.y + r.h > kOriginalTop + kPictureHeight) {
      problems.push_back(where + "leaves the rows of the original picture");
    }
    // Comparing only with earlier rectangles reports each overlapping pair once, under the later
    // one.
    for (std::size_t j = 0; j < i; ++j) {
      if (RectanglesOverlap(lines[j], r)) {
        problems.push_back(where + "overlaps difference " + std::to_string(j + 1));
      }
    }
  }
  return problems;
}

std::vector<std::string> LevelChecker::CheckLevel(int level,
                                                  const std::vector<DifferenceLine>& lines,
                                                  const PixelView& levelPicture,
                                                  const PixelView& thumbnailPicture) {
  std::vector<std::string> problems = CheckRectangles(level, lines);
  // A wrong size ends the check here, because the blocks cut out below sit at fixed positions. The
  // thumbnail gets the same treatment.
  if (levelPicture.Width() != kLevelPictureWidth || levelPicture.Height() != kLevelPictureHeight) {
    problems.push_back(Prefix(level) + "level picture is " + std::to_string(levelPicture.Width()) +
                       " x " + std::to_string(levelPicture.Height()));
    return problems;
  }
  if (thumbnailPicture.Width() != kThumbnailPictureWidth ||
      thumbnailPicture.Height() != kThumbnailPictureHeight) {
    problems.push_back(Prefix(level) + "thumbnail picture is " +
                       std::to_string(thumbnailPicture.Width()) + " x " +
                       std::to_string(thumbnailPicture.Height()));
    return problems;
  }
  // The pixel checks need rectangles that passed: the measuring below reads at their coordinates,
  // and one that leaves the picture would read outside the block.
  if (!problems.empty()) return problems;

  const PixelView original = levelPicture.Block(kDoublePictureLeft, kDoublePictureTop + kOriginalTop,
                                                kPictureWidth, kPictureHeight);
  const PixelView changed = levelPicture.Block(kDoublePictureLeft, kDoublePictureTop + kChangedTop,
                                               kPictureWidth, kPictureHeight);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const DifferenceLine& r = lines[i];
    const DifferenceMeasure measure =
        DifferenceMeasure::Of(original, changed, r.x, r.y - kOriginalTop, r.w, r.h);
    if (!measure.PlainlyVisible()) {
      problems.push_back(Prefix(level) + "difference " + std::to_string(i + 1) +
                         " is not plainly visible (" + std::to_string(measure.strongPixels) +
                         " strong pixels, fraction " + std::to_string(measure.strongFraction) +
                         ", mean distance " + std::to_string(measure.meanDistance) + ")");
    }
  }
  // The game shows the original with the five patches pasted in, so the changed picture counts
  // only inside the rectangles. Outside them it is either the original itself (the picture as
  // composed: every change must lie inside a rectangle) or, as shipped, cleared to the frame's
  // colour (the colour of the left margin on the same row), which costs the file next to nothing.
  int differsFromOriginal = 0;
  // Both tallies cover the same uncovered pixels, one against each permitted form of the changed
  // picture.
  int notCleared = 0;
  for (int y = 0; y < kPictureHeight; ++y) {
    const int row = y + kOriginalTop;
    // Column 0 lies in the margin left of the picture, which starts at column 16. The mask drops
    // the top byte, so only colour is compared.
    const std::uint32_t clear = levelPicture.At(0, kDoublePictureTop + kChangedTop + y) & 0xffffff;
    for (int x = 0; x < kPictureWidth; ++x) {
      const bool covered = std::any_of(lines.begin(), lines.end(), [&](const DifferenceLine& r) {
        return x >= r.x && x < r.x + r.w && row >= r.y && row < r.y + r.h;
      });
      if (covered) continue;
      const std::uint32_t pixel = changed.At(x, y) & 0xffffff;
      differsFromOriginal += pixel != (original.At(x, y) & 0xffffff);
      notCleared += pixel != clear;
    }
  }
  // One tally at zero means the whole uncovered area has one of the two forms; a mixture fails.
  // With 300 pixels unlike the original and 40 not cleared, the message gives 40, the distance to
  // the nearer form.
  if (differsFromOriginal > 0 && notCleared > 0) {
    problems.push_back(Prefix(level) + std::to_string(std::min(differsFromOriginal, notCleared)) +
                       " changed pixels lie outside every rectangle");
  }
  double pictureMean[3];
  double thumbnailMean[3];
  MeanColour(original, pictureMean);
  MeanColour(thumbnailPicture.Block(kThumbnailLeft, kThumbnailTop, kThumbnailWidth,
                                    kThumbnailHeight),
             thumbnailMean);
  double drift = 0.0;
  // The largest gap in a single channel decides: means of 120, 90, 60 against 110, 95, 85 give
  // gaps of 10, 5 and 25, and 25 exceeds the limit. A gap of exactly 24 passes.
  for (int i = 0; i < 3; ++i) drift = std::max(drift, std::abs(pictureMean[i] - thumbnailMean[i]));
  if (drift > 24.0) {
    problems.push_back(Prefix(level) + "thumbnail does not look like the original picture");
  }
  return problems;
}

std::vector<std::string> LevelChecker::CheckPackageFolder(const std::filesystem::path& folder,
                                                          std::string_view packageName,
                                                          int levelCount, unsigned threads) {
  // No scene record file is passed, so those rules are skipped here. The temporary picture source
  // lives until the call returns, by which time the workers have been joined.
  return CheckPackage(folder / (std::string(packageName) + "_cordinates.txt"),
                      FolderPictureSource(folder), levelCount, threads);
}

std::vector<std::string> LevelChecker::CheckPackage(const std::filesystem::path& descriptionPath,
                                                    const PictureSource& pictures, int levelCount,
                                                    unsigned threads,
                                                    const std::filesystem::path& sceneRecordFile) {
  std::ifstream file(descriptionPath, std::ios::binary);
  // Without a description the result is this one problem, and no picture is read.
  if (!file) return {descriptionPath.filename().string() + " is missing"};
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return CheckPackageText(text, pictures, levelCount, threads, sceneRecordFile);
}

std::vector<std::string> LevelChecker::CheckPackageText(std::string_view text,
                                                        const PictureSource& pictures,
                                                        int levelCount, unsigned threads,
                                                        const std::filesystem::path& sceneRecordFile) {
  std::vector<std::string> problems;
  const LevelDescription description = LevelDescription::Parse(text, &problems);
  // The loops below run from 1 to levelCount, so lines for other levels would go unnoticed without
  // this. A level with no lines is caught later by the count in CheckRectangles.
  for (int level : description.Levels()) {
    if (level < 1 || level > levelCount) {
      problems.push_back("lines for level " + std::to_string(level) + ", which does not exist");
    }
  }
  if (!sceneRecordFile.empty()) {
    std::ifstream recordStream(sceneRecordFile, std::ios::binary);
    if (!recordStream) {
      problems.push_back(sceneRecordFile.filename().string() + " is missing");
    } else {
      const std::string recordText((std::istreambuf_iterator<char>(recordStream)),
                                   std::istreambuf_iterator<char>());
      const SceneRecordFile records = SceneRecordFile::Parse(recordText, &problems);
      for (int level = 1; level <= levelCount; ++level) {
        const SceneRecord* record = records.Of(level);
        // The missing record is reported and the loop moves on, since the rules need a record to
        // look at.
        if (record == nullptr) {
          problems.push_back(Prefix(level) + "has no scene record");
          continue;
        }
        const auto broken = PlausibilityRules::Check(level, *record);
        problems.insert(problems.end(), broken.begin(), broken.end());
      }
    }
  }

  std::mutex problemsMutex;
  std::atomic<int> nextLevel{1};
  auto worker = [&] {
    // The atomic increment gives each level to exactly one worker, and a worker stops at its first
    // number past the end. With 3 levels and 2 threads, the numbers 1 to 3 are checked and 4 and 5
    // end the workers.
    for (int level = nextLevel++; level <= levelCount; level = nextLevel++) {
      std::vector<std::string> found;
      std::string error;
      SurfacePtr picture = ReadPng(pictures, std::to_string(level), &error);
      if (!picture) found.push_back(Prefix(level) + error);
      // The thumbnail is read even if the level picture failed, so one run reports both.
      SurfacePtr thumbnail = ReadPng(pictures, std::to_string(1000 + level), &error);
      if (!thumbnail) found.push_back(Prefix(level) + error);
      if (picture && thumbnail) {
        // Replacing `found` loses nothing, as it is still empty when both pictures loaded.
        found = CheckLevel(level, description.LinesOf(level), PixelView::OfSurface(picture.get()),
                           PixelView::OfSurface(thumbnail.get()));
      }
      if (!found.empty()) {
        // The lock covers only the append, leaving decoding and checking to run in parallel.
        std::lock_guard<std::mutex> lock(problemsMutex);
        problems.insert(problems.end(), found.begin(), found.end());
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown; at least one worker must run or
  // no level would be checked.
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < threads; ++i) pool.emplace_back(worker);
  // The workers use this function's locals by reference, so they must end before the list is
  // sorted and returned.
  for (std::thread& thread : pool) thread.join();
  // Workers finish in varying order, and sorting makes the result repeatable. The order is
  // textual, so "level 10" comes before "level 2".
  std::sort(problems.begin(), problems.end());
  return problems;
}

}  // namespace glimmer::content
