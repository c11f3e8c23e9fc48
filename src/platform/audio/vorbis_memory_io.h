/*
 * Presents a byte range as the file-like source libvorbisfile expects. Callbacks packs the static
 * functions for ov_open_callbacks, and the library then passes the cursor back as `source`. Read
 * and Seek share `position` and keep it between 0 and `size`, which the subtraction in Read relies
 * on.
 */
#pragma once

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace glimmer {

// libvorbisfile reading from bytes in memory: the cursor is handed to ov_open_callbacks as its
// data source and must outlive the open file.
struct VorbisMemoryCursor {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;

  static size_t Read(void* destination, size_t size, size_t count, void* source) {
    auto* cursor = static_cast<VorbisMemoryCursor*>(source);
    if (size == 0) return 0;
    // Whole items only: with 10 bytes left, size 4 and count 5, it copies 2 items and leaves 2
    // bytes unread.
    const std::size_t items = std::min(count, (cursor->size - cursor->position) / size);
    std::memcpy(destination, cursor->data + cursor->position, items * size);
    cursor->position += items * size;
    return items;
  }

  static int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* cursor = static_cast<VorbisMemoryCursor*>(source);
    ogg_int64_t base = 0;
    switch (whence) {
      case SEEK_SET: base = 0; break;
      case SEEK_CUR: base = static_cast<ogg_int64_t>(cursor->position); break;
      case SEEK_END: base = static_cast<ogg_int64_t>(cursor->size); break;
      default: return -1;
    }
    const ogg_int64_t target = base + offset;
    // The end itself is a valid target; a refused seek leaves the cursor unmoved.
    if (target < 0 || target > static_cast<ogg_int64_t>(cursor->size)) return -1;
    cursor->position = static_cast<std::size_t>(target);
    return 0;
  }

  static long Tell(void* source) { return static_cast<long>(static_cast<VorbisMemoryCursor*>(source)->position); }

  // No close function: the cursor does not own the bytes.
  static ov_callbacks Callbacks() { return ov_callbacks{Read, Seek, nullptr, Tell}; }
};

}  // namespace glimmer
