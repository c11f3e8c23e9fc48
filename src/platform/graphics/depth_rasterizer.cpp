/*
 * Draws triangles in software. TextureSampler unpacks a Picture into texels once; DrawTriangle()
 * then walks the pixel rows a triangle covers, interpolates its attributes and writes a pixel only
 * where it is nearer than the value in nearness_. Resize() has to come first, since a buffer
 * without a size draws nothing. Saving and restoring a layer copies colour and nearness together,
 * so later triangles are still tested against the layer's depths. The box from TakeDrawnBox() can
 * be handed to RestoreLayer() to undo just the touched area.
 */
#include "platform/graphics/depth_rasterizer.h"

#include <algorithm>
#include <cmath>

namespace glimmer {

namespace {

// Each channel must already be within 0 to 255, or it would spill into its neighbour.
inline std::uint32_t Pack(int r, int g, int b, int a) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16) |
         (static_cast<std::uint32_t>(a) << 24);
}

}  // namespace

// The texels are a copy, so later edits to the picture do not show here. An empty picture is
// treated as 1 x 1, which leaves sampling a texel to read.
TextureSampler::TextureSampler(const Picture& picture)
    : width_(std::max(1, picture.Width())),
      height_(std::max(1, picture.Height())),
      lastX_(width_ - 1),
      lastY_(height_ - 1),
      scaleX_(static_cast<float>(width_)),
      scaleY_(static_cast<float>(height_)) {
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  texels_.assign(count, 0);
  if (picture.Width() <= 0 || picture.Height() <= 0) return;  // one clear texel
  const std::uint8_t* data = picture.Data();
  if (picture.Format() == PixelFormat::RGBA32) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* p = data + i * 4;
      texels_[i] = Pack(p[0], p[1], p[2], p[3]);
      if (p[3] < 255) opaque_ = false;
    }
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* p = data + i * 3;
      texels_[i] = Pack(p[0], p[1], p[2], 255);
    }
  }
}

void DepthRasterizer::Resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // An unchanged size keeps the pixels and the layer. A new size clears the pixels and drops the
  // layer, which would no longer fit.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  colour_.assign(count, 0);
  nearness_.assign(count, 0.0f);
  DropLayer();
}

void DepthRasterizer::Clear(std::uint32_t rgba) {
  std::fill(colour_.begin(), colour_.end(), rgba);
  // Nearness 0 stands for infinitely far, so whatever is drawn first passes the depth test. The
  // drawn box is not reset here; TakeDrawnBox() does that.
  std::fill(nearness_.begin(), nearness_.end(), 0.0f);
  drawn_ = 0;
}

void DepthRasterizer::SaveLayer() {
  layerColour_ = colour_;
  layerNearness_ = nearness_;
}

void DepthRasterizer::RestoreLayer() {
  // With no layer saved the sizes differ, unless the buffer itself is empty, and the current
  // pixels stay.
  if (layerColour_.size() != colour_.size()) return;
  std::copy(layerColour_.begin(), layerColour_.end(), colour_.begin());
  std::copy(layerNearness_.begin(), layerNearness_.end(), nearness_.begin());
  drawn_ = 0;
}

DepthRasterizer::Box DepthRasterizer::Box::Union(const Box& o) const {
  // An empty box must not take part: joining {0, 0, 0, 0} with {10, 10, 20, 20} by minimum and
  // maximum would stretch the result to the origin.
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void DepthRasterizer::RestoreLayer(const Box& box) {
  if (layerColour_.size() != colour_.size()) return;
  drawn_ = 0;
  // A box may reach past the buffer, for instance one gathered before a Resize(), so it is clipped
  // before any copying.
  const int x0 = std::clamp(box.x0, 0, width_), x1 = std::clamp(box.x1, 0, width_);
  const int y0 = std::clamp(box.y0, 0, height_), y1 = std::clamp(box.y1, 0, height_);
  if (x0 >= x1 || y0 >= y1) return;
  for (int y = y0; y < y1; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x0);
    const std::size_t n = static_cast<std::size_t>(x1 - x0);
    std::copy_n(layerColour_.begin() + static_cast<std::ptrdiff_t>(at), n, colour_.begin() + static_cast<std::ptrdiff_t>(at));
    std::copy_n(layerNearness_.begin() + static_cast<std::ptrdiff_t>(at), n, nearness_.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

DepthRasterizer::Box DepthRasterizer::TakeDrawnBox() {
  Box box = drawnBox_;
  if (box.x1 < box.x0 || box.y1 < box.y0) box = {};
  // The inverted start lets the first row drawn set all four bounds through min and max. If
  // nothing is drawn, the bounds stay inverted and the check above turns them into a plain empty
  // box.
  drawnBox_ = {1 << 30, 1 << 30, -1, -1};
  return box;
}

void DepthRasterizer::DropLayer() {
  layerColour_.clear();
  // clear() alone keeps the capacity; this asks for the memory back.
  layerColour_.shrink_to_fit();
  layerNearness_.clear();
  layerNearness_.shrink_to_fit();
}

void DepthRasterizer::DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                                   const TextureSampler* texture, Color tint) {
  if (width_ <= 0 || height_ <= 0) return;
  // A triangle with any corner at or behind the eye is dropped whole, not clipped, because 1/depth
  // would be infinite or negative. Written this way round, the test also rejects NaN.
  if (!(a.depth > 0 && b.depth > 0 && c.depth > 0)) return;
  // Twice the signed area. The sign is kept for the divisions below, so both windings get correct
  // gradients and both are drawn.
  const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (!(std::fabs(area) > 1e-6f)) return;

  // Attributes that vary linearly on the screen: 1/depth, u/depth, v/depth and the shade.
  const float qa = 1 / a.depth, qb = 1 / b.depth, qc = 1 / c.depth;
  const float attrA[4] = {qa, a.u * qa, a.v * qa, a.shade};
  const float attrB[4] = {qb, b.u * qb, b.v * qb, b.shade};
  const float attrC[4] = {qc, c.u * qc, c.v * qc, c.shade};
  float dx[4], dy[4];
  // Slope of each attribute per pixel to the right and down. With corners at (0, 0), (10, 0) and
  // (0, 10) the area is 100, and an attribute of 0, 1, 0 gives dx = 1 * 10 / 100 = 0.1 and dy = 0.
  for (int k = 0; k < 4; ++k) {
    const float fb = attrB[k] - attrA[k], fc = attrC[k] - attrA[k];
    dx[k] = (fb * (c.y - a.y) - fc * (b.y - a.y)) / area;
    dy[k] = (fc * (b.x - a.x) - fb * (c.x - a.x)) / area;
  }

  // Vertices by height, for the edges crossing each row.
  const RasterVertex* v[3] = {&a, &b, &c};
  std::sort(v, v + 3, [](const RasterVertex* p, const RasterVertex* q) { return p->y < q->y; });
  const float top = v[0]->y, bottom = v[2]->y;
  // A row belongs to the triangle when its centre lies from top up to, but not including, bottom:
  // 2.3 to 5.5 gives rows 2 to 4. Columns follow the same rule, so triangles sharing an edge do
  // not both claim a pixel centre lying on it.
  const int rowFirst = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
  const int rowEnd = std::min(height_, static_cast<int>(std::ceil(bottom - 0.5f)));

  const float tr = tint.r, tg = tint.g, tb = tint.b;
  const float alpha = std::clamp(tint.a, 0.0f, 1.0f);
  // The tint's alpha only decides whether to draw: from one half up, pixels are written fully
  // opaque, without blending.
  if (alpha < 0.5f) return;
  const auto edgeX = [](const RasterVertex& p, const RasterVertex& q, float y) {
    return p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
  };

  for (int row = rowFirst; row < rowEnd; ++row) {
    const float y = static_cast<float>(row) + 0.5f;
    // The long edge (top to bottom) and the short edge this row crosses.
    const float xLong = edgeX(*v[0], *v[2], y);
    // The row centre lies at or below the upper end of the chosen edge and above its lower end, so
    // a horizontal edge, which would divide by zero, is not chosen.
    const float xShort = y < v[1]->y ? edgeX(*v[0], *v[1], y) : edgeX(*v[1], *v[2], y);
    const float left = std::min(xLong, xShort), right = std::max(xLong, xShort);
    const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(right - 0.5f)));
    if (x0 >= x1) continue;
    // The box takes in the whole span before the depth and alpha tests, so it may be larger than
    // the area really changed, but not smaller.
    drawnBox_.x0 = std::min(drawnBox_.x0, x0);
    drawnBox_.x1 = std::max(drawnBox_.x1, x1);
    drawnBox_.y0 = std::min(drawnBox_.y0, row);
    drawnBox_.y1 = std::max(drawnBox_.y1, row + 1);
    // Measured from corner a to the first pixel's centre, which stays right when x0 was cut to the
    // left border.
    const float px = static_cast<float>(x0) + 0.5f - a.x, py = y - a.y;
    float q = attrA[0] + dx[0] * px + dy[0] * py;
    float uq = attrA[1] + dx[1] * px + dy[1] * py;
    float vq = attrA[2] + dx[2] * px + dy[2] * py;
    float s = attrA[3] + dx[3] * px + dy[3] * py;
    const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
    std::uint32_t* out = colour_.data() + base;
    float* near = nearness_.data() + base;
    // Exact perspective every kSegment pixels, straight lines between: the error stays far
    // below a texel while the division and conversions leave the inner loop.
    constexpr int kSegment = 16;
    for (int x = x0; x < x1;) {
      const int end = std::min(x + kSegment, x1);
      const int n = end - x;
      const float qEnd = q + dx[0] * static_cast<float>(n);
      std::int32_t tx = 0, ty = 0, stepX = 0, stepY = 0;
      if (texture) {
        // These values belong to the pixel just past the segment, where the next segment starts,
        // so neighbouring segments join up.
        const float uEnd = (uq + dx[1] * static_cast<float>(n)) / qEnd, vEnd = (vq + dx[2] * static_cast<float>(n)) / qEnd;
        tx = texture->FixedX(uq / q);
        ty = texture->FixedY(vq / q);
        // Integer division loses less than 1/65536 texel per pixel, and each segment starts
        // afresh, so the loss does not build up along the row.
        stepX = (texture->FixedX(uEnd) - tx) / n;
        stepY = (texture->FixedY(vEnd) - ty) / n;
      }
      // Brightness times tint per channel, 8.8 fixed point, straight across the segment.
      const float shadeStart = std::clamp(s, 0.0f, 1.5f) * 256.0f;
      const float shadeEnd = std::clamp(s + dx[3] * static_cast<float>(n), 0.0f, 1.5f) * 256.0f;
      auto fr = static_cast<std::int32_t>(tr * shadeStart * 256), fg = static_cast<std::int32_t>(tg * shadeStart * 256),
           fb = static_cast<std::int32_t>(tb * shadeStart * 256);
      const std::int32_t dr = (static_cast<std::int32_t>(tr * shadeEnd * 256) - fr) / n;
      const std::int32_t dg = (static_cast<std::int32_t>(tg * shadeEnd * 256) - fg) / n;
      const std::int32_t db = (static_cast<std::int32_t>(tb * shadeEnd * 256) - fb) / n;
      float depth = q;
      const float stepDepth = dx[0];
      for (int i = x; i < end; ++i, depth += stepDepth, tx += stepX, ty += stepY, fr += dr, fg += dg, fb += db) {
        // Both sides are 1/depth, so larger is nearer. On a tie the pixel drawn first stays.
        // Testing before sampling spares hidden pixels the texture work.
        if (depth <= near[i]) continue;
        std::uint32_t texel = 0xFFFFFFFFu;
        if (texture) {
          texel = texture->SampleFixed(tx, ty);
          // A cut-out texel leaves nearness untouched as well, so something farther away can still
          // be drawn through the hole.
          if ((texel >> 24) < 128) continue;
        }
        // With tint and shade at 1, fr >> 8 is 256 and a texel of 200 stays 200. At the shade
        // limit of 1.5 it is 384, which makes 300, and the minimum caps that at 255.
        const auto r = std::min<std::uint32_t>(255, ((texel & 0xFFu) * static_cast<std::uint32_t>(fr >> 8)) >> 8);
        const auto g = std::min<std::uint32_t>(255, (((texel >> 8) & 0xFFu) * static_cast<std::uint32_t>(fg >> 8)) >> 8);
        const auto bl = std::min<std::uint32_t>(255, (((texel >> 16) & 0xFFu) * static_cast<std::uint32_t>(fb >> 8)) >> 8);
        out[i] = r | (g << 8) | (bl << 16) | 0xFF000000u;
        near[i] = depth;
        ++drawn_;
      }
      q = qEnd;
      uq += dx[1] * static_cast<float>(n);
      vq += dx[2] * static_cast<float>(n);
      s += dx[3] * static_cast<float>(n);
      x = end;
    }
  }
}

}  // namespace glimmer
