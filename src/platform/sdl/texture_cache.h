#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/graphics/picture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace glimmer {

// The uploaded copies of pictures for one SDL renderer. A copy is made on first use, made again
// when the picture's Revision() changes, and freed at the end of a frame once its picture has
// died (the cache holds pictures only weakly) or has not been drawn for kIdleFrames frames.
class TextureCache {
 public:
  static constexpr std::uint64_t kIdleFrames = 120;

  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    // Every pixel has alpha 255, so the copy may be drawn without blending.
    bool opaque = false;
  };

  // `smooth`: bilinear filtering when drawn scaled.
  TextureCache(SDL_Renderer* renderer, bool smooth);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Null for an empty picture or when the upload failed.
  const Entry* Get(const std::shared_ptr<const Picture>& picture);
  void EndFrame();
  void Clear();

  std::size_t Size() const { return entries_.size(); }
  // Pixel bytes of the copies held (4 per pixel).
  std::size_t Bytes() const;
  // Uploads so far (first copies and re-uploads), for tests and benchmarks.
  std::uint64_t UploadCount() const { return uploads_; }

 private:
  struct Slot {
    std::weak_ptr<const Picture> picture;
    std::uint64_t revision = 0;
    std::uint64_t lastUsedFrame = 0;
    Entry entry;
  };

  bool Upload(const Picture& picture, Slot& slot);
  // The picture as ARGB words, rows from the top, `pitch` bytes apart; true if every pixel is opaque.
  static bool ConvertToArgb(const Picture& picture, std::uint8_t* target, int pitch);
  void Release(Slot& slot);

  SDL_Renderer* renderer_;
  bool smooth_;
  bool accelerated_ = false;
  int maxTextureSide_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t uploads_ = 0;
  std::unordered_map<const Picture*, Slot> entries_;
  std::vector<std::uint32_t> scratch_;
};

}  // namespace glimmer
