#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/worker_pool.h"
#include "platform/graphics/picture.h"
#include "platform/sdl/scaled_texture_cache.h"
#include "runtime/busy_workers.h"

namespace glimmer {
namespace {

// Levels can change faster than the workers scale: copies given up while their scaling waits in
// the queue must not keep their snapshot of the picture until the job comes up.
TEST(ScaledCopyQueueTest, ACopyGivenUpBeforeItsScalingStartsLetsGoOfItsSnapshotAtOnce) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  {
    ScaledTextureCache copies(renderer);
    // Both workers busy until the copy is given up.
    testing::BusyWorkers busy;

    const long before = Picture::LiveCount();
    auto picture = std::make_shared<Picture>(300, 200);
    const int region[4] = {0, 0, 300, 200};
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_EQ(copies.Get(picture, region, 600, 400).texture, nullptr) << "the scaling waits in the queue";
      copies.EndFrame();
    }
    EXPECT_EQ(Picture::LiveCount(), before + 2) << "the picture and the snapshot its scaling works from";
    picture.reset();
    copies.EndFrame();
    EXPECT_EQ(Picture::LiveCount(), before) << "the dead picture's copy is given up, snapshot and all";
    busy.Release();
    WorkerPool::Shared().WaitIdle();
    EXPECT_EQ(copies.Size(), 0u);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace glimmer
