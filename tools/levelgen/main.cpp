// levelgen: draws every level of the four packages and writes, per package,
//   LEVELS/<name>/<L>.png, LEVELS/<name>/<1000 + L>.png and LEVELS/<name>/<name>_cordinates.txt,
// and copies package 0 into the packaged resources.
//
// levelgen --levels DIR [--resources DIR] [--threads N] [--package P] [--level L] [--stamp FILE]

#include <png.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../common/scene_kinds.h"
#include "level_builder.h"
#include "level_description.h"

namespace fs = std::filesystem;
using namespace glimmer::content;

namespace {

struct Options {
  fs::path levels;
  fs::path resources;
  fs::path stamp;
  unsigned threads = 0;
  int package = -1;
  int level = -1;
};

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(file);
}

// Writes an opaque Cairo surface as an RGB PNG whose rows use only the Sub and Up filters: the
// game decodes these pictures at every level load and thumbnail page, and unfiltering Paeth rows
// of 3-byte pixels costs libpng about half again as much, for files of the same size.
bool EncodeRgbPng(cairo_surface_t* surface, const fs::path& path) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (!data || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  bool written = false;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < width; ++x) {
        row[x * 3 + 0] = static_cast<unsigned char>(pixels[x] >> 16);
        row[x * 3 + 1] = static_cast<unsigned char>(pixels[x] >> 8);
        row[x * 3 + 2] = static_cast<unsigned char>(pixels[x]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, info);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && written;
}

bool WritePng(cairo_surface_t* surface, const fs::path& path) {
  // Write beside and rename, so an interrupted run never leaves a half-written picture.
  const fs::path partial = path.string() + ".partial";
  if (!EncodeRgbPng(surface, partial)) return false;
  std::error_code error;
  fs::rename(partial, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--levels") options.levels = value;
    else if (flag == "--resources") options.resources = value;
    else if (flag == "--stamp") options.stamp = value;
    else if (flag == "--threads") options.threads = static_cast<unsigned>(std::stoul(value));
    else if (flag == "--package") options.package = std::stoi(value);
    else if (flag == "--level") options.level = std::stoi(value);
    else {
      std::fprintf(stderr, "levelgen: unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  if (options.levels.empty()) {
    std::fprintf(stderr,
                 "usage: levelgen --levels DIR [--resources DIR] [--threads N] [--package P] "
                 "[--level L] [--stamp FILE]\n");
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();

  struct Job {
    int package;
    int level;
  };
  std::vector<Job> jobs;
  for (int p = 0; p < kPackageCount; ++p) {
    if (options.package >= 0 && p != options.package) continue;
    fs::create_directories(options.levels / kPackageNames[p]);
    for (int level = 1; level <= kLevelsPerPackage; ++level) {
      if (options.level > 0 && level != options.level) continue;
      jobs.push_back({p, level});
    }
  }

  std::vector<std::vector<std::vector<DifferenceLine>>> lines(
      kPackageCount, std::vector<std::vector<DifferenceLine>>(kLevelsPerPackage + 1));
  std::atomic<std::size_t> next{0};
  std::atomic<int> failures{0};
  std::atomic<int> retries{0};
  std::mutex logMutex;
  auto worker = [&] {
    for (std::size_t j = next++; j < jobs.size(); j = next++) {
      const Job job = jobs[j];
      BuiltLevel built = LevelBuilder::Build(job.package, job.level);
      const fs::path folder = options.levels / kPackageNames[job.package];
      const bool written =
          built.picture &&
          WritePng(built.picture.get(), folder / (std::to_string(job.level) + ".png")) &&
          WritePng(built.thumbnail.get(), folder / (std::to_string(1000 + job.level) + ".png"));
      if (!written) {
        std::lock_guard<std::mutex> lock(logMutex);
        std::fprintf(stderr, "levelgen: %s level %d could not be made\n",
                     std::string(kPackageNames[job.package]).c_str(), job.level);
        ++failures;
        continue;
      }
      retries += built.attempts - 1;
      lines[job.package][job.level] = std::move(built.lines);
    }
  };
  unsigned threads = options.threads;
  if (threads == 0) {
    // The cores this process may run on (taskset, CI quotas), not all the machine has.
    cpu_set_t allowed;
    threads = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                  ? static_cast<unsigned>(CPU_COUNT(&allowed))
                  : std::thread::hardware_concurrency();
    threads = std::max(1u, threads);
  }
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < threads; ++i) pool.emplace_back(worker);
  for (std::thread& thread : pool) thread.join();
  if (failures > 0) return 1;

  // A partial run (one package or level, for looking at pictures) leaves the descriptions alone.
  const bool complete = options.package < 0 && options.level < 0;
  if (complete) {
    for (int p = 0; p < kPackageCount; ++p) {
      std::vector<DifferenceLine> all;
      for (int level = 1; level <= kLevelsPerPackage; ++level) {
        all.insert(all.end(), lines[p][level].begin(), lines[p][level].end());
      }
      const std::string name(kPackageNames[p]);
      if (!WriteText(options.levels / name / (name + "_cordinates.txt"),
                     LevelDescription::Format(all))) {
        std::fprintf(stderr, "levelgen: cannot write the description of %s\n", name.c_str());
        return 1;
      }
    }
    if (!options.resources.empty()) {
      // Package 0 ships inside the app: resource "L" is the file "L.png" at the resource root.
      const std::string name(kPackageNames[0]);
      const fs::path from = options.levels / name;
      fs::create_directories(options.resources);
      std::vector<std::string> files = {name + "_cordinates.txt"};
      for (int level = 1; level <= kLevelsPerPackage; ++level) {
        files.push_back(std::to_string(level) + ".png");
        files.push_back(std::to_string(1000 + level) + ".png");
      }
      for (const std::string& file : files) {
        std::error_code error;
        fs::copy_file(from / file, options.resources / file, fs::copy_options::overwrite_existing,
                      error);
        if (error) {
          std::fprintf(stderr, "levelgen: cannot copy %s: %s\n", file.c_str(),
                       error.message().c_str());
          return 1;
        }
      }
    }
    if (!options.stamp.empty() && !WriteText(options.stamp, "done\n")) return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("levelgen: %zu levels on %u threads in %.1f s (%d retries)\n", jobs.size(), threads,
              seconds, retries.load());
  return 0;
}
