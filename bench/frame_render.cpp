// Frame cost of a busy menu screen (about 60 images, 20 labels and a level picture on a
// 1080 x 2340 screen) on the software and the accelerated renderer, and the memory of a long run
// of unchanged frames.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/worker_pool.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/input.h"
#include "platform/device/screen.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/sdl/text_label_rasterizer.h"
#include "platform/text/font_library.h"
#include "platform/text/text_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/text_label.h"

namespace glimmer {
namespace {

// The second number in statm is the resident set, counted in pages, so it is multiplied by the
// page size to give bytes. If the file can't be read, both numbers stay 0 and so does the result.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Red rises from left to right, green from top to bottom, and blue repeats every 256 steps along
// the diagonal. Red and green stay below 255: at width 512 the last column gives 511 * 255 / 512 =
// 254. The same arguments give the same pixels, so runs can be compared.
std::shared_ptr<Picture> Gradient(int width, int height, PixelFormat format, std::uint8_t alpha) {
  auto picture = std::make_shared<Picture>(width, height, format);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture->SetPixel(x, y, {static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height),
                               static_cast<std::uint8_t>((x + y) % 256), alpha});
    }
  }
  // Apply comes once, after the last pixel is set and before the picture is handed to a sprite or
  // element.
  picture->Apply();
  return picture;
}

// Fonts for the labels: a table of our own on a font every build machine has.
TextRenderer& BenchText() {
  // The three statics are built on the first call, in this order, because each needs the one
  // before: the folder and its table must exist before FontLibrary gets the path, and the library
  // before the renderer. They live until the program ends, so the reference returned stays good
  // for every runtime made in between.
  static const std::filesystem::path root = [] {
    const auto path = std::filesystem::temp_directory_path() / "glimmer_bench_fonts";
    std::filesystem::create_directories(path / "Fonts");
    // The stream is a temporary that closes at the end of this statement, so the table is fully
    // written before the path is returned.
    std::ofstream(path / "Fonts" / "fonts.json")
        << R"({"faces": {"sans": {"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "index": 0}},)"
        << R"( "fields": {"mPlus1p": ["sans"]}})";
    return path;
  }();
  static FontLibrary fonts(root);
  static TextRenderer text(fonts);
  return text;
}

// The busy menu: a background, a level picture, a grid of thumbnails with stars and numbers, a
// top bar with buttons and coin counter, a progress bar, and a row of flags.
struct BusyMenu {
  // The scene and the pictures are member initialisers, so they exist before the constructor body,
  // which builds its objects from them. The sprites made by AtlasSprite all point at the one
  // atlas.
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  std::shared_ptr<Picture> atlas = Gradient(512, 512, PixelFormat::RGBA32, 200);
  std::shared_ptr<Picture> thumbnail = Gradient(182, 148, PixelFormat::RGB24, 255);
  std::shared_ptr<Picture> levelPicture = Gradient(480, 800, PixelFormat::RGB24, 255);
  std::shared_ptr<Picture> background = Gradient(480, 1039, PixelFormat::RGB24, 255);
  // Both counts are raised by AddImage and AddLabel and reported as counters. The constructor ends
  // with 56 images (1 background, 8 * 5 for the thumbnails, 6 buttons, 2 bars, 7 flags) and 19
  // labels; the level picture is a PictureElement and is not counted.
  int images = 0;
  int labels = 0;

  // Reads the screen size, so each benchmark makes its runtime first and the menu after it.
  BusyMenu() {
    SceneObject& root = scene->CreateObject("Canvas");
    root.AddComponent<Canvas>().FitToScreen(Screen::width(), Screen::height());
    SceneObject& safe = root.CreateChild("SafeArea");
    safe.Transform().Stretch();

    Image& back = AddImage(safe, "background", {0, 0}, {480, 1039});
    back.sprite = Sprite::FromPicture(background);

    SceneObject& pictureObject = safe.CreateChild("startImage");
    pictureObject.Transform().localPosition = {0, 150, 0};
    pictureObject.Transform().sizeDelta = {420, 350};
    pictureObject.AddComponent<PictureElement>().texture = levelPicture;

    for (int i = 0; i < 8; ++i) {
      // Four to a row. The integer division i / 4 picks the row: i = 5 gives column 1 and row 1,
      // so x = -55 and y = -300.
      const float x = -165 + (i % 4) * 110.0f, y = -150 - (i / 4) * 150.0f;
      Image& frame = AddImage(safe, "thumb" + std::to_string(i), {x, y}, {100, 90});
      frame.sprite = AtlasSprite(i);
      // The frame and its button are on the same object, and the reference to the frame is used
      // again after the button and children are added, so it must stay valid while they are.
      Button& button = frame.Object().AddComponent<Button>();
      button.targetGraphic = &frame;
      Image& thumb = AddImage(frame.Object(), "picture", {0, 5}, {90, 70});
      thumb.sprite = Sprite::FromPicture(thumbnail);
      for (int star = 0; star < 3; ++star) {
        Image& s = AddImage(frame.Object(), "star", {-25 + star * 25.0f, -40}, {20, 20});
        s.sprite = AtlasSprite(10 + star);
        // The stars are turned by 0, 15 and 30 degrees, so the frame holds both upright and
        // rotated pictures.
        s.Object().Transform().localEulerAngles = {0, 0, 15.0f * star};
      }
      AddLabel(frame.Object(), std::to_string(i + 1), {0, 30}, {60, 24}, 18);
    }
    for (int i = 0; i < 6; ++i) {
      Image& icon = AddImage(safe, "topButton" + std::to_string(i), {-200 + i * 80.0f, 470}, {64, 64});
      icon.sprite = AtlasSprite(20 + i);
      icon.Object().AddComponent<Button>().targetGraphic = &icon;
      AddLabel(icon.Object(), "Menu", {0, -40}, {80, 20}, 14);
    }
    Image& barBack = AddImage(safe, "barBack", {0, 380}, {400, 24});
    barBack.sprite = AtlasSprite(30);
    Image& bar = AddImage(safe, "bar", {0, 380}, {400, 24});
    bar.sprite = AtlasSprite(31);
    bar.filled = true;
    bar.fillAmount = 0.6f;
    AddLabel(safe, "Downloading 60%", {0, 410}, {300, 30}, 20);
    for (int i = 0; i < 7; ++i) {
      Image& flag = AddImage(safe, "flag" + std::to_string(i), {-180 + i * 60.0f, -470}, {50, 34});
      flag.sprite = AtlasSprite(40 + i);
    }
    AddLabel(safe, "Choose a level", {0, 330}, {400, 40}, 30);
    AddLabel(safe, "Coins: 50", {150, 430}, {150, 30}, 20);
    AddLabel(safe, "Package 1", {-150, 430}, {150, 30}, 20);
    AddLabel(safe, "Tap two fingers to zoom", {0, -420}, {420, 30}, 18);
  }

  // Cuts the 512 x 512 atlas into 8 x 8 cells of 64 pixels, counted row by row. Index 20 is column
  // 4, row 2, so its region starts at (256, 128). The index must stay within 0 to 63; a larger one
  // would lie below the picture.
  std::shared_ptr<Sprite> AtlasSprite(int index) {
    auto sprite = std::make_shared<Sprite>();
    sprite->picture = atlas;
    sprite->region = {static_cast<float>((index % 8) * 64), static_cast<float>((index / 8) * 64), 64, 64};
    return sprite;
  }
  Image& AddImage(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    SceneObject& object = parent.CreateChild(name);
    object.Transform().localPosition = {position.x, position.y, 0};
    object.Transform().sizeDelta = size;
    ++images;
    return object.AddComponent<Image>();
  }
  void AddLabel(SceneObject& parent, const std::string& text, Vector2 position, Vector2 size, int fontSize) {
    SceneObject& object = parent.CreateChild("label");
    object.Transform().localPosition = {position.x, position.y, 0};
    object.Transform().sizeDelta = size;
    auto& label = object.AddComponent<TextLabel>();
    label.text = text;
    label.fontSize = fontSize;
    ++labels;
  }
};

// Log, Time and Input are shared by the whole process, so they are set afresh here for each
// benchmark. Returns null when no runtime can be made, and the callers then skip. The profile name
// must be a known one, as the result of Find is dereferenced at once.
std::unique_ptr<SdlRuntime> MakeRuntime(bool headless) {
  Log::SetThreshold(LogLevel::Warning);
  Time::Reset();
  Input::Reset();
  RuntimeOptions options;
  options.profile = *DeviceProfile::Find("notch");
  options.headless = headless;
  // Without vsync a frame doesn't wait for the display, so the time measured is that of the work.
  options.vsync = false;
  std::string error;
  auto runtime = SdlRuntime::Create(options, &error);
  if (!runtime) return nullptr;
  runtime->renderer().SetLabelRasterizer(std::make_shared<TextLabelRasterizer>(BenchText()));
  return runtime;
}

// `redraw`: every frame drawn in full, as when something on the screen moves; otherwise the
// screen stands still and frames after the first are not drawn again.
void RenderFrames(benchmark::State& state, SdlRuntime& runtime, bool redraw = true) {
  BusyMenu menu;
  Renderer& renderer = runtime.renderer();
  // Warm: textures uploaded, scaled copies made, labels drawn once.
  for (int i = 0; i < 3; ++i) {
    // The warm frames are invalidated even when redraw is false, so both kinds of run start from a
    // screen drawn in full. Waiting for the pool each time lets work started by one frame finish
    // before the next, and keeps it out of the timed loop.
    renderer.Invalidate();
    renderer.Render(*menu.scene);
    renderer.Present();
    WorkerPool::Shared().WaitIdle();
  }
  for (auto _ : state) {
    if (redraw) renderer.Invalidate();
    renderer.Render(*menu.scene);
    renderer.Present();
  }
  const Picture frame = renderer.Capture();  // the frame was really drawn
  if (const char* path = std::getenv("GLIMMER_BENCH_SCREENSHOT"); path && *path) frame.SavePngFile(path);
  state.counters["images"] = menu.images;
  state.counters["labels"] = menu.labels;
  // These are the draw calls of the last frame only, not a sum or mean over the run.
  state.counters["drawCalls"] = renderer.LastFrameStats().drawCalls;
  // (540, 1170) is the middle of a 1080 x 2340 target; a profile of another size needs another
  // point here.
  state.counters["centrePixelR"] = frame.GetPixel(540, 1170).r;
  state.SetLabel(renderer.BackendName());
}

void BM_BusyMenuFrameSoftware(benchmark::State& state) {
  auto runtime = MakeRuntime(true);
  if (!runtime) {
    state.SkipWithError("no software renderer");
    return;
  }
  RenderFrames(state, *runtime);
}
BENCHMARK(BM_BusyMenuFrameSoftware)->Unit(benchmark::kMillisecond);

void BM_UnchangedMenuFrameSoftware(benchmark::State& state) {
  auto runtime = MakeRuntime(true);
  if (!runtime) {
    state.SkipWithError("no software renderer");
    return;
  }
  RenderFrames(state, *runtime, false);
}
BENCHMARK(BM_UnchangedMenuFrameSoftware)->Unit(benchmark::kMicrosecond);

// Sparks over the busy menu: 40 small pictures, a third of them moving each frame, under a
// translucent shade, so that each frame is drawn again in many small pieces (the partial redraw).
void BM_ScatteredSparksFrameSoftware(benchmark::State& state) {
  auto runtime = MakeRuntime(true);
  if (!runtime) {
    state.SkipWithError("no software renderer");
    return;
  }
  BusyMenu menu;
  // The path must match the names given in the BusyMenu constructor.
  SceneObject& safe = *menu.scene->Find("Canvas/SafeArea");
  std::vector<Image*> sparks;
  for (int i = 0; i < 40; ++i) {
    // The multipliers scatter the sparks without a random source, so every run has the same
    // layout. For i = 5, 485 % 400 = 85 gives x = -115 and 1055 % 900 = 155 gives y = -295.
    Image& spark = menu.AddImage(safe, "spark" + std::to_string(i), {-200 + (i * 97) % 400 * 1.0f, -450 + (i * 211) % 900 * 1.0f},
                                 {8.0f + i % 5 * 6, 8.0f + i % 7 * 4});
    spark.sprite = menu.AtlasSprite(50 + i % 8);
    sparks.push_back(&spark);
  }
  // Added after the sparks so that it lies over them; a moved spark then needs the shade blended
  // again too.
  Image& shade = menu.AddImage(safe, "shade", {0, 0}, {480, 1039});
  shade.color = Color{0, 0, 0.1f, 0.4f};
  Renderer& renderer = runtime->renderer();
  // Unlike RenderFrames, neither these frames nor the timed ones call Invalidate or Present: the
  // renderer has to find by itself what moved.
  for (int i = 0; i < 3; ++i) {
    renderer.Render(*menu.scene);
    WorkerPool::Shared().WaitIdle();
  }
  long frame = 0, rects = 0, calls = 0;
  for (auto _ : state) {
    // Frame n moves the sparks n % 3, n % 3 + 3 and so on, 13 or 14 of the 40, and three frames
    // make a round. In x a spark goes 9 out and 9 back over two rounds, in y 7 twice up and twice
    // down over four. After 12 frames all are back where they began, so the load doesn't drift in
    // a long run.
    for (std::size_t i = static_cast<std::size_t>(frame % 3); i < sparks.size(); i += 3) {
      Vector3& at = sparks[i]->Object().Transform().localPosition;
      at.x += (frame / 3) % 2 ? 9 : -9;
      at.y += (frame / 3) % 4 < 2 ? 7 : -7;
    }
    ++frame;
    renderer.Render(*menu.scene);
    rects += renderer.LastFrameStats().damageRects;
    calls += renderer.LastFrameStats().drawCalls;
  }
  // Means per frame; the maximum with 1 keeps the division valid if no frame was run.
  state.counters["damageRects"] = static_cast<double>(rects) / static_cast<double>(std::max(1L, frame));
  state.counters["drawCalls"] = static_cast<double>(calls) / static_cast<double>(std::max(1L, frame));
}
BENCHMARK(BM_ScatteredSparksFrameSoftware)->Unit(benchmark::kMillisecond);

void BM_BusyMenuFrameAccelerated(benchmark::State& state) {
  auto runtime = MakeRuntime(false);
  // A runtime may come up without an accelerated renderer; skipping then keeps software times from
  // being reported under this name.
  if (!runtime || !runtime->renderer().Accelerated()) {
    state.SkipWithError("no accelerated renderer here");
    return;
  }
  RenderFrames(state, *runtime);
}
// Only where a display exists (run under xvfb-run to include it).
const bool kAcceleratedRegistered = [] {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) {
    // Registered while the program's globals are initialised, before main runs the benchmarks.
    // Only this side effect matters; the value of the constant is the same either way.
    benchmark::RegisterBenchmark("BM_BusyMenuFrameAccelerated", BM_BusyMenuFrameAccelerated)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

// 10 000 whole runtime frames (input, UI routing, the scene's frame, drawing) of a screen that
// does not change: the resident memory must not grow.
void BM_UnchangedScreenMemory(benchmark::State& state) {
  auto runtime = MakeRuntime(true);
  if (!runtime) {
    state.SkipWithError("no software renderer");
    return;
  }
  BusyMenu menu;
  // The first frames fill the caches, so the readings below start from a settled state and their
  // growth is not that of the warm-up.
  for (int i = 0; i < 100; ++i) runtime->RunFrame(*menu.scene, 1.0 / 60);
  const long before = ResidentBytes();
  const long picturesBefore = Picture::LiveCount();
  const auto uploadsBefore = runtime->renderer().Textures().UploadCount();
  for (auto _ : state) {
    // The step is fixed, so the scene's time moves on by about 167 seconds however long the frames
    // really take.
    for (int i = 0; i < 10000; ++i) runtime->RunFrame(*menu.scene, 1.0 / 60);
  }
  // Read before the counters are filled, so that their own allocations don't count as growth.
  const long after = ResidentBytes();
  state.counters["rssBeforeMiB"] = before / 1048576.0;
  state.counters["rssAfterMiB"] = after / 1048576.0;
  state.counters["rssGrowthKiB"] = (after - before) / 1024.0;
  state.counters["livePicturesGrowth"] = static_cast<double>(Picture::LiveCount() - picturesBefore);
  // Uploads and live pictures are differences from the readings after the warm-up; the cache sizes
  // are totals at the end.
  state.counters["textureUploads"] = static_cast<double>(runtime->renderer().Textures().UploadCount() - uploadsBefore);
  state.counters["cachedTextures"] = static_cast<double>(runtime->renderer().Textures().Size());
  // The renderer may have no cache of scaled copies; its two counters are then left out.
  if (const ScaledTextureCache* copies = runtime->renderer().ScaledTextures()) {
    state.counters["scaledCopies"] = static_cast<double>(copies->Size());
    state.counters["scaledCopyMiB"] = copies->Bytes() / 1048576.0;
  }
}
// A single iteration keeps the run at exactly 10 000 frames, so the growth figures of two runs can
// be compared.
BENCHMARK(BM_UnchangedScreenMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace glimmer
