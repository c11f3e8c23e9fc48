#pragma once

// Where a running game's memory lies, as benchmark counters: the resident set and its peak, the
// heap, the renderer's textures and scaled copies, the big-block pool, the pictures alive and the
// drawn labels.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "common/process_status.h"
#include "platform/core/big_block_pool.h"
#include "platform/core/worker_pool.h"
#include "platform/graphics/picture.h"
#include "platform/sdl/renderer.h"
#include "platform/text/text_renderer.h"

namespace glimmer::testing {

// Each counter's name ends with `suffix` (before its unit).
inline void ReportMemoryCounters(benchmark::State& state, Renderer& renderer, const std::string& suffix) {
  constexpr double kMiB = 1024.0 * 1024.0;
  const struct mallinfo2 heap = mallinfo2();
  state.counters["rss" + suffix + "_mib"] = static_cast<double>(ProcessStatusKilobytes("VmRSS")) / 1024.0;
  state.counters["rss_peak" + suffix + "_mib"] = static_cast<double>(ProcessStatusKilobytes("VmHWM")) / 1024.0;
  state.counters["rss_file" + suffix + "_mib"] = static_cast<double>(ProcessStatusKilobytes("RssFile")) / 1024.0;
  state.counters["heap" + suffix + "_mib"] = static_cast<double>(heap.uordblks + heap.hblkhd) / kMiB;
  state.counters["textures" + suffix + "_mib"] = static_cast<double>(renderer.Textures().Bytes()) / kMiB;
  state.counters["scaled" + suffix + "_mib"] =
      renderer.ScaledTextures() ? static_cast<double>(renderer.ScaledTextures()->Bytes()) / kMiB : 0.0;
  state.counters["big_blocks" + suffix + "_mib"] = static_cast<double>(BigBlockPool::Shared().BytesInUse()) / kMiB;
  state.counters["big_kept" + suffix + "_mib"] = static_cast<double>(BigBlockPool::Shared().KeptBytes()) / kMiB;
  state.counters["big_fresh" + suffix] = static_cast<double>(BigBlockPool::Shared().FreshBlocks());
  state.counters["pool_pending" + suffix] = static_cast<double>(WorkerPool::Shared().Pending());
  state.counters["pictures" + suffix] = static_cast<double>(Picture::LiveCount());
  state.counters["labels" + suffix + "_mib"] = static_cast<double>(TextRenderer::Instance().Cache().Bytes()) / kMiB;
}

}  // namespace glimmer::testing
