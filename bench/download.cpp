// Download figures, measured on loopback in one run:
// - throughput of the HTTP client on a 30 MB file against the curl command fetching the same
//   file from the same server (both write it to a file; neither flushes it to the disk, which a
//   package install also does, with syncFile);
// - resident memory growth while those 30 MB arrive (the body goes to the file, not to memory);
// - frame time on the download panel at 1080 x 2340 while the package's picture bundle arrives.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "book/book_position.h"
#include "common/game_test_support.h"
#include "common/running_package_server.h"
#include "game/game_manager.h"
#include "packages/package_manager.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/device/device_profile.h"
#include "platform/device/screen.h"
#include "platform/net/http_client.h"
#include "platform/net/http_request.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/store/preference_store.h"
#include "scene/game_scene.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// A folder with one 30 MB file of random bytes (nothing compresses it on the way).
const fs::path& ThirtyMegabyteTree() {
  static const fs::path root = [] {
    const fs::path path = fs::temp_directory_path() / ("glimmer-bench-download-" + std::to_string(getpid()));
    fs::create_directories(path / "files");
    std::ofstream out(path / "files/bundle", std::ios::binary);
    std::mt19937_64 random(7);
    std::vector<std::uint64_t> block(1 << 17);
    for (int i = 0; i < 30; ++i) {  // 30 x 1 MiB
      for (auto& word : block) word = random();
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
    return path;
  }();
  return root;
}

void BM_ThroughputAgainstCurl(benchmark::State& state) {
  Log::SetThreshold(LogLevel::Warning);
  const fs::path& root = ThirtyMegabyteTree();
  testing::RunningPackageServer server(root);
  const std::string url = server.BaseAddress() + "files/bundle";
  const double megabytes = static_cast<double>(fs::file_size(root / "files/bundle")) / (1024.0 * 1024.0);
  std::vector<double> client, curl;
  long rssGrowth = 0;
  for (auto _ : state) {
    fs::remove(root / "client-copy");
    const long before = ResidentBytes();
    const auto start = Clock::now();
    auto request = HttpClient::Instance().Get(url, root / "client-copy");
    while (!request->IsDone()) {
      rssGrowth = std::max(rssGrowth, ResidentBytes() - before);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    client.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    if (!request->Succeeded()) state.SkipWithError(request->Error().c_str());

    fs::remove(root / "curl-copy");
    const std::string command = "curl -s -f -o '" + (root / "curl-copy").string() + "' '" + url + "'";
    const auto curlStart = Clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("the curl command failed");
    curl.push_back(std::chrono::duration<double>(Clock::now() - curlStart).count());
  }
  std::sort(client.begin(), client.end());
  std::sort(curl.begin(), curl.end());
  const double clientMedian = client[client.size() / 2], curlMedian = curl[curl.size() / 2];
  state.counters["client_MB_per_s"] = megabytes / clientMedian;
  state.counters["curl_MB_per_s"] = megabytes / curlMedian;
  // At least 0.9 is the target.
  state.counters["client_over_curl"] = curlMedian / clientMedian;
  // Below 8 MB is the target.
  state.counters["rss_growth_MB"] = static_cast<double>(rssGrowth) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ThroughputAgainstCurl)->Iterations(7)->Unit(benchmark::kMillisecond);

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
    RuntimeOptions options;
    options.profile = *DeviceProfile::Find("notch");
    options.headless = true;
    options.dataDirectory = data_;
    std::string error;
    runtime_ = SdlRuntime::Create(options, &error);
    testing::ResetGameStatics();
    scene_ = std::make_unique<Scene>();
    controllers_ = BuildGameScene(*scene_);
    scene_->Start();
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
  // Milliseconds.
  double Frame() {
    const auto start = Clock::now();
    runtime_->RunFrame(*scene_, 1.0 / 60);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  PackageManager& Packages() { return *controllers_.packageManager; }

 private:
  fs::path data_;
  std::unique_ptr<SdlRuntime> runtime_;
  std::unique_ptr<Scene> scene_;
  GameSceneControllers controllers_;
};

void ReportFrames(benchmark::State& state, std::vector<double> frames) {
  if (frames.empty()) return;
  std::sort(frames.begin(), frames.end());
  double sum = 0;
  for (double f : frames) sum += f;
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["frame_mean_ms"] = sum / static_cast<double>(frames.size());
  state.counters["frame_median_ms"] = frames[frames.size() / 2];
  state.counters["frame_p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
  // At most 8 ms is the target.
  state.counters["frame_max_ms"] = frames.back();
}

// Frames while the picture bundle's bytes arrive.
void BM_DownloadPanelFrameWhileArriving(benchmark::State& state) {
  Log::SetThreshold(LogLevel::Warning);
  testing::RunningPackageServer server{fs::path(GLIMMER_DEFAULT_SERVER_DIR)};
  std::vector<double> frames;
  for (auto _ : state) {
    state.PauseTiming();
    auto panel = std::make_unique<PanelOnNotchedPhone>(server.BaseAddress());
    state.ResumeTiming();
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (!panel->Packages().LOADED && !panel->Packages().ERROR && Clock::now() < until) {
      const bool arriving = panel->Packages().wwwQX != nullptr;
      const double spent = panel->Frame();
      if (arriving) frames.push_back(spent);
    }
    if (!panel->Packages().LOADED) state.SkipWithError("the package did not arrive");
    state.PauseTiming();
    panel.reset();
    state.ResumeTiming();
  }
  ReportFrames(state, std::move(frames));
}
BENCHMARK(BM_DownloadPanelFrameWhileArriving)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same panel with nothing arriving (the server holds the first file): what the panel costs
// by itself on this machine, to set against the frames above.
void BM_DownloadPanelFrameIdle(benchmark::State& state) {
  Log::SetThreshold(LogLevel::Warning);
  testing::RunningPackageServer server{fs::path(GLIMMER_DEFAULT_SERVER_DIR)};
  server.Server().SetFault("AssetBundles", content::ServerFault{content::ServerFault::Kind::Stall, 0});
  std::vector<double> frames;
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
  ReportFrames(state, std::move(frames));
}
BENCHMARK(BM_DownloadPanelFrameIdle)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmer
