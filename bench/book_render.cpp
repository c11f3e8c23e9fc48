// Frame cost of the 3D book on the software renderer at 1080 x 2340 (the notched phone), as the
// book panel places it over a full-screen backdrop: two leaves in mid-turn, the resting open
// book (an unchanged frame, and a frame redrawn because something else moved), and the open book
// drawn anew (what a frame costs when a page picture changes).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "book/page.h"
#include "book/volumina.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/device_profile.h"
#include "platform/device/input.h"
#include "platform/device/screen.h"
#include "platform/sdl/model_view_textures.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hinge_bend.h"
#include "platform/ui/image.h"
#include "platform/ui/model_view.h"
#include "platform/ui/sprite.h"
#include "scene/book_model.h"
#include "scene/scene_kit.h"

namespace glimmer {
namespace {

// Sets up a headless runtime with the book open over a backdrop, so that the benchmarks below can
// time Renderer::Render in different situations. Build has to succeed before any other member is
// used, because it fills the runtime, scene and model and runs a few frames to let the book
// settle. The timed loops call Render directly instead of RunFrame, so between two frames only
// what the loop itself changes is different. Report reads the renderer's figures for the book's
// view once the loop is over.
struct BookScreen {
  // Members are destroyed in reverse order, so the scene goes while the runtime is still alive.
  std::unique_ptr<SdlRuntime> runtime;
  std::unique_ptr<Scene> scene;
  BookModel model;

  bool Build() {
    Log::SetThreshold(LogLevel::Warning);
    // Time and Input are shared by the whole process; without the resets a benchmark would start
    // from what the one before it left.
    Time::Reset();
    Input::Reset();
    Volumina::FirstOpenFlag() = true;
    RuntimeOptions options;
    options.profile = *DeviceProfile::Find("notch");
    options.headless = true;
    // Waiting for the display's refresh would hide the real cost of a frame.
    options.vsync = false;
    std::string error;
    runtime = SdlRuntime::Create(options, &error);
    if (!runtime) return false;
    scene = std::make_unique<Scene>();
    SceneObject& canvas = scene->CreateObject("Canvas");
    canvas.AddComponent<Canvas>().FitToScreen(Screen::width(), Screen::height());
    SceneObject& panel = canvas.CreateChild("panelSettings");
    panel.Transform().Stretch();
    kit::Backdrop(panel, "background", "Sprites/UI/menuBackground");
    SceneObject& placement = kit::Node(panel, "bookPlacement", {0, -20}, {480, 320});
    auto& resources = PackagedResources::Instance();
    std::vector<PageData> pages;
    const char* pictures[] = {"Sprites/Book/achiLeft", "Sprites/Book/achiRight", "Sprites/Book/chapterPage",
                              "Sprites/Book/dravensChapter"};
    // The 14 pages cycle through four pictures, so page index 5 gets pictures[1]; each page still
    // has a Material of its own.
    for (int p = 0; p < 14; ++p) {
      auto material = std::make_shared<Material>();
      material->mainTexture = resources.LoadPicture(pictures[p % 4]);
      pages.push_back({material});
    }
    model = BuildBookModel(*scene, placement, pages);
    scene->Start();
    model.book->SetState(StateEnum::OpenMiddle, 0, nullptr);
    model.book->SetPageNumber(3);
    Frames(3);
    // Report dereferences the camera object and its ModelView without checking them, so a book
    // lacking either counts as a failed build.
    return model.cameraObject && model.cameraObject->GetComponent<ModelView>();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime->RunFrame(*scene, 1.0 / 60);
  }
  std::vector<Page*> LeavesInTheAir() const {
    std::vector<Page*> leaves;
    for (Page* leaf : model.book->pages) {
      // Entries can be null, and a leaf that is not turning is inactive, so both are passed over.
      if (leaf && leaf->Object().ActiveSelf()) leaves.push_back(leaf);
    }
    return leaves;
  }
  void Report(benchmark::State& state) {
    Renderer& renderer = runtime->renderer();
    const auto* view = model.cameraObject->GetComponent<ModelView>();
    // Without model views, or without a frame for this view, the pixel counters are left out and
    // only the backend's name is reported.
    if (const ModelFrame* frame = renderer.ModelViews() ? renderer.ModelViews()->FrameOf(*view) : nullptr) {
      state.counters["viewPixels"] = frame->Raster().Width() * frame->Raster().Height();
      state.counters["drawnPixels"] = static_cast<double>(frame->LastStats().pixels);
      state.counters["moving"] = frame->LastStats().moving;
    }
    state.SetLabel(renderer.BackendName());
  }
};

void BM_BookTwoLeavesMidTurn(benchmark::State& state) {
  BookScreen screen;
  if (!screen.Build()) {
    state.SkipWithError("no book");
    return;
  }
  // Going from page 3 to page 7 passes four pages, which is two leaves.
  screen.model.book->TurnToPage(7, PageTurnTimeTypeEnum::TimePerPage, 0.5f, 1, nullptr, nullptr, nullptr);
  // Waits at most 60 frames, one second of game time, for the second leaf to rise, then gives it 8
  // more frames to lift.
  for (int i = 0; i < 60 && screen.LeavesInTheAir().size() < 2; ++i) screen.Frames(1);
  screen.Frames(8);
  std::vector<HingeBend*> bends;
  for (Page* leaf : screen.LeavesInTheAir()) bends.push_back(leaf->Object().GetComponentInChildren<HingeBend>());
  // The loop below indexes both bends, so exactly two leaves must still be in the air here.
  if (bends.size() != 2) {
    state.SkipWithError("two leaves did not rise");
    return;
  }
  Renderer& renderer = screen.runtime->renderer();
  // Every frame the two leaves stand somewhere else, as they do while they turn.
  int step = 0;
  for (auto _ : state) {
    ++step;
    // The first leaf stays within 60 to 99 degrees and the second within 120 to 149, so they never
    // cross. Both angles change on every step, wraps included, and the pair repeats only after 120
    // frames.
    bends[0]->angle = 60.0f + static_cast<float>(step % 40);
    bends[0]->curl = -30;
    bends[1]->angle = 120.0f + static_cast<float>(step % 30);
    bends[1]->curl = -20;
    renderer.Render(*screen.scene);
  }
  screen.Report(state);
}
BENCHMARK(BM_BookTwoLeavesMidTurn)->Unit(benchmark::kMillisecond);

void BM_BookRestingOpen(benchmark::State& state) {
  BookScreen screen;
  if (!screen.Build()) {
    state.SkipWithError("no book");
    return;
  }
  Renderer& renderer = screen.runtime->renderer();
  // Nothing changes between the calls, so this is the price of a frame in which the renderer finds
  // everything as it was.
  for (auto _ : state) renderer.Render(*screen.scene);
  screen.Report(state);
}
BENCHMARK(BM_BookRestingOpen)->Unit(benchmark::kMillisecond);

// The book rests while something else on the screen moves, so the frame is drawn again with the
// book's kept picture.
void BM_BookRestingOpenScreenRedrawn(benchmark::State& state) {
  BookScreen screen;
  if (!screen.Build()) {
    state.SkipWithError("no book");
    return;
  }
  // The spark hangs on the canvas beside the panel, so moving it touches none of the book's
  // objects.
  SceneObject& spark = screen.scene->Find("Canvas")->CreateChild("spark");
  spark.Transform().sizeDelta = {24, 24};
  spark.AddComponent<Image>().color = Color::FromBytes(255, 240, 160);
  Renderer& renderer = screen.runtime->renderer();
  int step = 0;
  for (auto _ : state) {
    // x runs from -100 to 99 and then jumps back, so no two frames in a row have the spark in the
    // same place.
    spark.Transform().localPosition = {static_cast<float>(step++ % 200) - 100, 400, 0};
    renderer.Render(*screen.scene);
  }
  screen.Report(state);
}
BENCHMARK(BM_BookRestingOpenScreenRedrawn)->Unit(benchmark::kMillisecond);

void BM_BookOpenDrawnAnew(benchmark::State& state) {
  BookScreen screen;
  if (!screen.Build()) {
    state.SkipWithError("no book");
    return;
  }
  Renderer& renderer = screen.runtime->renderer();
  // The material is fetched once; in the loop Apply reports its picture as changed although no
  // pixel is written.
  const auto right = screen.model.book->GetPageData(4).material;
  for (auto _ : state) {
    right->mainTexture->Apply();  // a page picture changed: the whole book is drawn again
    renderer.Render(*screen.scene);
  }
  screen.Report(state);
}
BENCHMARK(BM_BookOpenDrawnAnew)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmer
