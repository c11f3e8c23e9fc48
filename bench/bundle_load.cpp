// Opening a downloaded package's picture bundle (the whole archive is validated on open) and
// decoding level 1's picture from it, as package activation and the first level set-up do.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/assets/bundle_load_request.h"
#include "platform/assets/content_bundle.h"

namespace {

// Times the way from a bundle file to a decoded picture in separate stages: opening alone, opening
// plus decoding, decoding from a bundle kept open, and opening in the background. Set side by
// side, the first three show how much of a first load is the archive and how much the picture. All
// of them read the same file under the server directory set at build time, and a bundle that fails
// to open skips the benchmark with its error.
const std::filesystem::path kPictureBundle =
    std::filesystem::path(GLIMMER_DEFAULT_SERVER_DIR) / "asset_bundles/android/qx_bexons/qx_bexons";

void OpenPictureBundle(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    auto bundle = glimmer::ContentBundle::Open(kPictureBundle, &error);
    if (!bundle) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(bundle.get());
  }
  // Opening reads through the whole archive, so the full file size counts for each iteration.
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(kPictureBundle)));
}
BENCHMARK(OpenPictureBundle)->Unit(benchmark::kMillisecond);

void OpenAndDecodeLevel1(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    auto bundle = glimmer::ContentBundle::Open(kPictureBundle, &error);
    if (!bundle) {
      state.SkipWithError(error.c_str());
      return;
    }
    // The bundle is new in each iteration, so no picture decoded earlier can be handed back.
    auto picture = bundle->LoadPicture("1");
    if (!picture) {
      state.SkipWithError("level 1's picture does not load");
      return;
    }
    benchmark::DoNotOptimize(picture->Data());
  }
}
BENCHMARK(OpenAndDecodeLevel1)->Unit(benchmark::kMillisecond);

void DecodeLevel1FromOpenBundle(benchmark::State& state) {
  std::string error;
  auto bundle = glimmer::ContentBundle::Open(kPictureBundle, &error);
  if (!bundle) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    auto picture = bundle->LoadPicture("1");
    benchmark::DoNotOptimize(picture->Data());
    // The picture has to be released first; while it is held it is still in use and would survive
    // the unload.
    picture.reset();
    bundle->UnloadUnusedAssets();  // so the next round decodes again
  }
}
BENCHMARK(DecodeLevel1FromOpenBundle)->Unit(benchmark::kMillisecond);

// The main thread mostly sleeps here, so the wall time is the figure to read; polling can add
// about 100 microseconds to it.
void OpenAsyncUntilDone(benchmark::State& state) {
  for (auto _ : state) {
    auto request = glimmer::ContentBundle::OpenAsync(kPictureBundle);
    while (!request->IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    auto bundle = request->TakeResult();
    if (!bundle) {
      state.SkipWithError(request->Error().c_str());
      return;
    }
  }
}
BENCHMARK(OpenAsyncUntilDone)->Unit(benchmark::kMillisecond);

}  // namespace
