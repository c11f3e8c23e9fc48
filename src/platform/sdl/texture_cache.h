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
//
// Where the renderer paints most pictures from their own pixels (headless), uploads wait for
// need: Get() only answers the picture's size and whether it is opaque, and the copy is made
// when Handle() is first asked for it, by a drawing SDL does itself. A first frame then uploads
// only what SDL draws, not every picture on the screen.
class TextureCache {
 public:
  static constexpr std::uint64_t kIdleFrames = 120;

  struct Entry {
    // Null until Handle() made it, when uploads wait for need; use Handle() to draw with it.
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    // Every pixel has alpha 255, so the copy may be drawn without blending.
    bool opaque = false;
    const Picture* source = nullptr;  // set when the upload waits for Handle()
  };

  // `smooth`: bilinear filtering when drawn scaled. `uploadWhenNeeded`: see above.
  TextureCache(SDL_Renderer* renderer, bool smooth, bool uploadWhenNeeded = false);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Null for an empty picture or when the upload failed.
  const Entry* Get(const std::shared_ptr<const Picture>& picture);
  // The texture of an entry Get() gave this frame, uploaded now if it waited for need; null
  // when the upload failed.
  SDL_Texture* Handle(const Entry& entry);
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
    bool known = false;  // the entry answers for the picture's current revision
    bool stale = false;  // the texture (if any) is older than the picture, to be uploaded by Handle()
  };

  bool Upload(const Picture& picture, Slot& slot);
  // The picture as ARGB words, rows from the top, `pitch` bytes apart; true if every pixel is opaque.
  static bool ConvertToArgb(const Picture& picture, std::uint8_t* target, int pitch);
  void Release(Slot& slot);

  SDL_Renderer* renderer_;
  bool smooth_;
  bool uploadWhenNeeded_;
  bool accelerated_ = false;
  int maxTextureSide_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t uploads_ = 0;
  std::unordered_map<const Picture*, Slot> entries_;
  std::vector<std::uint32_t> scratch_;
};

}  // namespace glimmer
