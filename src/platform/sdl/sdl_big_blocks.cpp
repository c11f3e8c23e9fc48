#include "platform/sdl/sdl_big_blocks.h"

#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/core/big_block_pool.h"

namespace glimmer {

namespace {

// The sizes of the pool's blocks that SDL holds: SDL_free is told only the pointer.
std::mutex& BlocksMutex() {
  static std::mutex* const mutex = new std::mutex();
  return *mutex;
}
std::unordered_map<void*, std::size_t>& Blocks() {
  static auto* const blocks = new std::unordered_map<void*, std::size_t>();
  return *blocks;
}

bool MaybePoolBlock(void* memory) {
  static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // The pool's blocks start on a page; the C allocator's seldom do, which spares the lookup.
  // Under a sanitizer the pool's blocks are the sanitizer's heap blocks: any may be one.
  return memory && (reinterpret_cast<std::uintptr_t>(memory) % page == 0 || !BigBlockPool::KeepsBlocks());
}

// The pool block's size, 0 when `memory` is the C allocator's.
std::size_t PoolBlockBytes(void* memory) {
  if (!MaybePoolBlock(memory)) return 0;
  std::lock_guard lock(BlocksMutex());
  const auto found = Blocks().find(memory);
  return found == Blocks().end() ? 0 : found->second;
}

void* Allocate(std::size_t bytes) {
  if (bytes < BigBlockPool::kMinBytes) return std::malloc(bytes);
  void* block = BigBlockPool::Shared().Allocate(bytes);
  if (block) {
    std::lock_guard lock(BlocksMutex());
    Blocks()[block] = bytes;
  }
  return block;
}

void Free(void* memory) {
  if (!memory) return;
  if (MaybePoolBlock(memory)) {
    std::size_t bytes = 0;
    {
      std::lock_guard lock(BlocksMutex());
      const auto found = Blocks().find(memory);
      if (found != Blocks().end()) {
        bytes = found->second;
        Blocks().erase(found);
      }
    }
    if (bytes > 0) {
      BigBlockPool::Shared().Free(memory, bytes);
      return;
    }
  }
  std::free(memory);
}

void* SDLCALL SdlMalloc(std::size_t bytes) { return Allocate(bytes); }

void* SDLCALL SdlCalloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  const std::size_t bytes = count * size;
  if (bytes < BigBlockPool::kMinBytes) return std::calloc(count, size);
  void* block = Allocate(bytes);
  if (block) std::memset(block, 0, bytes);  // a reused block holds its last user's bytes
  return block;
}

void* SDLCALL SdlRealloc(void* memory, std::size_t bytes) {
  if (!memory) return Allocate(bytes);
  const std::size_t oldBytes = PoolBlockBytes(memory);
  if (oldBytes == 0 && bytes < BigBlockPool::kMinBytes) return std::realloc(memory, bytes);
  void* moved = Allocate(bytes);
  if (!moved) return nullptr;
  const std::size_t kept = oldBytes > 0 ? oldBytes : malloc_usable_size(memory);
  std::memcpy(moved, memory, std::min(kept, bytes));
  Free(memory);
  return moved;
}

void SDLCALL SdlFree(void* memory) { Free(memory); }

}  // namespace

void SdlBigBlocks::Install() {
  // Under a sanitizer the pool keeps nothing, and SDL's own allocations must keep SDL's frames at
  // the top of their stacks, where the leak suppressions for system libraries find them.
  if (!BigBlockPool::KeepsBlocks()) return;
  static const bool installed = SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree) == 0;
  (void)installed;
}

}  // namespace glimmer
