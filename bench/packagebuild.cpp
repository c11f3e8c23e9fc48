// The package builder on 200 pairs of 12-megapixel JPEG photos (4000 x 3000, with grain like a
// phone camera's), on 2 threads as on a 2-core machine. Ten distinct pairs are encoded once and
// linked under 200 names: every file is still read and decoded on its own.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "package_builder.h"

namespace {

namespace fs = std::filesystem;

// Measures one complete PackageBuilder::Build over generated photos. Photo computes the pixels,
// WriteJpeg encodes them, and BuildFromPhotos lays out the folder, runs the build and deletes
// everything again. Both helpers rely on these dimensions, so a pixel buffer holds exactly kWidth
// * kHeight * 3 bytes.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

void WriteJpeg(const std::vector<unsigned char>& rgb, const fs::path& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // The error handler goes in before jpeg_create_compress, which may already report through it.
  // The standard one ends the process on a fatal error, so the calls below return nothing to
  // check.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = kWidth;
  info.image_height = kHeight;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  for (int y = 0; y < kHeight; ++y) {
    // libjpeg takes non-const rows but only reads them when compressing.
    JSAMPROW row = const_cast<unsigned char*>(rgb.data() + static_cast<std::size_t>(y) * kWidth * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

// A landscape of soft colour bands with grain; the changed copy has five bright squares.
std::vector<unsigned char> Photo(int seed, bool changed) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
  // Seeding by photo number gives both copies of a pair the same grain, so before encoding they
  // differ only inside the squares.
  std::mt19937 grain(static_cast<unsigned>(seed));
  std::uniform_int_distribution<int> noise(-6, 6);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      unsigned char* p = rgb.data() + (static_cast<std::size_t>(y) * kWidth + x) * 3;
      // For seed 0, x 1000, y 1500: (3 + 1 + 0) % 5 is band 4, giving base colour 200, 135, 100.
      const int band = (y * 7 / kHeight + x / 900 + seed) % 5;
      const int base[3] = {80 + band * 30, 120 + (x * 60 / kWidth), 200 - band * 25};
      for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>(std::clamp(base[c] + noise(grain), 0, 255));
    }
  }
  if (changed) {
    for (int k = 0; k < 5; ++k) {
      // The squares stay inside the photo without a bounds check: cx + 260 reaches at most 3560
      // and cy + 260 at most 2659. Columns 700 apart keep them from overlapping.
      const int cx = 500 + k * 700, cy = 400 + (k * 977 + seed * 131) % 2000;
      for (int y = cy; y < cy + 260; ++y) {
        for (int x = cx; x < cx + 260; ++x) {
          unsigned char* p = rgb.data() + (static_cast<std::size_t>(y) * kWidth + x) * 3;
          p[0] = 240;
          p[1] = 40;
          p[2] = 40;
        }
      }
    }
  }
  return rgb;
}

void BuildFromPhotos(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("glimmer_bench_photos_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "pairs");
  for (int distinct = 0; distinct < 10; ++distinct) {
    WriteJpeg(Photo(distinct, false), folder / ("source" + std::to_string(distinct) + "_original.jpg"));
    WriteJpeg(Photo(distinct, true), folder / ("source" + std::to_string(distinct) + "_changed.jpg"));
  }
  for (int pair = 0; pair < 200; ++pair) {
    // Pair 37 links photo037_original.jpg and photo037_changed.jpg to the two files of source7.
    const std::string source = "source" + std::to_string(pair % 10);
    char stem[32];
    std::snprintf(stem, sizeof stem, "photo%03d", pair);
    for (const char* side : {"_original.jpg", "_changed.jpg"}) {
      fs::create_hard_link(folder / (source + side), folder / "pairs" / (std::string(stem) + side));
    }
  }
  glimmer::content::PackageBuilder::Options options{"qx_ambrels", folder / "pairs",
                                                    folder / "server", 2};
  int status = 0;
  for (auto _ : state) {
    std::FILE* quiet = std::fopen("/dev/null", "w");
    status = glimmer::content::PackageBuilder::Build(options, quiet);
    std::fclose(quiet);
  }
  state.counters["pairs"] = 200;
  state.counters["built"] = status == 0 ? 1 : 0;
  // Removed before the status is examined, so a failed build leaves no photos behind either.
  fs::remove_all(folder);
  if (status != 0) state.SkipWithError("the package was not built");
}

// Wall time is the measure because the build's worker threads would not show in the main thread's
// CPU time.
BENCHMARK(BuildFromPhotos)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
