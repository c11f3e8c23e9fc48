// levelgen: draws every level of the four packages and writes each level picture once, where
// the game reads it (see content_check/content_tree.h):
//   package 0     RESOURCES/<L>.png, RESOURCES/<1000 + L>.png, RESOURCES/<name>_cordinates.txt
//   packages 1-3  SERVER/asset_bundles/android/<name>/<name> (the picture bundle) and
//                 LEVELS/<name>/<name>_cordinates.txt, which the bundler puts in the text bundle.
// A partial run (--package, --level), for looking at pictures, writes LEVELS/<name>/<L>.png and
// <1000 + L>.png instead (the changed picture whole, where the shipped one keeps only the five
// patches) and leaves the shipped content alone.
//
// levelgen --levels DIR --resources DIR --server DIR [--threads N] [--package P] [--level L]
//          [--stamp FILE]

#include <sched.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "../common/replace_file.h"
#include "../common/scene_kinds.h"
#include "bundle_writer.h"
#include "content_tree.h"
#include "level_builder.h"
#include "png_encoder.h"
#include "level_description.h"

namespace fs = std::filesystem;
using namespace glimmer::content;

namespace {

struct Options {
  ContentTree tree;
  fs::path stamp;
  unsigned threads = 0;
  int package = -1;
  int level = -1;
};

// The encoded pictures of one level.
struct LevelPngs {
  std::string picture;
  std::string thumbnail;
};

}  // namespace

// A whole number from `low` to `high`, or nothing.
std::optional<long> NumberIn(std::string_view text, long low, long high) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

constexpr const char* kUsage =
    "usage: levelgen --levels DIR --resources DIR --server DIR [--threads N] "
    "[--package P] [--level L] [--stamp FILE]\n"
    "  P is a package name (qx_dravens, qx_bexons, qx_corvils, qx_ambrels) or its number 0 to 3,\n"
    "  L a level from 1 to 200; with either, only --levels is needed\n";

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; i += 2) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "levelgen: option %s needs a value\n%s", flag.c_str(), kUsage);
      return 2;
    }
    const std::string_view value = argv[i + 1];
    auto number = [&](long low, long high) {
      const std::optional<long> parsed = NumberIn(value, low, high);
      if (!parsed) {
        std::fprintf(stderr, "levelgen: option %s takes a number from %ld to %ld, not \"%s\"\n%s", flag.c_str(), low,
                     high, std::string(value).c_str(), kUsage);
      }
      return parsed;
    };
    if (flag == "--levels") options.tree.levels = value;
    else if (flag == "--resources") options.tree.resources = value;
    else if (flag == "--server") options.tree.server = value;
    else if (flag == "--stamp") options.stamp = value;
    else if (flag == "--threads") {
      const auto threads = number(0, 256);  // 0: as many as the process may use
      if (!threads) return 2;
      options.threads = static_cast<unsigned>(*threads);
    } else if (flag == "--package") {
      // A package name (qx_bexons) or its number.
      for (int p = 0; p < kPackageCount; ++p) {
        if (value == kPackageNames[p]) options.package = p;
      }
      if (options.package < 0) {
        const auto package = number(0, kPackageCount - 1);
        if (!package) return 2;
        options.package = static_cast<int>(*package);
      }
    } else if (flag == "--level") {
      const auto level = number(1, kLevelsPerPackage);
      if (!level) return 2;
      options.level = static_cast<int>(*level);
    } else {
      std::fprintf(stderr, "levelgen: unknown option %s\n%s", flag.c_str(), kUsage);
      return 2;
    }
  }
  // A partial run (one package or level, for looking at pictures) leaves the shipped content alone.
  const bool complete = options.package < 0 && options.level < 0;
  if (options.tree.levels.empty() ||
      (complete && (options.tree.resources.empty() || options.tree.server.empty()))) {
    std::fputs(kUsage, stderr);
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
    fs::create_directories(options.tree.levels / kPackageNames[p]);
    for (int level = 1; level <= kLevelsPerPackage; ++level) {
      if (options.level > 0 && level != options.level) continue;
      jobs.push_back({p, level});
    }
  }

  std::vector<std::vector<std::vector<DifferenceLine>>> lines(
      kPackageCount, std::vector<std::vector<DifferenceLine>>(kLevelsPerPackage + 1));
  std::vector<std::vector<std::string>> records(kPackageCount,
                                               std::vector<std::string>(kLevelsPerPackage + 1));
  std::vector<std::vector<LevelPngs>> pngs(kPackageCount,
                                           std::vector<LevelPngs>(kLevelsPerPackage + 1));
  std::atomic<std::size_t> next{0};
  std::atomic<int> failures{0};
  std::atomic<int> retries{0};
  std::mutex logMutex;
  auto worker = [&] {
    for (std::size_t j = next++; j < jobs.size(); j = next++) {
      const Job job = jobs[j];
      BuiltLevel built = LevelBuilder::Build(job.package, job.level);
      // What ships keeps only the patches of the changed picture; a partial run, for looking at
      // pictures, shows the changed picture whole.
      if (built.picture && complete) {
        LevelBuilder::ClearUnreadChangedArea(job.package, built.picture.get(), built.lines);
      }
      LevelPngs& encoded = pngs[job.package][job.level];
      bool made = built.picture && EncodeRgbPng(built.picture.get(), &encoded.picture) &&
                  EncodeRgbPng(built.thumbnail.get(), &encoded.thumbnail);
      if (made && !complete) {
        const fs::path folder = options.tree.levels / kPackageNames[job.package];
        made = ReplaceFile(folder / (std::to_string(job.level) + ".png"), encoded.picture) &&
               ReplaceFile(folder / (std::to_string(1000 + job.level) + ".png"), encoded.thumbnail);
      }
      if (!made) {
        std::lock_guard<std::mutex> lock(logMutex);
        std::fprintf(stderr, "levelgen: %s level %d could not be made\n",
                     std::string(kPackageNames[job.package]).c_str(), job.level);
        ++failures;
        continue;
      }
      retries += built.attempts - 1;
      lines[job.package][job.level] = std::move(built.lines);
      records[job.package][job.level] = built.record.Format(job.level);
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

  if (complete) {
    fs::create_directories(options.tree.resources);
    for (int p = 0; p < kPackageCount; ++p) {
      const std::string name(kPackageNames[p]);
      // Pictures a partial run (or an older build) left in the package folder would be a second
      // copy of what ships.
      for (const fs::directory_entry& entry : fs::directory_iterator(options.tree.levels / name)) {
        if (entry.path().extension() == ".png") fs::remove(entry.path());
      }
      if (p == 0) fs::remove(options.tree.levels / name / (name + "_cordinates.txt"));
      std::vector<DifferenceLine> all;
      std::string record;
      for (int level = 1; level <= kLevelsPerPackage; ++level) {
        all.insert(all.end(), lines[p][level].begin(), lines[p][level].end());
        record += records[p][level];
      }
      if (!ReplaceFile(options.tree.SceneRecordFile(p), record)) {
        std::fprintf(stderr, "levelgen: cannot write the scene record of %s\n", name.c_str());
        return 1;
      }
      const fs::path description = options.tree.DescriptionFile(p);
      if (!ReplaceFile(description, LevelDescription::Format(all))) {
        std::fprintf(stderr, "levelgen: cannot write %s\n", description.c_str());
        return 1;
      }
      if (p == 0) {
        // Package 0 ships inside the app: resource "L" is the file "L.png" at the resource root.
        for (int level = 1; level <= kLevelsPerPackage; ++level) {
          const LevelPngs& encoded = pngs[p][level];
          const fs::path root = options.tree.resources;
          if (!ReplaceFile(root / (std::to_string(level) + ".png"), encoded.picture) ||
              !ReplaceFile(root / (std::to_string(1000 + level) + ".png"), encoded.thumbnail)) {
            std::fprintf(stderr, "levelgen: cannot write level %d into %s\n", level, root.c_str());
            return 1;
          }
        }
        continue;
      }
      BundleWriter bundle;
      for (int level = 1; level <= kLevelsPerPackage; ++level) {
        bundle.AddPicture(std::to_string(level), std::move(pngs[p][level].picture));
        bundle.AddPicture(std::to_string(1000 + level), std::move(pngs[p][level].thumbnail));
      }
      const fs::path bundlePath = options.tree.PictureBundle(p);
      fs::create_directories(bundlePath.parent_path());
      std::string error;
      if (!bundle.Write(bundlePath, &error)) {
        std::fprintf(stderr, "levelgen: %s\n", error.c_str());
        return 1;
      }
    }
    if (!options.stamp.empty() && !ReplaceFile(options.stamp, "done\n")) return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("levelgen: %zu levels on %u threads in %.1f s (%d retries)\n", jobs.size(), threads,
              seconds, retries.load());
  return 0;
}
