#include "platform/sdl/scaled_texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/log.h"
#include "platform/core/worker_pool.h"

namespace glimmer {

std::size_t ScaledTextureCache::KeyHash::operator()(const Key& key) const {
  std::size_t h = std::hash<const void*>()(key.picture);
  auto mix = [&h](std::uint64_t v) { h ^= std::hash<std::uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  for (int v : key.region) mix(static_cast<std::uint64_t>(v));
  mix(static_cast<std::uint64_t>(key.width) << 32 | static_cast<std::uint32_t>(key.height));
  mix(key.flatColour);
  return h;
}

ScaledTextureCache::~ScaledTextureCache() { Clear(); }

void ScaledTextureCache::Clear() {
  for (auto& [key, slot] : copies_) Release(slot, false);
  copies_.clear();
  departed_.clear();
  bytes_ = 0;
}

void ScaledTextureCache::FreeLater(CopyPixels& pixels) {
  if (pixels.capacity() * sizeof(std::uint32_t) < BigBlockPool::kMinBytes) {
    CopyPixels().swap(pixels);
    return;
  }
  WorkerPool::Shared().Submit([doomed = std::move(pixels)]() mutable { CopyPixels().swap(doomed); });
  CopyPixels().swap(pixels);
}

void ScaledTextureCache::Release(Slot& slot, bool later) {
  // A scaling under way finishes on its own and is thrown away; a queued one never starts. One
  // already finished has handed its pixels over.
  if (slot.pending && slot.pending->done.load(std::memory_order_acquire)) {
    if (later) {
      FreeLater(slot.pending->pixels);
    } else {
      CopyPixels().swap(slot.pending->pixels);
    }
  }
  slot.pending.reset();
  if (slot.copy.texture) SDL_DestroyTexture(slot.copy.texture);
  slot.copy = {};
  if (later) {
    FreeLater(slot.pixels);
  } else {
    CopyPixels().swap(slot.pixels);
  }
  bytes_ -= slot.bytes;
  slot.bytes = 0;
}

ScaledTextureCache::Copy ScaledTextureCache::Get(const std::shared_ptr<const Picture>& picture, const int region[4],
                                                 int width, int height, bool mayStart) {
  if (width <= 0 || height <= 0 || !picture) return {};
  return Find(picture, Key{picture.get(), {region[0], region[1], region[2], region[3]}, width, height, 0}, mayStart);
}

void ScaledTextureCache::Prepare(const std::shared_ptr<const Picture>& picture, const int region[4], int width,
                                 int height) {
  if (width <= 0 || height <= 0 || !picture) return;
  const Key key{picture.get(), {region[0], region[1], region[2], region[3]}, width, height, 0};
  if (auto known = copies_.find(key); known != copies_.end() && known->second.picture.lock() == picture) return;
  Slot& slot = copies_[key];
  Release(slot);
  slot = Slot{};
  slot.picture = picture;
  slot.revision = picture->Revision();
  slot.changedFrame = static_cast<std::int64_t>(frame_) - 1;
  slot.lastUsedFrame = frame_;
  if (!StartScaling(*picture, key, slot)) slot.failed = true;
}

ScaledTextureCache::Copy ScaledTextureCache::GetFlat(int width, int height, const std::uint8_t colour[4]) {
  if (width <= 0 || height <= 0) return {};
  // The copy is opaque and alpha is applied as it is drawn: one copy serves every alpha of a colour.
  // The low byte marks a flat copy, so black is not mistaken for a picture's key.
  const std::uint32_t rgb = std::uint32_t{colour[0]} << 24 | std::uint32_t{colour[1]} << 16 | std::uint32_t{colour[2]} << 8 | 1;
  return Find(nullptr, Key{nullptr, {0, 0, 0, 0}, width, height, rgb});
}

ScaledTextureCache::Copy ScaledTextureCache::Find(const std::shared_ptr<const Picture>& picture, const Key& key,
                                                  bool mayStart) {
  auto [it, inserted] = copies_.try_emplace(key);
  Slot& slot = it->second;
  const std::uint64_t revision = picture ? picture->Revision() : 0;
  // A new picture at a dead one's address starts afresh.
  if (!inserted && picture && slot.picture.lock() != picture) {
    Release(slot);
    slot = Slot{};
    inserted = true;
  }
  slot.lastUsedFrame = frame_;
  if (inserted) {
    slot.picture = picture;
    slot.revision = revision;
    slot.changedFrame = static_cast<std::int64_t>(frame_);
    if (const auto away = departed_.find(key); picture && away != departed_.end()) {
      if (away->second.picture.lock() == picture) {
        // Back after idling out: it holds still (no need to wait a frame to see that), and is
        // kept through a gap twice as long as this one.
        slot.changedFrame -= 1;
        slot.keepFrames = std::max(kIdleFrames, 2 * (frame_ - away->second.lastUsedFrame));
      }
      departed_.erase(away);
    }
  } else if (slot.revision != revision) {
    Release(slot);
    slot.revision = revision;
    slot.changedFrame = static_cast<std::int64_t>(frame_);
    slot.failed = false;
  }
  if (!slot.copy.Ready()) {
    // Only what holds still from one frame to the next is worth a copy: a size or a picture
    // that changes every frame (a scale animation, a camera preview) is drawn directly.
    if (slot.failed || static_cast<std::int64_t>(frame_) - slot.changedFrame < 1) return {};
    if (!picture) {
      // A flat copy is only a fill: made at once.
      scratch_.assign(static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height),
                      0xFF000000u | key.flatColour >> 8);
      if (!Upload(key, slot, scratch_, 255)) slot.failed = true;
      return slot.copy;
    }
    if (!slot.pending) {
      if (!mayStart) return {};
      if (!StartScaling(*picture, key, slot)) slot.failed = true;
      return {};
    }
    if (!slot.pending->done.load(std::memory_order_acquire)) return {};
    const std::shared_ptr<PendingScale> scaled = std::move(slot.pending);
    if (!scaled->ok || !Upload(key, slot, scaled->pixels, scaled->minAlpha)) {
      Release(slot);
      slot.failed = true;
      return {};
    }
  }
  return slot.copy;
}

bool ScaledTextureCache::StartScaling(const Picture& picture, const Key& key, Slot& slot) {
  const int rx = key.region[0], ry = key.region[1], rw = key.region[2], rh = key.region[3];
  if (rw <= 0 || rh <= 0 || rx < 0 || ry < 0 || rx + rw > picture.Width() || ry + rh > picture.Height()) return false;
  // The main thread may write into the picture while the worker scales: the worker gets a copy.
  auto block = std::make_shared<Picture>(rw, rh, picture.Format());
  block->CopyBlockFrom(picture, rx, ry, rw, rh, 0, 0);
  snapshotBytes_ += static_cast<std::uint64_t>(rw) * static_cast<std::uint64_t>(rh) * picture.BytesPerPixel();
  slot.pending = std::make_shared<PendingScale>();
  slot.pending->block = std::move(block);
  WorkerPool::Shared().Submit([width = key.width, height = key.height, wanted = std::weak_ptr(slot.pending)] {
    const std::shared_ptr<PendingScale> result = wanted.lock();
    if (!result) return;
    Scale(*result->block, width, height, *result);
    result->block.reset();
    result->done.store(true, std::memory_order_release);
  });
  return true;
}

namespace {

// Where each target pixel of a row (or column) samples the source, bilinearly: the two source
// pixels around its centre and the second one's weight in 256ths.
struct Tap {
  int first, second, weight;
};

std::vector<Tap> TapsOf(int target, int source) {
  std::vector<Tap> taps(static_cast<std::size_t>(target));
  const double ratio = static_cast<double>(source) / target;
  for (int i = 0; i < target; ++i) {
    const double position = std::clamp((i + 0.5) * ratio - 0.5, 0.0, static_cast<double>(source - 1));
    const int first = static_cast<int>(position);
    taps[static_cast<std::size_t>(i)] = {first, std::min(first + 1, source - 1),
                                         static_cast<int>(std::lround((position - first) * 256.0))};
  }
  return taps;
}

// One source row scaled across: four 16-bit channels a pixel in the order of an ARGB word's bytes
// (blue, green, red, alpha), each rounded to 8 bits.
void ScaleAcross(const std::uint8_t* row, int bytesPerPixel, const std::vector<Tap>& columns, std::uint16_t* out) {
  const bool hasAlpha = bytesPerPixel == 4;
  for (const Tap& tap : columns) {
    const std::uint8_t* a = row + tap.first * bytesPerPixel;
    const std::uint8_t* b = row + tap.second * bytesPerPixel;
    const int keep = 256 - tap.weight, take = tap.weight;
    out[0] = static_cast<std::uint16_t>((a[2] * keep + b[2] * take + 128) >> 8);
    out[1] = static_cast<std::uint16_t>((a[1] * keep + b[1] * take + 128) >> 8);
    out[2] = static_cast<std::uint16_t>((a[0] * keep + b[0] * take + 128) >> 8);
    out[3] = hasAlpha ? static_cast<std::uint16_t>((a[3] * keep + b[3] * take + 128) >> 8) : 255;
    out += 4;
  }
}

// Two scaled rows blended down into ARGB words: (lower * (256 - weight) + upper * weight + 128) / 256.
void ScaleDown(const std::uint16_t* lower, const std::uint16_t* upper, int weight, int width, std::uint32_t* out) {
  const int channels = width * 4;
  int i = 0;
#if defined(__SSE2__)
  const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - weight)), take = _mm_set1_epi16(static_cast<short>(weight));
  const __m128i half = _mm_set1_epi16(128);
  for (; i + 16 <= channels; i += 16) {
    auto mix = [&](int at) {
      const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + at));
      const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + at));
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(l, keep), _mm_mullo_epi16(u, take)), half), 8);
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i / 4), _mm_packus_epi16(mix(i), mix(i + 8)));
  }
#endif
  auto* bytes = reinterpret_cast<std::uint8_t*>(out);
  for (; i < channels; ++i) {
    bytes[i] = static_cast<std::uint8_t>((lower[i] * (256 - weight) + upper[i] * weight + 128) >> 8);
  }
}

}  // namespace

void ScaledTextureCache::Scale(const Picture& block, int width, int height, PendingScale& result) {
  const int bytesPerPixel = block.BytesPerPixel();
  const std::size_t stride = static_cast<std::size_t>(block.Width()) * bytesPerPixel;
  const std::vector<Tap> columns = TapsOf(width, block.Width());
  const std::vector<Tap> rows = TapsOf(height, block.Height());
  result.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // The two source rows scaled across last, by source row: scaled up, each serves several target rows.
  std::vector<std::uint16_t> across[2];
  int held[2] = {-1, -1};
  auto scaledRow = [&](int row) -> const std::uint16_t* {
    for (int k = 0; k < 2; ++k) {
      if (held[k] == row) return across[k].data();
    }
    // Replace the one the next target rows need least: the lower-numbered.
    const int k = held[0] < held[1] ? 0 : 1;
    across[k].resize(static_cast<std::size_t>(width) * 4);
    ScaleAcross(block.Data() + static_cast<std::size_t>(row) * stride, bytesPerPixel, columns, across[k].data());
    held[k] = row;
    return across[k].data();
  };
  for (int y = 0; y < height; ++y) {
    const Tap& tap = rows[static_cast<std::size_t>(y)];
    const std::uint16_t* lower = scaledRow(tap.first);
    const std::uint16_t* upper = scaledRow(tap.second);
    // Picture rows count from the bottom; the copy's from the top.
    ScaleDown(lower, upper, tap.weight, width, result.pixels.data() + static_cast<std::size_t>(height - 1 - y) * width);
  }
  std::uint32_t minAlpha = 255;
  if (block.Format() == PixelFormat::RGBA32) {
    for (std::uint32_t pixel : result.pixels) minAlpha = std::min(minAlpha, pixel >> 24);
  }
  result.minAlpha = minAlpha;
  result.ok = true;
}

bool ScaledTextureCache::Upload(const Key& key, Slot& slot, CopyPixels& pixels, std::uint32_t minAlpha) {
  const int width = key.width, height = key.height;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (keepPixels_) {
    slot.pixels = std::move(pixels);
    slot.copy = Copy{nullptr, slot.pixels.data(), width, height, minAlpha == 255};
    slot.bytes = bytes;
    bytes_ += bytes;
    return true;
  }
  // An opaque copy has no alpha channel, so a fade of it takes the blitter's fast path for one
  // alpha over the whole copy rather than its per-pixel one.
  const Uint32 format = minAlpha == 255 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  slot.copy.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!slot.copy.texture || SDL_UpdateTexture(slot.copy.texture, nullptr, pixels.data(), width * 4) != 0) {
    Log::Warning("ScaledTextureCache: cannot make a ", width, " x ", height, " copy: ", SDL_GetError());
    return false;
  }
  slot.copy.opaque = minAlpha == 255;
  SDL_SetTextureBlendMode(slot.copy.texture, slot.copy.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  slot.bytes = bytes;
  bytes_ += bytes;
  return true;
}
void ScaledTextureCache::Depart(const Key& key, const Slot& slot) {
  if (key.picture && slot.copy.Ready()) departed_[key] = {slot.picture, slot.lastUsedFrame};
}

void ScaledTextureCache::EndFrame() {
  for (auto it = copies_.begin(); it != copies_.end();) {
    Slot& slot = it->second;
    const bool dead = it->first.picture && slot.picture.expired();
    if (dead || frame_ - slot.lastUsedFrame >= slot.keepFrames) {
      // Only a copy that was made is worth knowing again: a size asked for in passing (a step of
      // a scale animation) never was.
      if (!dead) Depart(it->first, slot);
      Release(slot);
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(departed_, [](const auto& away) { return away.second.picture.expired(); });
  // Over budget: the least recently used go, but never what this frame drew.
  while (bytes_ > kMaxBytes) {
    auto oldest = copies_.end();
    for (auto it = copies_.begin(); it != copies_.end(); ++it) {
      if (it->second.lastUsedFrame < frame_ && (oldest == copies_.end() || it->second.lastUsedFrame < oldest->second.lastUsedFrame)) {
        oldest = it;
      }
    }
    if (oldest == copies_.end()) break;
    Depart(oldest->first, oldest->second);
    Release(oldest->second);
    copies_.erase(oldest);
  }
  ++frame_;
}

}  // namespace glimmer
