#pragma once

namespace glimmer {

// SDL's own big allocations (the software renderer's surfaces and textures, a frame's target)
// taken from BigBlockPool, like the pictures they are copied from, so that a level change reuses
// the blocks the last one freed instead of growing and fragmenting the C heap.
class SdlBigBlocks {
 public:
  // Once per process, before the renderer is made; later calls do nothing. What SDL allocated
  // before stays with the C allocator and is freed there.
  static void Install();
};

}  // namespace glimmer
