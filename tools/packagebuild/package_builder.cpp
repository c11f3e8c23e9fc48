/*
 * Turns a folder of picture pairs into a complete downloadable package on disk. Build first
 * resolves the package name, then lists the pairs and lets worker threads read, fit and compare
 * them in parallel. Back on one thread and in stem order, each surviving pair is drawn into a
 * level picture and a thumbnail, checked, and encoded to PNG. The accepted levels fill the
 * package's fixed number of slots, the bundles are written, and the picture bundle is opened again
 * for a last check. A pair that fails drops out with a logged reason while the others go on.
 */
#include "package_builder.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <thread>

#include "../common/country_codes.h"
#include "../common/scene_kinds.h"
#include "bundle_picture_source.h"
#include "bundle_writer.h"
#include "frame_fitter.h"
#include "level_builder.h"
#include "level_checker.h"
#include "level_description.h"
#include "level_layout.h"
#include "photo_reader.h"
#include "png_encoder.h"
#include "server_package.h"

namespace glimmer::content {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// "our_classroom-2" becomes "Our classroom 2": the level's title in every language.
std::string TitleOf(const std::string& stem) {
  std::string title;
  // Build ends each title with a carriage return when it joins them, so one kept from a file name
  // would break a title in two.
  for (char c : stem) title += (c == '_' || c == '-' || c == ';' || c == '\r' || c == '\n') ? ' ' : c;
  if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
  return title;
}

// Copies packed 3-byte pixels into a new cairo surface of 32-bit words with red in bits 16 to 23,
// so pure red becomes 0xffff0000. Rows are located by cairo's own stride, which may be wider than
// the pixels.
SurfacePtr ToSurface(const RgbImage& image) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height));
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.At(x, y);
      row[x] = 0xff000000u | (static_cast<std::uint32_t>(p[0]) << 16) |
               (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    }
  }
  // Cairo requires this after direct writes, as it may otherwise go on using a cached copy; the
  // flush above is its counterpart before them.
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

unsigned ThreadCount(unsigned asked) {
  if (asked > 0) return asked;
  cpu_set_t allowed;
  // The affinity mask counts the cores this process may run on, which can be fewer than the
  // machine has. hardware_concurrency may answer 0, hence the floor of one thread below.
  const unsigned count = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                             ? static_cast<unsigned>(CPU_COUNT(&allowed))
                             : std::thread::hardware_concurrency();
  return std::max(1u, count);
}

int PackageIndex(const std::string& name) {
  // The search starts at 1, so the name at index 0 is refused just like an unknown one.
  for (int p = 1; p < kPackageCount; ++p) {
    if (kPackageNames[static_cast<std::size_t>(p)] == name) return p;
  }
  return -1;
}

}  // namespace

// The two halves of a pair meet under their shared stem in a map, whose key order sorts the
// result. A half without its partner still yields a Pair, with one path empty, and MakeLevel
// refuses it.
std::vector<PackageBuilder::Pair> PackageBuilder::FindPairs(const fs::path& folder,
                                                            std::vector<std::string>* notes) {
  std::map<std::string, Pair> byStem;
  std::error_code code;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, code)) {
    if (!entry.is_regular_file()) continue;
    const std::string file = entry.path().filename().string();
    const std::string extension = Lower(entry.path().extension().string());
    const std::string stem = entry.path().stem().string();
    const bool picture = extension == ".png" || extension == ".jpg" || extension == ".jpeg";
    const std::string lowerStem = Lower(stem);
    auto ends = [&](const std::string& suffix) {
      // The name must be longer than the suffix, so a file called just _original.png is ignored
      // instead of making a pair with an empty stem.
      return lowerStem.size() > suffix.size() &&
             lowerStem.compare(lowerStem.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (picture && ends("_original")) {
      // The suffix matches in any case but the key keeps its own, so Cat_ORIGINAL.JPG and
      // Cat_changed.png pair up, while cat_changed.png belongs to another stem.
      byStem[stem.substr(0, stem.size() - 9)].original = entry.path();
    } else if (picture && ends("_changed")) {
      byStem[stem.substr(0, stem.size() - 8)].changed = entry.path();
    } else {
      notes->push_back(file + ": ignored (not <name>_original or <name>_changed .png/.jpg)");
    }
  }
  if (code) notes->push_back("cannot read the folder " + folder.string() + ": " + code.message());
  std::vector<Pair> pairs;
  for (auto& [stem, pair] : byStem) {
    pair.stem = stem;
    pairs.push_back(pair);
  }
  return pairs;
}

std::optional<PackageBuilder::Level> PackageBuilder::MakeLevel(const Pair& pair,
                                                               std::string* refusal) {
  if (pair.original.empty() || pair.changed.empty()) {
    *refusal = pair.original.empty() ? "there is no " + pair.stem + "_original picture"
                                     : "there is no " + pair.stem + "_changed picture";
    return std::nullopt;
  }
  int originalWidth = 0, originalHeight = 0, changedWidth = 0, changedHeight = 0;
  const auto original = PhotoReader::Read(pair.original, kPictureWidth, kPictureHeight,
                                          &originalWidth, &originalHeight, refusal);
  if (!original) return std::nullopt;
  const auto changed = PhotoReader::Read(pair.changed, kPictureWidth, kPictureHeight,
                                         &changedWidth, &changedHeight, refusal);
  if (!changed) return std::nullopt;
  // The full sizes are compared, not the decoded ones: a 4000 x 3000 JPEG arrives as 500 x 375
  // while a PNG partner arrives whole. Pictures of different shape would be cropped differently
  // and no longer line up.
  if (originalWidth != changedWidth || originalHeight != changedHeight) {
    *refusal = "the two pictures differ in size (" + std::to_string(originalWidth) + " x " +
               std::to_string(originalHeight) + " and " + std::to_string(changedWidth) + " x " +
               std::to_string(changedHeight) + ")";
    return std::nullopt;
  }
  Level level;
  level.original = FrameFitter::Fit(*original, kPictureWidth, kPictureHeight);
  level.changed = FrameFitter::Fit(*changed, kPictureWidth, kPictureHeight);
  DifferenceFinder::Result found = DifferenceFinder::Find(level.original, level.changed);
  if (!found.refusal.empty()) {
    *refusal = found.refusal;
    return std::nullopt;
  }
  level.differences = std::move(found.differences);
  return level;
}

int PackageBuilder::Build(const Options& options, std::FILE* log) {
  const int package = PackageIndex(options.name);
  if (package < 0) {
    std::fprintf(log, "packagebuild: --name must be a downloadable package: qx_bexons, qx_corvils "
                      "or qx_ambrels (the game knows these names)\n");
    return 2;
  }
  std::vector<std::string> notes;
  const std::vector<Pair> pairs = FindPairs(options.pairs, &notes);
  for (const std::string& note : notes) std::fprintf(log, "packagebuild: %s\n", note.c_str());

  // Each pair is read, fitted and measured on its own; the order of the stems decides the levels.
  std::vector<std::optional<Level>> levels(pairs.size());
  std::vector<std::string> refusals(pairs.size());
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    // The shared counter hands each index to one worker, and a worker writes only the slots of its
    // index, in vectors that keep their size, so no lock is needed. The threads are joined before
    // the first result is read.
    for (std::size_t i = next++; i < pairs.size(); i = next++) {
      levels[i] = MakeLevel(pairs[i], &refusals[i]);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < ThreadCount(options.threads); ++i) pool.emplace_back(worker);
  for (std::thread& thread : pool) thread.join();

  // A taken pair must also pass the content checker as the game will show it: the displayed
  // changed picture is the original with the five patches, so nothing else of the copy matters.
  struct Made {
    std::string title;
    std::string picturePng;
    std::string thumbnailPng;
    std::vector<FoundDifference> differences;
  };
  std::vector<Made> made;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const char* stem = pairs[i].stem.c_str();
    if (!levels[i]) {
      std::fprintf(log, "packagebuild: %s refused: %s\n", stem, refusals[i].c_str());
      continue;
    }
    const Level& level = *levels[i];
    RgbImage shown = level.original;
    std::vector<DifferenceLine> lines;
    for (const FoundDifference& d : level.differences) {
      for (int y = d.y; y < d.y + d.h; ++y) {
        std::copy_n(level.changed.At(d.x, y), static_cast<std::size_t>(d.w) * 3, shown.At(d.x, y));
      }
      // Each candidate is checked as level 1, since its final numbers are given later. The
      // rectangles are measured in the fitted frame; adding kOriginalTop converts y to the
      // coordinates that the checker and the description take.
      lines.push_back({1, "photo difference", d.x, d.y + kOriginalTop, d.w, d.h});
    }
    const SurfacePtr original = ToSurface(level.original);
    const SurfacePtr changed = ToSurface(shown);
    const SurfacePtr picture = LevelBuilder::MakeLevelPicture(package, original.get(), changed.get());
    const SurfacePtr thumbnail = LevelBuilder::MakeThumbnail(package, original.get());
    const auto problems = LevelChecker::CheckLevel(1, lines, PixelView::OfSurface(picture.get()),
                                                   PixelView::OfSurface(thumbnail.get()));
    if (!problems.empty()) {
      // "level 1: difference 3 is not plainly visible (...)" reads better without the level.
      std::string reason = problems.front();
      if (reason.rfind("level 1: ", 0) == 0) reason = reason.substr(9);
      std::fprintf(log, "packagebuild: %s refused: %s\n", stem, reason.c_str());
      continue;
    }
    // Runs after the check and before the encoding, so the PNG holds the picture as this call
    // leaves it.
    LevelBuilder::ClearUnreadChangedArea(package, picture.get(), lines);
    Made level_;
    level_.title = TitleOf(pairs[i].stem);
    level_.differences = level.differences;
    if (!EncodeRgbPng(picture.get(), &level_.picturePng) ||
        !EncodeRgbPng(thumbnail.get(), &level_.thumbnailPng)) {
      std::fprintf(log, "packagebuild: %s refused: the pictures could not be encoded\n", stem);
      continue;
    }
    std::fprintf(log, "packagebuild: %s taken as level %zu: 5 differences", stem, made.size() + 1);
    for (const FoundDifference& d : level.differences) {
      std::fprintf(log, " (%d,%d %dx%d)", d.x, d.y, d.w, d.h);
    }
    std::fprintf(log, "\n");
    made.push_back(std::move(level_));
  }
  // Stopping here also protects the remainder taken below, which divides by made.size().
  if (made.empty()) {
    std::fprintf(log, "packagebuild: no pair could be made into a level; nothing written\n");
    return 1;
  }
  if (made.size() < static_cast<std::size_t>(kLevelsPerPackage)) {
    std::fprintf(log, "packagebuild: %zu levels from pairs; levels %zu to %d show them again\n",
                 made.size(), made.size() + 1, kLevelsPerPackage);
  } else if (made.size() > static_cast<std::size_t>(kLevelsPerPackage)) {
    std::fprintf(log, "packagebuild: a package has %d levels; the pairs after the %dth are left out\n",
                 kLevelsPerPackage, kLevelsPerPackage);
  }

  std::vector<DifferenceLine> lines;
  std::string titles;
  BundleWriter pictureBundle;
  for (int levelNumber = 1; levelNumber <= kLevelsPerPackage; ++levelNumber) {
    // Levels repeat in a cycle: with 30 made, level 31 takes index 0 again and level 200 takes
    // index 19. When more were made than there are slots, the surplus is not reached.
    const Made& level = made[static_cast<std::size_t>(levelNumber - 1) % made.size()];
    for (const FoundDifference& d : level.differences) {
      lines.push_back({levelNumber, "photo difference", d.x, d.y + kOriginalTop, d.w, d.h});
    }
    // The number keeps the titles apart when a pair is shown again, and the carriage return ends
    // each title.
    titles += level.title + " " + std::to_string(levelNumber) + "\r";
    pictureBundle.AddPicture(std::to_string(levelNumber), level.picturePng);
    // A thumbnail is named by its level plus 1000, so level 7 has pictures 7 and 1007; the two
    // ranges stay apart while a package has at most 1000 levels.
    pictureBundle.AddPicture(std::to_string(1000 + levelNumber), level.thumbnailPng);
  }
  const std::string description = LevelDescription::Format(lines);
  BundleWriter textBundle;
  textBundle.AddText(options.name + "_cordinates", description);
  for (std::string_view country : kCountryCodes) textBundle.AddText(std::string(country), titles);

  const fs::path folder = options.server / "asset_bundles" / "android" / options.name;
  std::error_code code;
  fs::create_directories(folder, code);
  std::string error;
  // The chain stops at the first failure: the message comes from code for the folder and from
  // error for the rest. Complete runs last, once both bundles have been written.
  if (code || !textBundle.Write(folder / (options.name + "_txt"), &error) ||
      !pictureBundle.Write(folder / options.name, &error) ||
      !ServerPackage::Complete(folder, options.name, &error)) {
    std::fprintf(log, "packagebuild: cannot write %s: %s\n", folder.c_str(),
                 code ? code.message().c_str() : error.c_str());
    return 1;
  }
  // The written package, read back as the checker reads the generated ones.
  const auto written = BundlePictureSource::Open(folder / options.name, &error);
  // A bundle that cannot be reopened becomes the single problem in the list. Any problem gives
  // status 1, although the files are already in the folder.
  const auto problems = written ? LevelChecker::CheckPackageText(description, *written,
                                                                 kLevelsPerPackage,
                                                                 ThreadCount(options.threads))
                                : std::vector<std::string>{error};
  for (const std::string& problem : problems) std::fprintf(log, "packagebuild: %s\n", problem.c_str());
  if (!problems.empty()) return 1;
  std::fprintf(log, "packagebuild: wrote %s with %zu picture pairs in %d levels\n", folder.c_str(),
               made.size(), kLevelsPerPackage);
  return 0;
}

}  // namespace glimmer::content
