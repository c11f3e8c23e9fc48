// What analytics cost the game: logging one event on the frame (the disk write happens on the
// client's worker), and the size on disk of a full queue of 10 000 events kept offline.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/services/analytics_queue.h"
#include "platform/services/desktop_analytics.h"

namespace {

namespace fs = std::filesystem;

class BenchDirectory {
 public:
  explicit BenchDirectory(const std::string& name)
      : path_(fs::temp_directory_path() / ("glimmer_bench_" + name + "_" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
  }
  ~BenchDirectory() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::uintmax_t BytesIn(const fs::path& directory) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.is_regular_file()) bytes += entry.file_size();
  }
  return bytes;
}

// The call a controller makes on the frame: one named event, as "MENU_OPEN" is.
void BM_LogEventOnTheFrame(benchmark::State& state) {
  glimmer::Log::SetThreshold(glimmer::LogLevel::Error);
  BenchDirectory dir("analytics_log");
  glimmer::DesktopAnalytics::Options options;
  options.directory = dir.Path();
  glimmer::DesktopAnalytics analytics(options);
  analytics.CheckDependencies();
  std::int64_t logged = 0;
  for (auto _ : state) {
    analytics.LogEvent("BOOK_PACKAGE_ACTIVATED_QX_BEXONS_IN_QX_DRAVENS");
    ++logged;
    // The worker keeps up between frames; a benchmark loop calls far faster than frames come.
    if (logged % 1000 == 0) {
      state.PauseTiming();
      analytics.Flush();
      state.ResumeTiming();
    }
  }
  state.counters["events"] = static_cast<double>(logged);
}
BENCHMARK(BM_LogEventOnTheFrame)->Unit(benchmark::kMicrosecond);

// Ten thousand events queued while no collector is reached: the queue's files on disk.
void BM_TenThousandQueuedEventsOnDisk(benchmark::State& state) {
  glimmer::Log::SetThreshold(glimmer::LogLevel::Error);
  for (auto _ : state) {
    state.PauseTiming();
    BenchDirectory dir("analytics_size");
    state.ResumeTiming();
    {
      glimmer::DesktopAnalytics::Options options;
      options.directory = dir.Path();
      options.collectorAddress = "http://127.0.0.1:9/collect";  // nothing listens: all stay queued
      glimmer::DesktopAnalytics analytics(options);
      for (int i = 0; i < 10000; ++i) {
        analytics.LogEvent(i % 2 ? "MENU_OPEN" : "BOOK_PACKAGE_ACTIVATED_QX_BEXONS_IN_QX_DRAVENS");
      }
      analytics.Flush();
    }
    state.PauseTiming();
    auto queue = glimmer::AnalyticsQueue::Open(dir.Path());
    state.counters["queued"] = static_cast<double>(queue->Count());
    queue.reset();
    state.counters["bytes_on_disk"] = static_cast<double>(BytesIn(dir.Path()));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TenThousandQueuedEventsOnDisk)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
