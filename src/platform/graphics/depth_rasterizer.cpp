#include "platform/graphics/depth_rasterizer.h"

#include <algorithm>
#include <cmath>

namespace glimmer {

namespace {

inline std::uint32_t Pack(int r, int g, int b, int a) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16) |
         (static_cast<std::uint32_t>(a) << 24);
}

// Blend of two packed texels by w / 256 toward b, two channels per multiply.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t iw = 256 - w;
  const std::uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
  const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
  return rb | ag;
}

inline int FloorToInt(float v) {
  const int i = static_cast<int>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}

}  // namespace

TextureSampler::TextureSampler(const Picture& picture) : width_(picture.Width()), height_(picture.Height()) {
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  texels_.resize(count);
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

std::uint32_t TextureSampler::Sample(float u, float v) const {
  if (width_ <= 0 || height_ <= 0) return 0;
  const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(width_) - 0.5f;
  const float fy = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(height_) - 0.5f;
  const int x0 = FloorToInt(fx), y0 = FloorToInt(fy);
  const auto wx = static_cast<std::uint32_t>((fx - static_cast<float>(x0)) * 256.0f);
  const auto wy = static_cast<std::uint32_t>((fy - static_cast<float>(y0)) * 256.0f);
  const int xa = std::clamp(x0, 0, width_ - 1), xb = std::clamp(x0 + 1, 0, width_ - 1);
  const int ya = std::clamp(y0, 0, height_ - 1), yb = std::clamp(y0 + 1, 0, height_ - 1);
  const std::uint32_t* rowA = texels_.data() + static_cast<std::size_t>(ya) * static_cast<std::size_t>(width_);
  const std::uint32_t* rowB = texels_.data() + static_cast<std::size_t>(yb) * static_cast<std::size_t>(width_);
  return Lerp(Lerp(rowA[xa], rowA[xb], wx), Lerp(rowB[xa], rowB[xb], wx), wy);
}

void DepthRasterizer::Resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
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
  std::fill(nearness_.begin(), nearness_.end(), 0.0f);
  drawn_ = 0;
}

void DepthRasterizer::SaveLayer() {
  layerColour_ = colour_;
  layerNearness_ = nearness_;
}

void DepthRasterizer::RestoreLayer() {
  if (layerColour_.size() != colour_.size()) return;
  std::copy(layerColour_.begin(), layerColour_.end(), colour_.begin());
  std::copy(layerNearness_.begin(), layerNearness_.end(), nearness_.begin());
  drawn_ = 0;
}

void DepthRasterizer::DropLayer() {
  layerColour_.clear();
  layerColour_.shrink_to_fit();
  layerNearness_.clear();
  layerNearness_.shrink_to_fit();
}

void DepthRasterizer::DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                                   const TextureSampler* texture, Color tint) {
  if (width_ <= 0 || height_ <= 0) return;
  if (!(a.depth > 0 && b.depth > 0 && c.depth > 0)) return;
  const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (!(std::fabs(area) > 1e-6f)) return;

  // Attributes that vary linearly on the screen: 1/depth, u/depth, v/depth and the shade.
  const float qa = 1 / a.depth, qb = 1 / b.depth, qc = 1 / c.depth;
  const float attrA[4] = {qa, a.u * qa, a.v * qa, a.shade};
  const float attrB[4] = {qb, b.u * qb, b.v * qb, b.shade};
  const float attrC[4] = {qc, c.u * qc, c.v * qc, c.shade};
  float dx[4], dy[4];
  for (int k = 0; k < 4; ++k) {
    const float fb = attrB[k] - attrA[k], fc = attrC[k] - attrA[k];
    dx[k] = (fb * (c.y - a.y) - fc * (b.y - a.y)) / area;
    dy[k] = (fc * (b.x - a.x) - fb * (c.x - a.x)) / area;
  }

  // Vertices by height, for the edges crossing each row.
  const RasterVertex* v[3] = {&a, &b, &c};
  std::sort(v, v + 3, [](const RasterVertex* p, const RasterVertex* q) { return p->y < q->y; });
  const float top = v[0]->y, bottom = v[2]->y;
  const int rowFirst = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
  const int rowEnd = std::min(height_, static_cast<int>(std::ceil(bottom - 0.5f)));

  const float tr = tint.r, tg = tint.g, tb = tint.b;
  const float alpha = std::clamp(tint.a, 0.0f, 1.0f);
  if (alpha < 0.5f) return;
  const auto edgeX = [](const RasterVertex& p, const RasterVertex& q, float y) {
    return p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
  };

  for (int row = rowFirst; row < rowEnd; ++row) {
    const float y = static_cast<float>(row) + 0.5f;
    // The long edge (top to bottom) and the short edge this row crosses.
    const float xLong = edgeX(*v[0], *v[2], y);
    const float xShort = y < v[1]->y ? edgeX(*v[0], *v[1], y) : edgeX(*v[1], *v[2], y);
    const float left = std::min(xLong, xShort), right = std::max(xLong, xShort);
    const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(right - 0.5f)));
    if (x0 >= x1) continue;
    const float px = static_cast<float>(x0) + 0.5f - a.x, py = y - a.y;
    float q = attrA[0] + dx[0] * px + dy[0] * py;
    float uq = attrA[1] + dx[1] * px + dy[1] * py;
    float vq = attrA[2] + dx[2] * px + dy[2] * py;
    float s = attrA[3] + dx[3] * px + dy[3] * py;
    const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
    std::uint32_t* out = colour_.data() + base;
    float* near = nearness_.data() + base;
    for (int x = x0; x < x1; ++x, q += dx[0], uq += dx[1], vq += dx[2], s += dx[3]) {
      if (q <= near[x]) continue;
      std::uint32_t texel = 0xFFFFFFFFu;
      if (texture) {
        const float inv = 1 / q;
        texel = texture->Sample(uq * inv, vq * inv);
        if ((texel >> 24) < 128) continue;
      }
      const float shade = std::clamp(s, 0.0f, 1.5f) * 256.0f;
      const auto fr = static_cast<std::uint32_t>(tr * shade), fg = static_cast<std::uint32_t>(tg * shade),
                 fb = static_cast<std::uint32_t>(tb * shade);
      const std::uint32_t r = std::min<std::uint32_t>(255, ((texel & 0xFFu) * fr) >> 8);
      const std::uint32_t g = std::min<std::uint32_t>(255, (((texel >> 8) & 0xFFu) * fg) >> 8);
      const std::uint32_t bl = std::min<std::uint32_t>(255, (((texel >> 16) & 0xFFu) * fb) >> 8);
      out[x] = r | (g << 8) | (bl << 16) | 0xFF000000u;
      near[x] = q;
      ++drawn_;
    }
  }
}

}  // namespace glimmer
