#include "platform/sdl/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/core/log.h"

namespace glimmer {

bool TextureCache::ConvertToArgb(const Picture& picture, std::uint8_t* target, int pitch) {
  // Pictures keep their bottom row first; textures want the top row first. Words are read and
  // written whole (RGBA bytes are the word ABGR: red and blue swap places), which the compiler
  // turns into vector code.
  const int width = picture.Width(), height = picture.Height();
  const std::uint8_t* data = picture.Data();
  std::uint32_t allBits = 0xFFFFFFFFu;
  for (int row = 0; row < height; ++row) {
    auto* out = reinterpret_cast<std::uint32_t*>(target + static_cast<std::size_t>(height - 1 - row) * pitch);
    if (picture.Format() == PixelFormat::RGBA32) {
      const std::uint8_t* in = data + static_cast<std::size_t>(row) * width * 4;
      std::uint32_t rowBits = 0xFFFFFFFFu;
      for (int x = 0; x < width; ++x) {
        std::uint32_t rgba;
        std::memcpy(&rgba, in + static_cast<std::size_t>(x) * 4, 4);
        rowBits &= rgba;
        out[x] = (rgba & 0xFF00FF00u) | ((rgba >> 16) & 0xFFu) | ((rgba & 0xFFu) << 16);
      }
      allBits &= rowBits;
    } else {
      const std::uint8_t* in = data + static_cast<std::size_t>(row) * width * 3;
      for (int x = 0; x < width; ++x, in += 3) {
        out[x] = 0xFF000000u | (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
      }
    }
  }
  return (allBits >> 24) == 0xFFu;
}

TextureCache::TextureCache(SDL_Renderer* renderer, bool smooth, bool uploadWhenNeeded)
    : renderer_(renderer), smooth_(smooth), uploadWhenNeeded_(uploadWhenNeeded) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    maxTextureSide_ = std::min(info.max_texture_width, info.max_texture_height);
    accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
  }
}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
  for (auto& [key, slot] : entries_) Release(slot);
  entries_.clear();
}

void TextureCache::Release(Slot& slot) {
  if (slot.entry.texture) SDL_DestroyTexture(slot.entry.texture);
  slot.entry = {};
  slot.known = false;
  slot.stale = false;
}

namespace {

bool IsOpaque(const Picture& picture) {
  if (picture.Format() != PixelFormat::RGBA32) return true;
  const std::uint8_t* data = picture.Data();
  const std::size_t pixels = static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height());
  std::uint32_t allBits = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < pixels; ++i) {
    std::uint32_t rgba;
    std::memcpy(&rgba, data + i * 4, 4);
    allBits &= rgba;
  }
  return (allBits >> 24) == 0xFFu;
}

}  // namespace

const TextureCache::Entry* TextureCache::Get(const std::shared_ptr<const Picture>& picture) {
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return nullptr;
  Slot& slot = entries_[picture.get()];
  // A dead picture's address can be taken by a new one: its weak pointer no longer leads here.
  const bool samePicture = slot.picture.lock() == picture;
  slot.lastUsedFrame = frame_;
  if (samePicture && slot.revision == picture->Revision()) {
    // A failed upload is not retried until the picture changes.
    return slot.known ? &slot.entry : nullptr;
  }
  slot.picture = picture;
  slot.revision = picture->Revision();
  const bool withinLimit =
      maxTextureSide_ <= 0 || (picture->Width() <= maxTextureSide_ && picture->Height() <= maxTextureSide_);
  if (uploadWhenNeeded_ && withinLimit) {
    // A texture of another size is of no more use; one of the same size is uploaded into again.
    if (slot.entry.texture && (slot.entry.width != picture->Width() || slot.entry.height != picture->Height())) {
      Release(slot);
    }
    slot.entry.width = picture->Width();
    slot.entry.height = picture->Height();
    slot.entry.opaque = IsOpaque(*picture);
    slot.entry.source = picture.get();
    slot.known = true;
    slot.stale = true;
    return &slot.entry;
  }
  if (!Upload(*picture, slot)) {
    Release(slot);
    return nullptr;
  }
  slot.entry.source = nullptr;
  slot.known = true;
  return &slot.entry;
}

SDL_Texture* TextureCache::Handle(const Entry& entry) {
  if (!entry.source) return entry.texture;
  const auto found = entries_.find(entry.source);
  if (found == entries_.end() || &found->second.entry != &entry) return nullptr;
  Slot& slot = found->second;
  if (!slot.stale) return slot.entry.texture;
  slot.stale = false;
  const std::shared_ptr<const Picture> picture = slot.picture.lock();
  // A failed upload draws nothing and is not retried until the picture changes.
  if (!picture || !Upload(*picture, slot)) {
    if (slot.entry.texture) SDL_DestroyTexture(slot.entry.texture);
    slot.entry.texture = nullptr;
    return nullptr;
  }
  return slot.entry.texture;
}

bool TextureCache::Upload(const Picture& source, Slot& slot) {
  // Pictures beyond the renderer's limit are shown scaled down rather than not at all.
  std::optional<Picture> reduced;
  const Picture* picture = &source;
  if (maxTextureSide_ > 0 && (source.Width() > maxTextureSide_ || source.Height() > maxTextureSide_)) {
    const float shrink = static_cast<float>(maxTextureSide_) / std::max(source.Width(), source.Height());
    reduced = source.Scaled(std::max(1, static_cast<int>(source.Width() * shrink)),
                            std::max(1, static_cast<int>(source.Height() * shrink)));
    picture = &*reduced;
  }
  const int width = picture->Width(), height = picture->Height();
  if (slot.entry.texture && (slot.entry.width != width || slot.entry.height != height)) {
    SDL_DestroyTexture(slot.entry.texture);
    slot.entry.texture = nullptr;
  }
  if (!slot.entry.texture) {
    // The software renderer's texture is a surface in memory: a streaming one is locked and the
    // pixels converted straight into it, without a copy in between. A GPU's streaming texture
    // would keep a second copy in memory, so there the pixels go up through a scratch buffer.
    const int access = accelerated_ ? SDL_TEXTUREACCESS_STATIC : SDL_TEXTUREACCESS_STREAMING;
    slot.entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    if (!slot.entry.texture) {
      Log::Warning("TextureCache: cannot create a ", width, " x ", height, " texture: ", SDL_GetError());
      return false;
    }
    slot.entry.width = width;
    slot.entry.height = height;
    SDL_SetTextureScaleMode(slot.entry.texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }

  void* locked = nullptr;
  int pitch = 0;
  if (accelerated_ || SDL_LockTexture(slot.entry.texture, nullptr, &locked, &pitch) != 0) {
    scratch_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    locked = nullptr;
    pitch = width * 4;
  }
  auto* target = locked ? static_cast<std::uint8_t*>(locked) : reinterpret_cast<std::uint8_t*>(scratch_.data());
  const bool opaque = ConvertToArgb(*picture, target, pitch);
  if (locked) {
    SDL_UnlockTexture(slot.entry.texture);
  } else if (SDL_UpdateTexture(slot.entry.texture, nullptr, scratch_.data(), width * 4) != 0) {
    Log::Warning("TextureCache: upload failed: ", SDL_GetError());
    return false;
  }
  slot.entry.opaque = opaque;
  ++uploads_;
  return true;
}

std::size_t TextureCache::Bytes() const {
  std::size_t bytes = 0;
  for (const auto& [key, slot] : entries_) {
    if (slot.entry.texture) bytes += static_cast<std::size_t>(slot.entry.width) * static_cast<std::size_t>(slot.entry.height) * 4;
  }
  return bytes;
}

void TextureCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Slot& slot = it->second;
    if (slot.picture.expired() || frame_ - slot.lastUsedFrame >= kIdleFrames) {
      Release(slot);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace glimmer
