#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/big_block_pool.h"
#include "platform/graphics/picture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace glimmer {

// Copies of picture regions already scaled to the pixel size they are drawn at. SDL's software
// blitter copies an unscaled picture several times faster than it scales one, and a UI screen
// draws the same sizes every frame. Tint and alpha are never part of a copy: the blitter applies
// them as it draws, so a fade costs no copy per step. Only the software renderer uses it; a GPU
// does this for free.
//
// Scaling a picture is the slow part (a full-screen copy takes longer than a frame): it runs on
// the worker pool from a snapshot of the region, and the picture is drawn directly until its copy
// is ready. Only the upload of the finished copy happens on the main thread.
//
// Headless, where the renderer paints its surface itself, a finished copy stays the worker's
// pixels and is drawn from them: nothing is uploaded, and the first draw costs no more than the next.
//
// One copy per picture region and size at most. A copy is made again when its picture changes,
// and freed once the picture dies or the copy goes unused for kIdleFrames drawn frames; past
// kMaxBytes (a budget a phone can afford) the least recently used go first.
//
// Some copies come back: a screen's background shown at every level change, minutes apart. A
// copy asked for again after it idled out or made room for others (its picture still alive) is
// scaled at the first ask, and from then on kept unused for twice the time it was away, so it is
// ready the next time; one that stays away longer idles out again and learns the longer gap.
// The budget bounds them all the same.
//
// Freeing a full-screen copy gives megabytes back to the system, over a millisecond on the main
// thread: big copies are freed on the worker pool, after the frame that last drew them.
class ScaledTextureCache {
 public:
  static constexpr std::uint64_t kIdleFrames = 120;
  static constexpr std::size_t kMaxBytes = std::size_t{48} << 20;

  struct Copy {
    SDL_Texture* texture = nullptr;
    // Kept as pixels instead (ARGB, rows from the top, `width` apart).
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;
    bool Ready() const { return texture || pixels; }
  };

  // `keepPixels`: copies are kept as pixels for a painter, not as textures of `renderer`.
  explicit ScaledTextureCache(SDL_Renderer* renderer, bool keepPixels = false)
      : renderer_(renderer), keepPixels_(keepPixels) {}
  ~ScaledTextureCache();
  ScaledTextureCache(const ScaledTextureCache&) = delete;
  ScaledTextureCache& operator=(const ScaledTextureCache&) = delete;

  // `region`: x, y, width, height in picture pixels from the lower-left. Null texture on failure,
  // and until the same copy has been asked for in two frames running (copying what changes every
  // frame would cost more than it saves).
  // With `mayStart` false a copy not yet being scaled is left for a later ask (kept alive by this
  // one): copies of hidden pictures are begun a few a frame, since each begins with a copy of
  // its region on the calling thread.
  Copy Get(const std::shared_ptr<const Picture>& picture, const int region[4], int width, int height,
           bool mayStart = true);
  // Begins scaling that copy now, as if it had been asked for in the frame before: a screen about
  // to be shown for the first time (the start screen, surveyed while the scene is still being
  // built) gets its copies made while the program is busy with other things, and its first
  // drawn frame takes those that are ready instead of scaling the pictures as it draws them.
  void Prepare(const std::shared_ptr<const Picture>& picture, const int region[4], int width, int height);
  // A flat rectangle of one colour (RGBA bytes; the alpha is left to the drawing) at that size:
  // blending a ready opaque copy with one alpha is several times faster than the blitter's
  // blended fill.
  Copy GetFlat(int width, int height, const std::uint8_t colour[4]);
  void EndFrame();
  void Clear();

  std::size_t Size() const { return copies_.size(); }
  std::size_t Bytes() const { return bytes_; }
  // Bytes of picture regions copied on the calling thread so far to begin scalings.
  std::uint64_t SnapshotBytes() const { return snapshotBytes_; }

 private:
  struct Key {
    const Picture* picture;
    int region[4];
    int width;
    int height;
    std::uint32_t flatColour;  // RGB of a flat rectangle and a marker byte; 0 for pictures
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  // Full-screen copies are megabytes: they come from the big block pool.
  using CopyPixels = std::vector<std::uint32_t, BigBlockAllocator<std::uint32_t>>;
  // A copy being scaled on the worker pool. The slot owns it; the queued job holds it only weakly,
  // so a copy given up before its job starts frees its snapshot at once and costs the pool nothing
  // (the pool falls behind when levels change faster than it scales).
  struct PendingScale {
    std::shared_ptr<const Picture> block;  // the region's snapshot; dropped once scaled
    std::atomic<bool> done{false};
    bool ok = false;
    std::uint32_t minAlpha = 255;
    CopyPixels pixels;  // ARGB, rows from the top
  };
  struct Slot {
    std::shared_ptr<PendingScale> pending;
    std::weak_ptr<const Picture> picture;
    std::uint64_t revision = 0;
    // The frame the copy was first asked for, or its picture last changed in.
    std::int64_t changedFrame = 0;
    bool failed = false;
    Copy copy;
    CopyPixels pixels;  // the copy, when kept as pixels
    std::size_t bytes = 0;
    std::uint64_t lastUsedFrame = 0;
    // Unused frames it is kept for; longer for a copy that came back after idling out.
    std::uint64_t keepFrames = kIdleFrames;
  };
  // A copy that idled out while its picture lives on, in case it is asked for again.
  struct Departed {
    std::weak_ptr<const Picture> picture;
    std::uint64_t lastUsedFrame = 0;
  };

  Copy Find(const std::shared_ptr<const Picture>& picture, const Key& key, bool mayStart = true);
  // Starts scaling the picture's region on the worker pool; false when the region is not inside it.
  bool StartScaling(const Picture& picture, const Key& key, Slot& slot);
  static void Scale(const Picture& block, int width, int height, PendingScale& result);
  bool Upload(const Key& key, Slot& slot, CopyPixels& pixels, std::uint32_t minAlpha);
  // `later`: a big copy's pixels are freed on the worker pool rather than here.
  void Release(Slot& slot, bool later = true);
  static void FreeLater(CopyPixels& pixels);
  // Notes a copy let go of while its picture lives (idle or over budget), in case it comes back.
  void Depart(const Key& key, const Slot& slot);

  SDL_Renderer* renderer_;
  bool keepPixels_;
  std::uint64_t frame_ = 0;
  std::size_t bytes_ = 0;
  std::uint64_t snapshotBytes_ = 0;
  std::unordered_map<Key, Slot, KeyHash> copies_;
  std::unordered_map<Key, Departed, KeyHash> departed_;
  CopyPixels scratch_;
};

}  // namespace glimmer
