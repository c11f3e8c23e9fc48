#include "app/game_app.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <memory>

#include "app/script_player.h"
#include "platform/audio/audio_source.h"
#include "app/service_clients.h"
#include "game/game_manager.h"
#include "localization/flags_values.h"
#include "localization/localization.h"
#include "packages/package_manager.h"
#include "platform/assets/packaged_resources.h"
#include "platform/audio/audio_device.h"
#include "platform/camera/gstreamer_camera.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/worker_pool.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/device_language.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/sdl/sdl_subsystems.h"
#include "platform/services/deep_link_socket.h"
#include "platform/store/data_directory.h"
#include "platform/store/data_directory_lock.h"
#include "platform/store/preference_store.h"
#include "presentation/panel_game_unloader.h"
#include "scene/game_scene.h"
#include "scene/pictures_on_first_show.h"
#include "scene/start_pictures.h"

namespace glimmer {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// A frame that took longer (the window was dragged, the machine stalled) counts as this long,
// so game time never jumps past a wait or an animation.
constexpr double kLongestFrameSeconds = 0.1;
constexpr long kDefaultHeadlessFrames = 180;
// Close enough to the start of the process: statics are made before main() runs.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// The frames that ran with game time stopped: the welcome message stops it until it is closed,
// which explains a run of many frames and little game time.
struct FrozenFrames {
  long first = 0;
  long last = 0;
  long count = 0;
  void Note(long frame) {
    if (Time::timeScale() != 0) return;
    if (count == 0) first = frame;
    last = frame;
    ++count;
  }
};
FrozenFrames frozenFrames;

std::string FrozenLine() {
  if (frozenFrames.count == 0) return "never frozen";
  std::string line = "frozen in " + std::to_string(frozenFrames.count) + " frames (" +
                     std::to_string(frozenFrames.first) + " to " + std::to_string(frozenFrames.last) + ")";
  if (Time::timeScale() == 0) line += ", still at the end";
  return line + "; the welcome message stops it until it is closed";
}

void PrintSummary(long frames, const GameManager* game) {
  std::cout << "glimmerdown ran " << frames << " frames (" << Time::time() << " s of game time)\n"
            << "  active package: " << PackageManager::packages[PackageManager::ACTIVE_PACKAGE] << "\n"
            << "  current level:  " << GameManager::currentLevel << " (" << GameManager::data.size()
            << " description pieces loaded)\n"
            << "  coins:          " << (game ? game->coins : 0) << "\n"
            << "  music / effects: " << GameManager::SOUND_ON << " / " << GameManager::SFX_ON << "\n"
            << "  game time:      " << FrozenLine() << "\n"
            << "  language:       " << FlagsValues::EnglishName(Localization::selectedLanguage) << " ("
            << Localization::selectedLanguage << ", " << FlagsValues::SelectedLanguageToCountryCode(Localization::selectedLanguage)
            << ")\n"
            << "  first run done: " << GameManager::firstRun << "\n";
}

// Once, when the background music is first mixed into a sound output: what the player hears as
// the start of the music (never with the null device).
void NoteMusicHeard(const GameManager* game) {
  static bool noted = false;
  if (noted || !game || !game->backgroundMusic) return;
  if (const auto heard = game->backgroundMusic->FirstHeard()) {
    noted = true;
    Log::Info("music heard ", std::chrono::duration<double, std::milli>(*heard - kProgramStart).count(), " ms after start");
  }
}

// Whether a window would be seen. Without a display SDL still "opens" windows through its
// offscreen or dummy driver, which would leave the game running where nobody can see or close it.
// The video subsystem started to ask is handed back in `video`, so that the window reuses it
// instead of connecting to the display a second time.
bool DisplayAvailable(std::string& why, std::unique_ptr<SdlSubsystems>& video) {
  if (const char* forced = SDL_getenv("SDL_VIDEODRIVER"); forced && *forced) return true;
#ifdef __linux__
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
#endif
  auto started = std::make_unique<SdlSubsystems>(SDL_INIT_VIDEO);
  if (!started->Ok()) {
    why = started->Error();
    return false;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver.empty() || driver == "offscreen" || driver == "dummy") {
    why = "SDL found no display, only its \"" + driver + "\" video driver";
    return false;
  }
  video = std::move(started);
  return true;
}

// The window if one can be opened, else (a machine without a display) the headless runtime.
std::unique_ptr<SdlRuntime> OpenRuntime(RuntimeOptions options) {
  std::string error;
  if (!options.headless) {
    // Held until the window has started its own use of the video subsystem.
    std::unique_ptr<SdlSubsystems> video;
    if (DisplayAvailable(error, video)) {
      if (auto runtime = SdlRuntime::Create(options, &error)) return runtime;
    }
    std::cerr << "glimmerdown: no window can be opened (" << error << "); running headless\n";
    options.headless = true;
  }
  auto runtime = SdlRuntime::Create(options, &error);
  if (!runtime) std::cerr << "glimmerdown: cannot start the headless runtime: " << error << "\n";
  return runtime;
}

// Screenshots are written through a file beside the target and a rename; "" when that can be done
// at `file`, else the reason. Asked before the run, so that a long run is not wasted on a bad path.
std::string ScreenshotProblem(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return "is a folder";
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot be written: " + ec.message();
  std::filesystem::path probe = file;
  probe += ".probe-" + std::to_string(::getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return std::string("cannot be written: ") + std::strerror(errno);
  ::close(fd);
  std::filesystem::remove(probe, ec);
  return "";
}

// The data directory for this copy alone. Without any lock (a read-only directory) the game still
// runs, since its store cannot save there either; a lock held by another copy ends this one.
std::optional<DataDirectoryLock> ClaimDataDirectory(const std::filesystem::path& dataDir, bool& anotherCopy) {
  DataDirectoryLock::Failure failure{};
  std::string reason;
  auto lock = DataDirectoryLock::Acquire(dataDir, &failure, &reason);
  anotherCopy = !lock && failure == DataDirectoryLock::Failure::HeldByAnotherCopy;
  if (anotherCopy) {
    std::cerr << "glimmerdown: " << reason << "; it keeps the player's progress, this copy ends\n";
  } else if (!lock) {
    Log::Warning(reason, "; playing without a claim on the data directory");
  }
  return lock;
}

}  // namespace

std::optional<GameApp> GameApp::Configure(const CommandLineOptions& options, std::string& error) {
  GameApp app;
  app.options_ = options;
  if (options.settingsFile) {
    auto settings = AppSettings::Load(*options.settingsFile, error);
    if (!settings) return std::nullopt;
    app.settings_ = std::move(*settings);
  }
  if (options.dataDir) app.settings_.dataDirectory = *options.dataDir;
  if (options.device) {
    const auto profile = DeviceProfile::Find(*options.device);
    if (!profile) {
      error = "unknown device \"" + *options.device + "\"";
      return std::nullopt;
    }
    app.settings_.device = *profile;
  }
  if (options.script) {
    app.script_ = GameScript::Load(*options.script, error);
    if (!app.script_) return std::nullopt;
    std::string reason;
    if (!app.script_->FitsScreen(app.settings_.device, reason)) {
      error = app.script_->Name() + " " + reason;
      return std::nullopt;
    }
    for (const ScriptCommand& command : app.script_->Commands()) {
      if (command.kind != ScriptCommand::Kind::Screenshot) continue;
      if (const std::string problem = ScreenshotProblem(command.file); !problem.empty()) {
        error = app.script_->Name() + " line " + std::to_string(command.line) + ": screenshot " +
                command.file.string() + " " + problem;
        return std::nullopt;
      }
    }
  }
  if (options.screenshot) {
    if (const std::string problem = ScreenshotProblem(*options.screenshot); !problem.empty()) {
      error = "option --screenshot: " + options.screenshot->string() + " " + problem;
      return std::nullopt;
    }
  }
  return app;
}

int GameApp::PlayFrames(SdlRuntime& runtime, AudioDevice& audio, Scene& scene, GameManager* game, long& frame) {
  const bool headless = runtime.Headless();
  std::optional<ScriptPlayer> player;
  if (script_) player.emplace(*script_);
  std::optional<long> frameLimit = options_.frames;
  if (!frameLimit && headless && !player) frameLimit = kDefaultHeadlessFrames;

  using Clock = std::chrono::steady_clock;
  auto lastFrameStart = Clock::now();
  bool keepingAwake = false;
  int status = kExitOk;
  while (!frameLimit || frame < *frameLimit) {
    // The script starts once the first frame has been drawn, so it can look at it.
    if (player && frame > 0) {
      const ScriptPlayer::Step step = player->Advance(scene, runtime);
      if (step == ScriptPlayer::Step::Failed) {
        std::cerr << "glimmerdown: " << player->Failure() << "\n";
        status = kExitScriptFailed;
        break;
      }
      if (step == ScriptPlayer::Step::Quit) break;
      if (step == ScriptPlayer::Step::Finished) {
        player.reset();
        // Headless, the script is the whole run; in a window the player takes over.
        if (headless && !options_.frames) break;
      }
    }

    const auto frameStart = Clock::now();
    double delta = kFrameSeconds;
    if (!headless && frame > 0) {
      delta = std::clamp(std::chrono::duration<double>(frameStart - lastFrameStart).count(), 0.0,
                         kLongestFrameSeconds);
    }
    lastFrameStart = frameStart;
    // The saves of a frame (a found difference saves its mask and then the settings) share one commit.
    PreferenceStore& store = PreferenceStore::Instance();
    store.BeginFrame();
    runtime.RunFrame(scene, delta);
    store.EndFrame();
    if (audio.Paused() != scene.AppPaused()) audio.SetPaused(scene.AppPaused());
    audio.Update(delta);
    if (player) player->FrameDone(delta);
    ++frame;
    frozenFrames.Note(frame);
    if (frame == 1) {
      Log::Info("first frame drawn ",
                std::chrono::duration<double, std::milli>(Clock::now() - kProgramStart).count(), " ms after start");
      // What the hidden panels show is decoded now, beside the game rather than before it.
      PicturesOnFirstShow::DecodeAhead();
    }
    NoteMusicHeard(game);

    if (!headless && PanelGameUnloader::KeepScreenAwake() != keepingAwake) {
      keepingAwake = PanelGameUnloader::KeepScreenAwake();
      keepingAwake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
    if (runtime.QuitRequested() || (game && game->QuitRequested())) break;
    // Without vsync the window would spin; keep to about 60 frames a second.
    if (!headless) {
      const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
      if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
    }
  }
  if (keepingAwake) SDL_EnableScreenSaver();
  if (player && status == kExitOk && frameLimit && frame >= *frameLimit) {
    Log::Warning("the script was not finished after ", frame, " frames");
  }
  return status;
}

int GameApp::Run() {
  const std::filesystem::path dataDir = DataDirectory::Resolve(settings_.dataDirectory);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    std::cerr << "glimmerdown: cannot create the data directory " << dataDir << ": " << ec.message() << "\n";
    return kExitFailure;
  }
  // A link for a game that already runs on this data goes to it; this start ends there.
  if (options_.open && DeepLinkSocket::HandOver(dataDir, *options_.open)) {
    std::cout << "glimmerdown: the link was handed to the game already running\n";
    return kExitOk;
  }
  // Held until the last save below: a second copy would overwrite this one's progress.
  bool anotherCopy = false;
  const std::optional<DataDirectoryLock> dataLock = ClaimDataDirectory(dataDir, anotherCopy);
  if (anotherCopy) return kExitAlreadyRunning;
  // On the worker pool while the store, the services and the screen open.
  DecodeStartPicturesAhead();
  AppPaths::SetPersistentDataPath(dataDir);
  PreferenceStore::Install(PreferenceStore::Open(dataDir));
  ServiceClients services(settings_, dataDir);
  // The profile camera, from the `camera` setting (already checked when it was read).
  GStreamerCameraPlatform camera(ParseCameraSource(settings_.camera).value_or(CameraSource::Auto));
  CameraPlatform::SetCurrent(&camera);
  struct ForgetCamera {
    ~ForgetCamera() { CameraPlatform::SetCurrent(nullptr); }
  } forgetCamera;
  if (options_.language) {
    if (auto language = DeviceLanguage::Parse(*options_.language)) DeviceLanguage::Override(*language);
  }
  Log::Info("data directory ", dataDir.string(), ", resources ", PackagedResources::Instance().Root().string(),
            ", device ", settings_.device.name, " ", settings_.device.width, " x ", settings_.device.height);

  RuntimeOptions runtimeOptions;
  runtimeOptions.profile = settings_.device;
  runtimeOptions.headless = options_.headless;
  runtimeOptions.dataDirectory = dataDir;
  // The scene reads the screen when it is built, so the runtime (which applies the profile) comes first.
  std::unique_ptr<SdlRuntime> runtime = OpenRuntime(runtimeOptions);
  if (!runtime) return kExitFailure;
  const bool headless = runtime->Headless();
  std::unique_ptr<AudioDevice> audio = AudioDevice::OpenDefault(headless);
  Log::Info("audio: ", audio->Description());

  auto scene = std::make_unique<Scene>();
  // The start screen's scaled copies are made on the worker pool while the other panels are built.
  const GameSceneControllers controllers = BuildGameScene(*scene, [&] { runtime->renderer().SurveyAhead(*scene); });
  GameManager* game = controllers.gameManager;
  if (controllers.packageManager) controllers.packageManager->packageServerBaseAddress = settings_.packageServerBaseAddress;
  services.Configure(controllers);
  scene->Start();
  services.ListenForLinks();
  if (options_.open) services.OpenLink(*options_.open);

  long frame = 0;
  int exitStatus = PlayFrames(*runtime, *audio, *scene, game, frame);

  if (options_.screenshot) {
    if (const auto folder = options_.screenshot->parent_path(); !folder.empty()) {
      std::filesystem::create_directories(folder, ec);
    }
    if (runtime->renderer().SaveScreenshot(*options_.screenshot)) {
      Log::Info("screenshot written to ", options_.screenshot->string());
    } else {
      std::cerr << "glimmerdown: cannot write the screenshot " << options_.screenshot->string() << "\n";
      if (exitStatus == kExitOk) exitStatus = kExitFailure;
    }
  }
  if (headless) PrintSummary(frame, game);
  if (!PreferenceStore::Instance().Save() && exitStatus == kExitOk) exitStatus = kExitFailure;

  // Jobs still on the pool (the start screen's labels drawn ahead, pictures decoded ahead) use
  // libraries whose shared state the program's end tears down: they finish first.
  WorkerPool::Shared().WaitIdle();
  // Sound stops before the sources go, the scene before the renderer that drew it.
  audio.reset();
  scene.reset();
  runtime.reset();
  return exitStatus;
}

}  // namespace glimmer
