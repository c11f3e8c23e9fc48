#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/graphics/picture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace glimmer {

// Copies of picture regions already scaled to the pixel size they are drawn at, with their tint
// multiplied in. SDL's software blitter blends an unscaled, unmodulated copy several times
// faster than it scales, tints and blends in one go, and a UI screen draws the same sizes every
// frame. Only the software renderer uses it; a GPU does this for free.
//
// A copy is made again when its picture changes, and freed once the picture dies or the copy goes
// unused for kIdleFrames frames; past kMaxBytes the least recently used go first.
class ScaledTextureCache {
 public:
  static constexpr std::uint64_t kIdleFrames = 120;
  static constexpr std::size_t kMaxBytes = std::size_t{160} << 20;

  struct Copy {
    SDL_Texture* texture = nullptr;
    bool opaque = false;
  };

  explicit ScaledTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ScaledTextureCache();
  ScaledTextureCache(const ScaledTextureCache&) = delete;
  ScaledTextureCache& operator=(const ScaledTextureCache&) = delete;

  // `region`: x, y, width, height in picture pixels from the lower-left. A null picture is a
  // flat rectangle of the tint. Tint bytes are RGBA. Null texture on failure, and until the same
  // copy has been asked for in two frames running (copying what changes every frame would cost
  // more than it saves).
  Copy Get(const std::shared_ptr<const Picture>& picture, const int region[4], int width, int height,
           const std::uint8_t tint[4]);
  void EndFrame();
  void Clear();

  std::size_t Size() const { return copies_.size(); }
  std::size_t Bytes() const { return bytes_; }

 private:
  struct Key {
    const Picture* picture;
    int region[4];
    int width;
    int height;
    std::uint32_t tint;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Slot {
    std::weak_ptr<const Picture> picture;
    std::uint64_t revision = 0;
    // The frame the copy was first asked for, or its picture last changed in.
    std::int64_t changedFrame = 0;
    bool failed = false;
    Copy copy;
    std::size_t bytes = 0;
    std::uint64_t lastUsedFrame = 0;
  };

  bool Build(const Picture* picture, const Key& key, Slot& slot);
  void Release(Slot& slot);

  SDL_Renderer* renderer_;
  std::uint64_t frame_ = 0;
  std::size_t bytes_ = 0;
  std::unordered_map<Key, Slot, KeyHash> copies_;
  std::vector<std::uint32_t> scratch_;
};

}  // namespace glimmer
