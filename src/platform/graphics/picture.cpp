/*
 * Stores pixels as one tightly packed byte array, 3 or 4 bytes each, and reads, writes, copies and
 * scales them. Block operations check or clip their rectangle first and then move whole rows,
 * converting between formats on the way. Writing pixels leaves the revision as it was, so a batch
 * of edits is finished with Apply(); copying, move assignment and Resize() draw a new revision
 * themselves. The revision and live counters are atomic and shared by all pictures, but the pixels
 * have no locking.
 */
#include "platform/graphics/picture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"

namespace glimmer {

namespace {

std::atomic<long> live_pictures{0};
std::atomic<std::uint64_t> last_revision{0};

// fetch_add returns the old value, so the first revision is 1. One counter serves all pictures, so
// two of them do not draw the same number; relaxed order is enough because no other data depends
// on it.
std::uint64_t NextRevision() { return last_revision.fetch_add(1, std::memory_order_relaxed) + 1; }

std::vector<std::uint8_t, BigBlockAllocator<std::uint8_t>> ClearedPixels(int width, int height, PixelFormat format) {
  const std::size_t bytes_per_pixel = format == PixelFormat::RGBA32 ? 4 : 3;
  // Widened before multiplying, because 30000 x 30000 x 4 bytes would overflow an int. Callers
  // clamp negative sizes to 0 first; the cast would turn -1 into a huge count.
  return std::vector<std::uint8_t, BigBlockAllocator<std::uint8_t>>(
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytes_per_pixel, 0);
}

// A block clipped against a w x h area: the part of [x, x + w) x [y, y + h) inside it, with the
// shift applied so that a second rectangle moved along stays aligned.
struct ClippedSpan {
  int start = 0;   // first index inside the area
  int skip = 0;    // how many leading elements of the block were cut off
  int length = 0;  // elements kept
};

// The 64-bit arguments keep position + length from overflowing. Clip(-3, 10, 5) gives start 0,
// skip 3 and length 5. When nothing is left the length is 0, which callers have to test before
// using the span.
ClippedSpan Clip(long long position, long long length, int limit) {
  ClippedSpan span;
  if (length <= 0) return span;
  const long long begin = std::max<long long>(position, 0);
  const long long end = std::min<long long>(position + length, limit);
  if (end <= begin) return span;
  span.start = static_cast<int>(begin);
  span.skip = static_cast<int>(begin - position);
  span.length = static_cast<int>(end - begin);
  return span;
}

void ReadColor(const std::uint8_t* pixel, PixelFormat format, Color32& color) {
  color.r = pixel[0];
  color.g = pixel[1];
  color.b = pixel[2];
  color.a = format == PixelFormat::RGBA32 ? pixel[3] : 255;
}

void WriteColor(std::uint8_t* pixel, PixelFormat format, Color32 color) {
  pixel[0] = color.r;
  pixel[1] = color.g;
  pixel[2] = color.b;
  if (format == PixelFormat::RGBA32) pixel[3] = color.a;
}

// Converts one run of pixels between formats (or copies it when they agree).
void ConvertRow(const std::uint8_t* source, PixelFormat source_format, std::uint8_t* target,
                PixelFormat target_format, int count) {
  // This has to stay memmove, because CopyBlockFrom() may pass overlapping runs of one picture.
  // The converting loops below would not cope with overlap, but within one picture the formats
  // agree and they are not reached.
  if (source_format == target_format) {
    std::memmove(target, source, static_cast<std::size_t>(count) * (source_format == PixelFormat::RGBA32 ? 4 : 3));
    return;
  }
  if (source_format == PixelFormat::RGBA32) {  // to RGB24: drop alpha
    for (int i = 0; i < count; ++i) {
      target[3 * i] = source[4 * i];
      target[3 * i + 1] = source[4 * i + 1];
      target[3 * i + 2] = source[4 * i + 2];
    }
  } else {  // to RGBA32: opaque
    for (int i = 0; i < count; ++i) {
      target[4 * i] = source[3 * i];
      target[4 * i + 1] = source[3 * i + 1];
      target[4 * i + 2] = source[3 * i + 2];
      target[4 * i + 3] = 255;
    }
  }
}

}  // namespace

// The pixels are sized from the clamped members, not the parameters, so width_ and height_ must be
// declared before pixels_ in the class: that order decides which is initialised first.
Picture::Picture(int width, int height, PixelFormat format)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      format_(format),
      pixels_(ClearedPixels(width_, height_, format)),
      revision_(NextRevision()) {
  live_pictures.fetch_add(1, std::memory_order_relaxed);
}

// A copy draws its own revision, since from here on the two pictures can be edited apart.
Picture::Picture(const Picture& other)
    : width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      pixels_(other.pixels_),
      revision_(NextRevision()) {
  live_pictures.fetch_add(1, std::memory_order_relaxed);
}

Picture& Picture::operator=(const Picture& other) {
  if (this != &other) {
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    pixels_ = other.pixels_;
    revision_ = NextRevision();
  }
  return *this;
}

// The same content merely changes its owner, so the revision moves along with it.
Picture::Picture(Picture&& other) noexcept
    : width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      pixels_(std::move(other.pixels_)),
      revision_(other.revision_) {
  // Leaves the source a valid 0 x 0 picture; its old size would no longer match the emptied array.
  other.width_ = 0;
  other.height_ = 0;
  other.pixels_.clear();
  // The emptied source still exists and will subtract one in its own destructor, so the new object
  // has to be counted too.
  live_pictures.fetch_add(1, std::memory_order_relaxed);
}

Picture& Picture::operator=(Picture&& other) noexcept {
  if (this != &other) {
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    pixels_ = std::move(other.pixels_);
    // Unlike move construction, this replaces what an existing picture held, so a fresh number
    // marks the change.
    revision_ = NextRevision();
    other.width_ = 0;
    other.height_ = 0;
    other.pixels_.clear();
  }
  return *this;
}

Picture::~Picture() { live_pictures.fetch_sub(1, std::memory_order_relaxed); }

long Picture::LiveCount() { return live_pictures.load(std::memory_order_relaxed); }

// A position outside the picture reads as transparent black; SetPixel() ignores one.
Color32 Picture::GetPixel(int x, int y) const {
  Color32 color{0, 0, 0, 0};
  if (Contains(x, y)) ReadColor(pixels_.data() + Offset(x, y), format_, color);
  return color;
}

void Picture::SetPixel(int x, int y, Color32 color) {
  if (Contains(x, y)) WriteColor(pixels_.data() + Offset(x, y), format_, color);
}

std::vector<Color32> Picture::GetPixels(int x, int y, int w, int h) const {
  std::vector<Color32> block;
  if (w <= 0 || h <= 0) return block;
  // A block that is partly outside is refused, not clipped as in SetPixels(), and the result is
  // empty. Widening keeps x + w from overflowing.
  if (x < 0 || y < 0 || static_cast<long long>(x) + w > width_ ||
      static_cast<long long>(y) + h > height_) {
    Log::Warning("Picture::GetPixels: block (", x, ", ", y, ", ", w, ", ", h,
                 ") lies outside the ", width_, " x ", height_, " picture");
    return block;
  }
  block.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* source = pixels_.data() + Offset(x, y + row);
    Color32* target = block.data() + static_cast<std::size_t>(row) * w;
    if (format_ == PixelFormat::RGBA32) {
      // Copying raw bytes relies on Color32 being exactly four bytes in the order r, g, b, a, the
      // same as an RGBA32 pixel.
      std::memcpy(target, source, static_cast<std::size_t>(w) * 4);
    } else {
      ConvertRow(source, PixelFormat::RGB24, reinterpret_cast<std::uint8_t*>(target),
                 PixelFormat::RGBA32, w);
    }
  }
  return block;
}

void Picture::SetPixels(int x, int y, int w, int h, std::span<const Color32> pixels) {
  if (w <= 0 || h <= 0) return;
  // The count must match the whole block, even if part of it falls outside the picture, because
  // rows are found by stepping w at a time.
  if (pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
    Log::Warning("Picture::SetPixels: ", pixels.size(), " pixels given for a ", w, " x ", h,
                 " block");
    return;
  }
  const ClippedSpan columns = Clip(x, w, width_);
  const ClippedSpan rows = Clip(y, h, height_);
  if (columns.length == 0 || rows.length == 0) return;
  for (int row = 0; row < rows.length; ++row) {
    // A 4 x 4 block placed at (-1, -2) loses one column and two rows, so reading starts at index 2
    // * 4 + 1 = 9.
    const Color32* source =
        pixels.data() + static_cast<std::size_t>(rows.skip + row) * w + columns.skip;
    ConvertRow(reinterpret_cast<const std::uint8_t*>(source), PixelFormat::RGBA32,
               pixels_.data() + Offset(columns.start, rows.start + row), format_, columns.length);
  }
}

void Picture::CopyBlockFrom(const Picture& source, int sx, int sy, int w, int h, int dx, int dy) {
  if (w <= 0 || h <= 0) return;
  // Clip against the source first, then shift the destination by what was cut off, then clip
  // against the destination and shift the source back the same way.
  ClippedSpan source_columns = Clip(sx, w, source.width_);
  ClippedSpan source_rows = Clip(sy, h, source.height_);
  if (source_columns.length == 0 || source_rows.length == 0) return;
  const ClippedSpan columns =
      Clip(static_cast<long long>(dx) + source_columns.skip, source_columns.length, width_);
  const ClippedSpan rows = Clip(static_cast<long long>(dy) + source_rows.skip, source_rows.length, height_);
  if (columns.length == 0 || rows.length == 0) return;
  // Example with both pictures 100 wide, sx = -2, w = 10, dx = -3: the source clip keeps 8 columns
  // from 0 and skips 2, so the destination begins at -1. Its clip skips one more and keeps 7, and
  // source column 1 lands in column 0.
  const int from_x = source_columns.start + columns.skip;
  const int from_y = source_rows.start + rows.skip;

  if (&source == this) {
    // Overlapping rows within one buffer: walk rows away from the overlap; memmove handles the
    // overlap inside a row.
    if (rows.start > from_y) {
      // The last row goes first here. Copying rows 0 to 2 onto 1 to 3 in forward order would
      // overwrite row 1 before it was read.
      for (int row = rows.length - 1; row >= 0; --row) {
        ConvertRow(pixels_.data() + Offset(from_x, from_y + row), format_,
                   pixels_.data() + Offset(columns.start, rows.start + row), format_,
                   columns.length);
      }
    } else {
      for (int row = 0; row < rows.length; ++row) {
        ConvertRow(pixels_.data() + Offset(from_x, from_y + row), format_,
                   pixels_.data() + Offset(columns.start, rows.start + row), format_,
                   columns.length);
      }
    }
    return;
  }
  for (int row = 0; row < rows.length; ++row) {
    ConvertRow(source.pixels_.data() + source.Offset(from_x, from_y + row), source.format_,
               pixels_.data() + Offset(columns.start, rows.start + row), format_, columns.length);
  }
}

void Picture::Fill(Color32 color) {
  // A picture without pixels has no first row to write or replicate.
  if (pixels_.empty()) return;
  const int bytes_per_pixel = BytesPerPixel();
  // Fill the first row pixel by pixel, then replicate it.
  std::uint8_t* row = pixels_.data();
  for (int x = 0; x < width_; ++x) WriteColor(row + x * bytes_per_pixel, format_, color);
  const std::size_t row_bytes = static_cast<std::size_t>(width_) * bytes_per_pixel;
  for (int y = 1; y < height_; ++y) std::memcpy(row + y * row_bytes, row, row_bytes);
}

// The old content is discarded, not scaled or cropped, and all bytes become 0, even if the size
// stays the same.
void Picture::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_ = ClearedPixels(width_, height_, format_);
  revision_ = NextRevision();
}

namespace {

// One destination column or row: the two source pixels it blends and the weight of the second,
// in 1/256.
struct ScaleTap {
  int first;
  int second;
  int weight;
};

// Matches pixel centres of both sizes, each of which must be at least 1. From 4 pixels to 2 the
// ratio is 2, so target 0 sits at 0.5 * 2 - 0.5 = 0.5 and blends pixels 0 and 1 with weight 128.
// Just two source pixels are used per target, so shrinking to less than half skips some.
std::vector<ScaleTap> ScaleTaps(int target_size, int source_size) {
  std::vector<ScaleTap> taps(static_cast<std::size_t>(target_size));
  const double ratio = static_cast<double>(source_size) / target_size;
  for (int i = 0; i < target_size; ++i) {
    const double position =
        std::clamp((i + 0.5) * ratio - 0.5, 0.0, static_cast<double>(source_size - 1));
    const int first = static_cast<int>(std::floor(position));
    // At the far edge both taps are the same pixel, which avoids reading past the end.
    const int second = std::min(first + 1, source_size - 1);
    taps[static_cast<std::size_t>(i)] = {first, second,
                                         static_cast<int>(std::lround((position - first) * 256.0))};
  }
  return taps;
}

// The channel count is a template parameter so the inner loop unrolls.
template <int kChannels>
void ScaleBilinear(const std::uint8_t* source, int source_width, std::uint8_t* target,
                   const std::vector<ScaleTap>& columns, const std::vector<ScaleTap>& rows) {
  const std::size_t source_stride = static_cast<std::size_t>(source_width) * kChannels;
  const std::size_t target_stride = columns.size() * kChannels;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const ScaleTap& row = rows[y];
    const std::uint8_t* lower = source + static_cast<std::size_t>(row.first) * source_stride;
    const std::uint8_t* upper = source + static_cast<std::size_t>(row.second) * source_stride;
    std::uint8_t* out = target + y * target_stride;
    for (const ScaleTap& column : columns) {
      const int left = column.first * kChannels;
      const int right = column.second * kChannels;
      for (int c = 0; c < kChannels; ++c) {
        // Weights add up to 256 in each direction, so the blended sum is 65536 times the channel
        // value. Adding 32768, half of that, rounds to nearest before the shift; the largest sum,
        // 255 * 65536 + 32768, fits in an int and still yields 255.
        const int bottom = lower[left + c] * (256 - column.weight) + lower[right + c] * column.weight;
        const int top = upper[left + c] * (256 - column.weight) + upper[right + c] * column.weight;
        *out++ = static_cast<std::uint8_t>((bottom * (256 - row.weight) + top * row.weight + 32768) >> 16);
      }
    }
  }
}

}  // namespace

Picture Picture::Scaled(int width, int height) const {
  Picture scaled(width, height, format_);
  // An empty source gives a cleared picture of the requested size. Returning here also keeps zero
  // sizes out of ScaleTaps(), which divides by the target size.
  if (scaled.pixels_.empty() || pixels_.empty()) return scaled;
  const std::vector<ScaleTap> columns = ScaleTaps(scaled.width_, width_);
  const std::vector<ScaleTap> rows = ScaleTaps(scaled.height_, height_);
  if (format_ == PixelFormat::RGBA32) {
    ScaleBilinear<4>(pixels_.data(), width_, scaled.pixels_.data(), columns, rows);
  } else {
    ScaleBilinear<3>(pixels_.data(), width_, scaled.pixels_.data(), columns, rows);
  }
  return scaled;
}

void Picture::Apply() { revision_ = NextRevision(); }

}  // namespace glimmer
