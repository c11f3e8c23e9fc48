// Label drawing: a cached label (the per-frame cost of an unchanged label) against drawing it
// afresh, plus best fit and the right-to-left shaper on their own.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/text/right_to_left_shaper.h"
#include "platform/text/text_renderer.h"

namespace glimmer {
namespace {

// The game's font table when the build has installed it, else the test fixture's table of
// system fonts.
std::filesystem::path FontRoot() {
  const std::filesystem::path resources(GLIMMER_DEFAULT_RESOURCE_DIR);
  if (std::filesystem::exists(resources / "Fonts" / "fonts.json")) return resources;
  // Two parent_path calls climb from bench/text_render.cpp to the project root. The path is the
  // one given to the compiler, so if that was relative the fallback depends on the working
  // directory.
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "text" / "fixture";
}

// Built on the first call and then shared by every benchmark here, so what the library has already
// loaded carries over from one benchmark to the next.
FontLibrary& Fonts() {
  static FontLibrary library(FontRoot());
  return library;
}

// The common request: each label benchmark changes only what it measures, so their times can be
// compared.
TextRequest Label() {
  TextRequest request;
  request.text = "Find the five differences between the two pictures!";
  request.font = "mPlus1p";
  request.pixelSize = 28;
  request.boxWidth = 300;
  request.boxHeight = 90;
  request.horizontal = HorizontalAlignment::Center;
  request.vertical = VerticalAlignment::Middle;
  return request;
}

void BM_RenderLabelCached(benchmark::State& state) {
  TextRenderer renderer(Fonts());
  const TextRequest request = Label();
  // Rendered once before timing starts, so the timed calls repeat a request the cache has already
  // seen.
  renderer.Render(request);
  for (auto _ : state) benchmark::DoNotOptimize(renderer.Render(request));
  state.counters["cacheHits"] = static_cast<double>(renderer.Cache().Hits());
  state.counters["cacheMisses"] = static_cast<double>(renderer.Cache().Misses());
}
BENCHMARK(BM_RenderLabelCached);

void BM_RenderLabelUncached(benchmark::State& state) {
  // Limits of zero leave the cache no room, so each iteration draws the label again; the cacheHits
  // counter lets the reader check that.
  TextRenderer renderer(Fonts(), /*cacheEntries=*/0, /*cacheBytes=*/0);
  const TextRequest request = Label();
  for (auto _ : state) benchmark::DoNotOptimize(renderer.Render(request));
  state.counters["cacheHits"] = static_cast<double>(renderer.Cache().Hits());
}
BENCHMARK(BM_RenderLabelUncached)->Unit(benchmark::kMicrosecond);

void BM_RenderLabelBestFitUncached(benchmark::State& state) {
  TextRenderer renderer(Fonts(), 0, 0);
  TextRequest request = Label();
  // Far too large for this text in a 300 x 90 box, so best fit has to look for a smaller size.
  request.pixelSize = 60;
  request.bestFit = true;
  for (auto _ : state) benchmark::DoNotOptimize(renderer.Render(request));
}
BENCHMARK(BM_RenderLabelBestFitUncached)->Unit(benchmark::kMicrosecond);

void BM_RenderRightToLeftLabelUncached(benchmark::State& state) {
  TextRenderer renderer(Fonts(), 0, 0);
  TextRequest request = Label();
  // Shaped once outside the loop, so only the drawing is timed; BM_ShapeRightToLeft times the
  // shaping.
  request.text = RightToLeftShaper::Shape("ابحث عن الاختلافات الخمسة بين الصورتين");
  request.font = "notoNastaliqUrdu";
  request.rightToLeftVisual = true;
  request.horizontal = HorizontalAlignment::Right;
  for (auto _ : state) benchmark::DoNotOptimize(renderer.Render(request));
}
BENCHMARK(BM_RenderRightToLeftLabelUncached)->Unit(benchmark::kMicrosecond);

void BM_ShapeRightToLeft(benchmark::State& state) {
  // Mixes letters, punctuation, an Arabic-Indic digit and a line break, so the shaper gets more
  // than plain words.
  const std::string text = "هل تريد تنزيل هذه الحزمة؟ ٣ مستويات\nاضغط على نعم";
  for (auto _ : state) benchmark::DoNotOptimize(RightToLeftShaper::Shape(text));
}
BENCHMARK(BM_ShapeRightToLeft);

}  // namespace
}  // namespace glimmer
