#include "platform/sdl/scaled_texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <functional>

#include "platform/core/log.h"

namespace glimmer {

std::size_t ScaledTextureCache::KeyHash::operator()(const Key& key) const {
  std::size_t h = std::hash<const void*>()(key.picture);
  auto mix = [&h](std::uint64_t v) { h ^= std::hash<std::uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  for (int v : key.region) mix(static_cast<std::uint64_t>(v));
  mix(static_cast<std::uint64_t>(key.width) << 32 | static_cast<std::uint32_t>(key.height));
  mix(key.tint);
  return h;
}

ScaledTextureCache::~ScaledTextureCache() { Clear(); }

void ScaledTextureCache::Clear() {
  for (auto& [key, slot] : copies_) Release(slot);
  copies_.clear();
  bytes_ = 0;
}

void ScaledTextureCache::Release(Slot& slot) {
  if (slot.copy.texture) SDL_DestroyTexture(slot.copy.texture);
  slot.copy = {};
  bytes_ -= slot.bytes;
  slot.bytes = 0;
}

ScaledTextureCache::Copy ScaledTextureCache::Get(const std::shared_ptr<const Picture>& picture, const int region[4],
                                                 int width, int height, const std::uint8_t tint[4]) {
  if (width <= 0 || height <= 0) return {};
  Key key{picture.get(), {0, 0, 0, 0}, width, height,
          std::uint32_t{tint[0]} << 24 | std::uint32_t{tint[1]} << 16 | std::uint32_t{tint[2]} << 8 | tint[3]};
  if (picture) std::copy(region, region + 4, key.region);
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
  } else if (slot.revision != revision) {
    Release(slot);
    slot.revision = revision;
    slot.changedFrame = static_cast<std::int64_t>(frame_);
    slot.failed = false;
  }
  if (!slot.copy.texture) {
    // Only what holds still from one frame to the next is worth a copy: a size or a picture
    // that changes every frame (a scale animation, a camera preview) is drawn directly.
    if (slot.failed || static_cast<std::int64_t>(frame_) - slot.changedFrame < 1) return {};
    if (!Build(picture.get(), key, slot)) {
      Release(slot);
      slot.failed = true;
      return {};
    }
  }
  return slot.copy;
}

bool ScaledTextureCache::Build(const Picture* picture, const Key& key, Slot& slot) {
  const int width = key.width, height = key.height;
  scratch_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  const std::uint32_t tr = key.tint >> 24, tg = (key.tint >> 16) & 255, tb = (key.tint >> 8) & 255, ta = key.tint & 255;
  std::uint32_t minAlpha = 255;
  if (!picture) {
    std::fill(scratch_.begin(), scratch_.end(), ta << 24 | tr << 16 | tg << 8 | tb);
    minAlpha = ta;
  } else {
    const int rx = key.region[0], ry = key.region[1], rw = key.region[2], rh = key.region[3];
    if (rw <= 0 || rh <= 0 || rx < 0 || ry < 0 || rx + rw > picture->Width() || ry + rh > picture->Height()) return false;
    Picture block(rw, rh, picture->Format());
    block.CopyBlockFrom(*picture, rx, ry, rw, rh, 0, 0);
    const Picture scaled = (rw == width && rh == height) ? block : block.Scaled(width, height);
    const std::uint8_t* data = scaled.Data();
    const int bytesPerPixel = scaled.BytesPerPixel();
    const bool hasAlpha = scaled.Format() == PixelFormat::RGBA32;
    // Rounded products, as the blitter's modulation would give.
    auto times = [](std::uint32_t a, std::uint32_t b) { return (a * b + 127) / 255; };
    for (int row = 0; row < height; ++row) {
      const std::uint8_t* in = data + static_cast<std::size_t>(row) * width * bytesPerPixel;
      std::uint32_t* out = scratch_.data() + static_cast<std::size_t>(height - 1 - row) * width;
      for (int x = 0; x < width; ++x, in += bytesPerPixel) {
        const std::uint32_t a = times(hasAlpha ? in[3] : 255, ta);
        minAlpha = std::min(minAlpha, a);
        out[x] = a << 24 | times(in[0], tr) << 16 | times(in[1], tg) << 8 | times(in[2], tb);
      }
    }
  }
  slot.copy.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!slot.copy.texture || SDL_UpdateTexture(slot.copy.texture, nullptr, scratch_.data(), width * 4) != 0) {
    Log::Warning("ScaledTextureCache: cannot make a ", width, " x ", height, " copy: ", SDL_GetError());
    return false;
  }
  slot.copy.opaque = minAlpha == 255;
  SDL_SetTextureBlendMode(slot.copy.texture, slot.copy.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  slot.bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  bytes_ += slot.bytes;
  return true;
}

void ScaledTextureCache::EndFrame() {
  for (auto it = copies_.begin(); it != copies_.end();) {
    Slot& slot = it->second;
    const bool dead = it->first.picture && slot.picture.expired();
    if (dead || frame_ - slot.lastUsedFrame >= kIdleFrames) {
      Release(slot);
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
  // Over budget: the least recently used go, but never what this frame drew.
  while (bytes_ > kMaxBytes) {
    auto oldest = copies_.end();
    for (auto it = copies_.begin(); it != copies_.end(); ++it) {
      if (it->second.lastUsedFrame < frame_ && (oldest == copies_.end() || it->second.lastUsedFrame < oldest->second.lastUsedFrame)) {
        oldest = it;
      }
    }
    if (oldest == copies_.end()) break;
    Release(oldest->second);
    copies_.erase(oldest);
  }
  ++frame_;
}

}  // namespace glimmer
