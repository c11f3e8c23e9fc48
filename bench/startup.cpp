// Start-up as the player meets it: from starting the program to its first frame, headless and in
// a window, and how long after that frame the music is heard; and what loading the two tunes
// costs, streamed against decoded whole (the way they were loaded before streaming).
//
// The window runs need a display: the one in DISPLAY, else a virtual X server (Xvfb) that the
// benchmark starts for itself; without either they are skipped. This machine has no sound card, so
// the window runs get SDL's file-writing sound output (to /dev/null), which plays in real time on
// its own thread as a card does.
//
// GLIMMER_STARTUP_BASELINE=/path/to/an/earlier/glimmerdown runs that program too, turn about with
// this one in every iteration, and reports its figures beside them (baseline_* counters, ratio):
// a before-and-after comparison from one machine state.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clips.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kNotSeen = -1;

// What one start showed, in milliseconds from spawning the program; kNotSeen where it did not happen.
struct StartFigures {
  double firstFrame = kNotSeen;
  double musicHeard = kNotSeen;
  bool ran = false;
};

// Runs `program` with `args` (and the extra environment) until it ends, reading what it logs as it
// comes: the moment a line arrives is the moment the program reached it.
StartFigures RunOnce(const std::string& program, std::vector<std::string> args, const std::vector<std::string>& env,
                     bool untilMusic) {
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = env;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  StartFigures figures;
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return {};
  }
  const auto since = [&start] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
  std::string pending;
  char buffer[4096];
  bool stopped = false;
  while (true) {
    pollfd wait{pipeEnds[0], POLLIN, 0};
    if (poll(&wait, 1, 20000) <= 0) break;  // a hung start counts as not started
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    const double now = since();
    pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      const std::string line = pending.substr(0, end);
      if (figures.firstFrame == kNotSeen && line.find("first frame drawn") != std::string::npos) figures.firstFrame = now;
      if (figures.musicHeard == kNotSeen && line.find("music heard") != std::string::npos) figures.musicHeard = now;
    }
    // A window runs on after its frames are seen; once the music is heard the rest tells nothing.
    if (untilMusic && !stopped && figures.firstFrame != kNotSeen && figures.musicHeard != kNotSeen) {
      kill(pid, SIGTERM);
      stopped = true;
    }
  }
  close(pipeEnds[0]);
  int status = 0;
  if (!stopped && figures.firstFrame == kNotSeen) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  figures.ran = stopped || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return figures;
}

fs::path FreshDirectory() {
  return fs::temp_directory_path() / ("glimmer-startup-" + std::to_string(std::random_device{}()));
}

std::optional<std::string> Baseline() {
  const char* path = std::getenv("GLIMMER_STARTUP_BASELINE");
  if (!path || !*path) return std::nullopt;
  return std::string(path);
}

// A display for the window runs: DISPLAY as given, else an Xvfb started here and stopped at exit.
class VirtualDisplay {
 public:
  static const std::string* Get() {
    static VirtualDisplay display;
    return display.name_.empty() ? nullptr : &display.name_;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  VirtualDisplay() {
    if (const char* given = std::getenv("DISPLAY"); given && *given) {
      name_ = given;
      return;
    }
    // Names are built by appending: GCC 12 at -O3 takes `"literal" + std::string` for an overlapping copy.
    const auto joined = [](std::string_view head, std::string_view tail) {
      std::string text(head);
      text += tail;
      return text;
    };
    for (int number = 90 + static_cast<int>(getpid() % 50); number < 200; ++number) {
      const std::string digits = std::to_string(number);
      const std::string display = joined(":", digits);
      const fs::path socket = joined("/tmp/.X11-unix/X", digits);
      if (fs::exists(socket) || fs::exists(joined(joined("/tmp/.X", digits), "-lock"))) continue;
      std::vector<std::string> args = {"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
      posix_spawn_file_actions_destroy(&actions);
      if (spawned != 0) {
        pid_ = -1;
        return;
      }
      for (int wait = 0; wait < 100 && !fs::exists(socket); ++wait) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
          pid_ = -1;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (pid_ > 0 && fs::exists(socket)) {
        name_ = display;
        return;
      }
      pid_ = -1;
    }
  }

  std::string name_;
  pid_t pid_ = -1;
};

enum class Where { Headless, Window };

StartFigures Start(const std::string& program, Where where, const fs::path& dataDir) {
  if (where == Where::Headless) {
    return RunOnce(program, {"--headless", "--frames", "1", "--data-dir", dataDir.string()}, {}, false);
  }
  const std::string* display = VirtualDisplay::Get();
  if (!display) return {};
  return RunOnce(program, {"--frames", "120", "--data-dir", dataDir.string()},
                 {"DISPLAY=" + *display, "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"}, true);
}

// Each iteration starts this program and (when given) the baseline in turn, on fresh data
// directories (a player's first start) or on one kept from an earlier start (a returning player).
void StartToFirstFrame(benchmark::State& state, Where where, bool returning) {
  if (where == Where::Window && !VirtualDisplay::Get()) {
    state.SkipWithError("no display, and no Xvfb to make one");
    return;
  }
  const std::optional<std::string> baseline = Baseline();
  std::vector<std::string> programs = {GLIMMER_PROGRAM};
  if (baseline) programs.push_back(*baseline);
  std::vector<fs::path> kept;
  for (std::size_t p = 0; p < programs.size(); ++p) {
    kept.push_back(FreshDirectory());
    if (returning && !Start(programs[p], Where::Headless, kept.back()).ran) {
      state.SkipWithError("the program did not run");
      return;
    }
  }
  std::vector<double> frames(programs.size()), music(programs.size());
  std::vector<int> musicCount(programs.size());
  for (auto _ : state) {
    for (std::size_t p = 0; p < programs.size(); ++p) {
      const fs::path dir = returning ? kept[p] : FreshDirectory();
      const StartFigures figures = Start(programs[p], where, dir);
      if (!returning) fs::remove_all(dir);
      if (!figures.ran || figures.firstFrame == kNotSeen) {
        state.SkipWithError(p == 0 ? "the program did not draw a frame" : "the baseline did not draw a frame");
        for (const fs::path& d : kept) fs::remove_all(d);
        return;
      }
      frames[p] += figures.firstFrame;
      if (figures.musicHeard != kNotSeen) {
        music[p] += figures.musicHeard - figures.firstFrame;
        ++musicCount[p];
      }
      if (p == 0) state.SetIterationTime(figures.firstFrame / 1000);
    }
  }
  for (const fs::path& d : kept) fs::remove_all(d);
  const double n = static_cast<double>(state.iterations());
  state.counters["first_frame_ms"] = frames[0] / n;
  if (where == Where::Window) {
    state.counters["music_after_first_frame_ms"] = musicCount[0] ? music[0] / musicCount[0] : NAN;
    state.counters["music_heard_runs"] = musicCount[0];
  }
  if (baseline) {
    state.counters["baseline_first_frame_ms"] = frames[1] / n;
    state.counters["ratio_to_baseline"] = frames[0] / frames[1];
    if (where == Where::Window) {
      state.counters["baseline_music_after_first_frame_ms"] = musicCount[1] ? music[1] / musicCount[1] : NAN;
    }
  }
}

void BM_FirstStartToFirstFrameHeadless(benchmark::State& state) { StartToFirstFrame(state, Where::Headless, false); }
void BM_ReturningPlayerToFirstFrameHeadless(benchmark::State& state) { StartToFirstFrame(state, Where::Headless, true); }
void BM_FirstStartToFirstFrameInWindow(benchmark::State& state) { StartToFirstFrame(state, Where::Window, false); }
void BM_ReturningPlayerToFirstFrameInWindow(benchmark::State& state) { StartToFirstFrame(state, Where::Window, true); }
BENCHMARK(BM_FirstStartToFirstFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReturningPlayerToFirstFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstStartToFirstFrameInWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReturningPlayerToFirstFrameInWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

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
