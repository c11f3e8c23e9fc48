#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/big_block_pool.h"

namespace glimmer {

enum class PixelFormat { RGB24, RGBA32 };

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color32&) const = default;
};
static_assert(sizeof(Color32) == 4, "Color32 is copied as RGBA bytes");

// A writable pixel buffer. The origin is the LOWER-LEFT corner and rows are stored bottom row
// first, tightly packed (stride = Width() * BytesPerPixel()), so every (x, y, w, h) block of the
// game addresses it directly.
//
// Out-of-range rules, so that bad coordinates never crash:
// - GetPixel outside the picture returns transparent black {0, 0, 0, 0}; SetPixel outside is ignored.
// - Reads of a block (GetPixels) are REJECTED unless the block lies wholly inside: they return an
//   empty vector and log a warning, since a partial block would be misread by the caller.
// - Writes of a block (SetPixels, CopyBlockFrom) are CLIPPED: only the part that lies inside the
//   picture (and, for CopyBlockFrom, inside the source) is written. SetPixels is rejected if the
//   span does not hold exactly w * h pixels.
// - Non-positive widths or heights are empty blocks (nothing read, nothing written).
//
// An RGB24 picture ignores alpha on writes and reads alpha as 255.
class Picture {
 public:
  // Larger sides are refused by the PNG decoder before it allocates anything.
  static constexpr int kMaxDecodedSide = 16384;

  // Filled with transparent black (RGBA32) or black (RGB24). Negative sizes are taken as 0.
  Picture(int width, int height, PixelFormat format = PixelFormat::RGBA32);
  Picture(const Picture& other);
  Picture& operator=(const Picture& other);
  // The moved-from picture is left 0 x 0 (it still counts as alive until destroyed).
  Picture(Picture&& other) noexcept;
  Picture& operator=(Picture&& other) noexcept;
  ~Picture();

  int Width() const { return width_; }
  int Height() const { return height_; }
  PixelFormat Format() const { return format_; }
  int BytesPerPixel() const { return format_ == PixelFormat::RGBA32 ? 4 : 3; }

  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 color);

  // The block row by row, starting with its bottom row, w * h pixels.
  std::vector<Color32> GetPixels(int x, int y, int w, int h) const;
  void SetPixels(int x, int y, int w, int h, std::span<const Color32> pixels);
  // Copies the w x h block at (sx, sy) of `source` to (dx, dy) of this picture, converting the
  // pixel format if the two differ. `source` may be this picture, overlapping or not.
  void CopyBlockFrom(const Picture& source, int sx, int sy, int w, int h, int dx, int dy);
  void Fill(Color32 color);

  // Reallocates to the new size; the contents are cleared as by the constructor. Counts as a
  // change (Revision() grows) because any uploaded copy no longer matches in size.
  void Resize(int width, int height);
  // A copy bilinearly scaled to width x height (pixel centres mapped onto pixel centres, edges
  // clamped), the way a GPU draws a picture onto an off-screen surface of that size.
  Picture Scaled(int width, int height) const;

  // Marks the pixels changed so that renderers upload them again.
  void Apply();
  // Grows on every Apply() and Resize(). Revisions are unique across the process (a new picture
  // gets a fresh one too), so a renderer can key its uploaded copies by revision.
  std::uint64_t Revision() const { return revision_; }

  const std::uint8_t* Data() const { return pixels_.data(); }
  std::uint8_t* MutableData() { return pixels_.data(); }

  // PNG bytes (rows written top first, as PNG requires); empty on failure.
  std::vector<std::uint8_t> EncodePng() const;
  // Any PNG (palette, grey, 16-bit, interlaced, with or without transparency) becomes RGBA32 if it
  // has alpha or a transparent colour, RGB24 otherwise. Truncated or corrupt data, or a size
  // beyond kMaxDecodedSide, gives nullopt and the reason in `error`.
  //
  // With `largest`, a picture that declares more columns or rows than it allows is refused from
  // its header, before anything is decoded: what the picture's use can hold, not just what fits.
  struct SizeLimit {
    int width;
    int height;
  };
  static std::optional<Picture> DecodePng(std::span<const std::uint8_t> bytes,
                                          std::string* error = nullptr,
                                          std::optional<SizeLimit> largest = std::nullopt);
  static std::optional<Picture> LoadPngFile(const std::filesystem::path& path,
                                            std::string* error = nullptr);
  // Writes through a temporary file and a rename, so a crash never leaves half a picture.
  bool SavePngFile(const std::filesystem::path& path) const;

  // Picture objects alive right now in this process (for memory tests and benchmarks).
  static long LiveCount();

 private:
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  std::size_t Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)) * static_cast<std::size_t>(BytesPerPixel());
  }

  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::RGBA32;
  std::vector<std::uint8_t, BigBlockAllocator<std::uint8_t>> pixels_;
  std::uint64_t revision_ = 0;
};

}  // namespace glimmer
