// Start-up: the program from its start to the end of its first frame, headless, as a player's
// first start and as a returning player's; and what loading the two tunes costs, streamed
// against decoded whole (the way they were loaded before streaming), in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clips.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the game for one frame and returns its wall time in seconds, or a negative value.
double RunOneFrame(const fs::path& dataDir) {
  std::vector<std::string> args = {GLIMMER_PROGRAM, "--headless", "--frames", "1", "--data-dir", dataDir.string()};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(end - start).count();
}

fs::path FreshDirectory() {
  return fs::temp_directory_path() / ("glimmer-startup-" + std::to_string(std::random_device{}()));
}

void BM_FirstStartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    const fs::path dir = FreshDirectory();
    const double seconds = RunOneFrame(dir);
    fs::remove_all(dir);
    if (seconds < 0) {
      state.SkipWithError("the program did not run");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_FirstStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReturningPlayerToFirstFrame(benchmark::State& state) {
  const fs::path dir = FreshDirectory();
  if (RunOneFrame(dir) < 0) {
    state.SkipWithError("the program did not run");
    return;
  }
  for (auto _ : state) {
    const double seconds = RunOneFrame(dir);
    if (seconds < 0) {
      state.SkipWithError("the program did not run");
      break;
    }
    state.SetIterationTime(seconds);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_ReturningPlayerToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

const char* const kTunes[] = {"Sounds/music_menu", "Sounds/music_game"};

void BM_LoadTunesStreamed(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* tune : kTunes) {
      std::string error;
      auto clip = glimmer::AudioClip::LoadFile(glimmer::AudioClips::ResourceRoot() / (std::string(tune) + ".ogg"), &error);
      if (!clip || !clip->Streamed()) state.SkipWithError("a tune is not streamed");
      benchmark::DoNotOptimize(clip);
    }
  }
}
BENCHMARK(BM_LoadTunesStreamed)->Unit(benchmark::kMillisecond);

void BM_LoadTunesDecodedWhole(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* tune : kTunes) {
      std::ifstream in(glimmer::AudioClips::ResourceRoot() / (std::string(tune) + ".ogg"), std::ios::binary);
      const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::string error;
      auto clip = glimmer::AudioClip::FromBytes(tune, bytes, &error);
      if (!clip) state.SkipWithError("a tune does not decode");
      benchmark::DoNotOptimize(clip);
    }
  }
}
BENCHMARK(BM_LoadTunesDecodedWhole)->Unit(benchmark::kMillisecond);

}  // namespace
