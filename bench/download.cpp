// Download figures, measured on loopback in one run:
// - throughput on a 30 MB file of the game's install path and of a plain GET against the curl
//   command fetching the same file from the same server (see BM_ThroughputAgainstCurl for what
//   each of them does and does not do);
// - resident memory growth while those 30 MB are installed (the body goes to the file, not to memory);
// - frame time on the download panel at 1080 x 2340 while the package's picture bundle arrives
//   (over loopback at full speed and at a phone's rate), and the same panel with nothing arriving.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

#include "book/book_position.h"
#include "common/game_test_support.h"
#include "common/headless_game.h"
#include "common/running_package_server.h"
#include "game/game_manager.h"
#include "packages/package_install.h"
#include "packages/package_manager.h"
#include "platform/assets/bundle_manifest.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/device/device_profile.h"
#include "platform/device/screen.h"
#include "platform/net/http_client.h"
#include "platform/net/http_request.h"
#include "platform/net/write_behind_file.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/store/preference_store.h"
#include "scene/game_scene.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// A folder with one 30 MB file of random bytes (nothing compresses it on the way), and the
// copies the rounds write beside it; removed when the program ends (some 150 MB otherwise stay).
struct ScratchTree {
  fs::path path = fs::temp_directory_path() / ("glimmer-bench-download-" + std::to_string(getpid()));
  ScratchTree() {
    fs::create_directories(path / "files");
    std::ofstream out(path / "files/bundle", std::ios::binary);
    std::mt19937_64 random(7);
    std::vector<std::uint64_t> block(1 << 17);
    for (int i = 0; i < 30; ++i) {  // 30 x 1 MiB
      for (auto& word : block) word = random();
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
  }
  ~ScratchTree() {
    std::error_code code;
    fs::remove_all(path, code);
  }
};

const fs::path& ThirtyMegabyteTree() {
  static const ScratchTree tree;
  return tree.path;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Seconds the curl command takes, and the seconds curl itself counts for the transfer (from its
// start to the last byte, without starting the program).
bool RunCurl(const std::string& url, const fs::path& file, double& commandSeconds, double& transferSeconds) {
  const std::string command = "curl -s -f -w '%{time_total}' -o '" + file.string() + "' '" + url + "'";
  const auto start = Clock::now();
  FILE* output = popen(command.c_str(), "r");
  if (!output) return false;
  char text[64] = {};
  const std::size_t got = std::fread(text, 1, sizeof text - 1, output);
  const int status = pclose(output);
  commandSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  text[got] = '\0';
  transferSeconds = std::atof(text);
  return status == 0 && transferSeconds > 0;
}

// One request to a file, timed until the client reports it done.
std::shared_ptr<HttpRequest> Fetch(HttpRequestOptions options, double& seconds, long* rssGrowth = nullptr) {
  const long before = ResidentBytes();
  const auto start = Clock::now();
  auto request = HttpClient::Instance().Send(std::move(options));
  while (!request->IsDone()) {
    if (rssGrowth) *rssGrowth = std::max(*rssGrowth, ResidentBytes() - before);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return request;
}

// Three ways to the same 30 MB, and the disk's own speed, in turn (the order rotates between rounds so that none always
// follows another's write-back):
// - the curl command (`curl -s -f -o`): no checksum, no flush; its data may still be in memory
//   when it exits;
// - a plain GET of the client to a file, no checksum, no flush, as curl;
// - the game's install path: the request of a package bundle (size limit from the manifest,
//   SHA-256 while the bytes arrive, flushed to the disk before done) into a temporary folder,
//   the checksum compared, and the folder renamed into place with both directories flushed.
void BM_ThroughputAgainstCurl(benchmark::State& state) {
  Log::SetThreshold(LogLevel::Warning);
  const fs::path& root = ThirtyMegabyteTree();
  testing::RunningPackageServer server(root);
  const std::string url = server.BaseAddress() + "files/bundle";
  const fs::path source = root / "files/bundle";
  const auto entry = BundleManifest::Describe(source);
  if (!entry) return state.SkipWithError("cannot describe the bundle");
  const double megabytes = static_cast<double>(entry->size) / (1024.0 * 1024.0);
  std::string body;
  {
    std::ifstream in(source, std::ios::binary);
    body.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<double> curlCommand, curlTransfer, get, install, disk;
  long rssGrowth = 0;
  int round = 0;
  for (auto _ : state) {
    fs::remove_all(root / "installed");
    fs::remove_all(root / "installed.download");
    fs::remove(root / "get-copy");
    fs::remove(root / "curl-copy");
    fs::remove(root / "disk-copy");
    for (int step = 0; step < 4; ++step) {
      switch ((step + round) % 4) {
        case 0: {
          double command = 0, transfer = 0;
          if (!RunCurl(url, root / "curl-copy", command, transfer)) return state.SkipWithError("the curl command failed");
          curlCommand.push_back(command);
          curlTransfer.push_back(transfer);
          break;
        }
        case 1: {
          HttpRequestOptions options;
          options.url = url;
          options.file = root / "get-copy";
          double seconds = 0;
          auto request = Fetch(std::move(options), seconds);
          if (!request->Succeeded()) return state.SkipWithError(request->Error().c_str());
          get.push_back(seconds);
          break;
        }
        case 2: {
          // What the disk allows at all: the same bytes from memory to a durable file.
          const auto start = Clock::now();
          std::string error;
          auto file = WriteBehindFile::Open(root / "disk-copy", {false, true}, error);
          if (!file) return state.SkipWithError(error.c_str());
          for (std::size_t at = 0; at < body.size(); at += 512 * 1024) {
            file->Append(body.data() + at, std::min<std::size_t>(512 * 1024, body.size() - at));
          }
          if (!file->Close()) return state.SkipWithError(file->Error().c_str());
          disk.push_back(std::chrono::duration<double>(Clock::now() - start).count());
          break;
        }
        default: {
          const auto start = Clock::now();
          const fs::path temporary = root / "installed.download";
          fs::create_directories(temporary);
          double seconds = 0;
          auto request = Fetch(PackageInstall::FileRequest(url, temporary / "bundle", true, &*entry), seconds, &rssGrowth);
          if (!request->Succeeded()) return state.SkipWithError(request->Error().c_str());
          if (request->BodySha256() != entry->sha256) return state.SkipWithError("the checksum does not match");
          if (!PackageInstall::MoveIntoPlace(temporary, root / "installed").empty()) {
            return state.SkipWithError("cannot move the folder into place");
          }
          install.push_back(std::chrono::duration<double>(Clock::now() - start).count());
          break;
        }
      }
    }
    ++round;
  }
  const double command = Median(curlCommand), transfer = Median(curlTransfer);
  const double plain = Median(get), installed = Median(install);
  state.counters["curl_MB_per_s"] = megabytes / command;
  state.counters["curl_own_MB_per_s"] = megabytes / transfer;
  state.counters["get_MB_per_s"] = megabytes / plain;
  state.counters["install_MB_per_s"] = megabytes / installed;
  // The most any durable install could make here: memory to the disk, flushed.
  state.counters["disk_flushed_MB_per_s"] = megabytes / Median(disk);
  // At least 0.9 is the target: the install path against the curl command.
  state.counters["install_over_curl"] = command / installed;
  state.counters["get_over_curl"] = command / plain;
  // Stricter: against curl's own count of its transfer, without starting the program.
  state.counters["install_over_curl_own"] = transfer / installed;
  state.counters["get_over_curl_own"] = transfer / plain;
  // Below 8 MB is the target (the install path).
  state.counters["rss_growth_MB"] = static_cast<double>(rssGrowth) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ThroughputAgainstCurl)->Iterations(15)->Unit(benchmark::kMillisecond);

// The whole game on the notched phone (1080 x 2340) with its download panel open for package 3;
// every frame is timed, rendering included.
class PanelOnNotchedPhone {
 public:
  explicit PanelOnNotchedPhone(const std::string& baseAddress)
      : data_(fs::temp_directory_path() / ("glimmer-bench-panel-" + std::to_string(getpid()))) {
    fs::remove_all(data_);
    fs::create_directories(data_);
    AppPaths::SetPersistentDataPath(data_);
    PreferenceStore::Install(PreferenceStore::Open(data_));
    PreferenceStore::Instance().SetInt("FirstRun", 1);
    runtime_ = testing::StartHeadlessRuntime("notch", data_);
    scene_ = std::make_unique<Scene>();
    controllers_ = testing::StartGameScene(*scene_);
    for (int i = 0; i < 3; ++i) runtime_->RunFrame(*scene_, 1.0 / 60);
    controllers_.packageManager->packageServerBaseAddress = baseAddress;
    controllers_.gameManager->panelSettings->SetActive(true);
    BookPosition::BOOK_BUTTONS_READY = true;
    controllers_.gameManager->ShowPanelDownload(3);
    controllers_.gameManager->DownloadYes();
  }
  ~PanelOnNotchedPhone() {
    scene_.reset();
    runtime_.reset();
    PreferenceStore::Install(nullptr);
    Screen::Reset();
    fs::remove_all(data_);
  }
  struct FrameTime {
    // Milliseconds on the clock, and of the main thread's own time on a core (what the frame
    // costs, without the waits a loaded machine adds).
    double wall = 0;
    double cpu = 0;
  };
  FrameTime Frame() {
    const double cpuStart = ThreadCpuMilliseconds();
    const auto start = Clock::now();
    runtime_->RunFrame(*scene_, 1.0 / 60);
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), ThreadCpuMilliseconds() - cpuStart};
  }
  PackageManager& Packages() { return *controllers_.packageManager; }

 private:
  fs::path data_;
  std::unique_ptr<SdlRuntime> runtime_;
  std::unique_ptr<Scene> scene_;
  GameSceneControllers controllers_;
};

void ReportFrames(benchmark::State& state, const std::vector<PanelOnNotchedPhone::FrameTime>& frames) {
  if (frames.empty()) return;
  std::vector<double> wall, cpu;
  for (const auto& frame : frames) {
    wall.push_back(frame.wall);
    cpu.push_back(frame.cpu);
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  double sum = 0;
  for (double f : wall) sum += f;
  state.counters["frames"] = static_cast<double>(wall.size());
  state.counters["frame_mean_ms"] = sum / static_cast<double>(wall.size());
  state.counters["frame_median_ms"] = wall[wall.size() / 2];
  state.counters["frame_p99_ms"] = wall[std::min(wall.size() - 1, wall.size() * 99 / 100)];
  // At most 8 ms is the target.
  state.counters["frame_max_ms"] = wall.back();
  state.counters["frame_cpu_median_ms"] = cpu[cpu.size() / 2];
  state.counters["frame_cpu_max_ms"] = cpu.back();
}

// Frames while the picture bundle's bytes arrive: over loopback at full speed (the download's
// own threads busy beside the frames), or at a phone's rate, where nearly every frame of the
// panel is one of these (`frameLimit` frames of it per round).
void PanelFramesWhileArriving(benchmark::State& state, const content::ServerFault& pace, std::size_t frameLimit) {
  Log::SetThreshold(LogLevel::Warning);
  testing::RunningPackageServer server{fs::path(GLIMMER_DEFAULT_SERVER_DIR)};
  server.Server().SetFault(PackageManager::packages[3], pace);
  std::vector<PanelOnNotchedPhone::FrameTime> frames;
  for (auto _ : state) {
    state.PauseTiming();
    auto panel = std::make_unique<PanelOnNotchedPhone>(server.BaseAddress());
    state.ResumeTiming();
    const auto until = Clock::now() + std::chrono::seconds(60);
    std::size_t taken = 0;
    while (!panel->Packages().LOADED && !panel->Packages().ERROR && Clock::now() < until && taken < frameLimit) {
      const bool arriving = panel->Packages().wwwQX != nullptr;
      const auto spent = panel->Frame();
      if (arriving) {
        frames.push_back(spent);
        ++taken;
      }
    }
    if (!panel->Packages().LOADED && taken < frameLimit) state.SkipWithError("the package did not arrive");
    state.PauseTiming();
    panel.reset();
    state.ResumeTiming();
  }
  ReportFrames(state, frames);
}

void BM_DownloadPanelFrameWhileArriving(benchmark::State& state) {
  PanelFramesWhileArriving(state, content::ServerFault{}, std::numeric_limits<std::size_t>::max());
}
BENCHMARK(BM_DownloadPanelFrameWhileArriving)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DownloadPanelFrameWhileArrivingSlowly(benchmark::State& state) {
  // About 1.3 MB/s.
  PanelFramesWhileArriving(state, content::ServerFault{content::ServerFault::Kind::Slow, 0, 1310720}, 150);
}
BENCHMARK(BM_DownloadPanelFrameWhileArrivingSlowly)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same panel with nothing arriving (the server holds the first file): what the panel costs
// by itself on this machine, to set against the frames above.
void BM_DownloadPanelFrameIdle(benchmark::State& state) {
  Log::SetThreshold(LogLevel::Warning);
  testing::RunningPackageServer server{fs::path(GLIMMER_DEFAULT_SERVER_DIR)};
  server.Server().SetFault("AssetBundles", content::ServerFault{content::ServerFault::Kind::Stall, 0});
  std::vector<PanelOnNotchedPhone::FrameTime> frames;
  for (auto _ : state) {
    state.PauseTiming();
    auto panel = std::make_unique<PanelOnNotchedPhone>(server.BaseAddress());
    for (int i = 0; i < 10; ++i) panel->Frame();
    state.ResumeTiming();
    for (int i = 0; i < 60; ++i) frames.push_back(panel->Frame());
    state.PauseTiming();
    panel.reset();
    state.ResumeTiming();
  }
  ReportFrames(state, frames);
}
BENCHMARK(BM_DownloadPanelFrameIdle)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmer
