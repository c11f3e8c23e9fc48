#include "platform/sdl/renderer_surface_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glimmer {

namespace {

// (v + 127) / 255 for v in 0 .. 255 * 255, without a division.
[[gnu::always_inline]] inline std::uint32_t Div255(std::uint32_t v) {
  v += 128;
  return (v + (v >> 8)) >> 8;
}

// `source` (ARGB) multiplied by `colour` added to a pixel: each colour channel grows by
// Div255(c * a), c = Div255(s * tint) and a = Div255(sa * alpha), up to 255; the pixel's alpha stays.
[[gnu::always_inline]] inline std::uint32_t AddOne(std::uint32_t d, std::uint32_t s, const std::uint8_t colour[4]) {
  const std::uint32_t a = Div255((s >> 24) * std::uint32_t{colour[3]});
  std::uint32_t out = d & 0xFF000000u;
  for (int shift = 0, channel = 2; shift < 24; shift += 8, --channel) {
    const std::uint32_t c = Div255((s >> shift & 0xFF) * std::uint32_t{colour[channel]});
    out |= std::min(255u, (d >> shift & 0xFF) + Div255(c * a)) << shift;
  }
  return out;
}

// Each channel of a pixel after `source` (ARGB), multiplied by `colour`, is blended over it:
// c = Div255(s * tint), a = Div255(sa * alpha), out = Div255(c * a + d * (255 - a)), the alpha
// channel taken as a source channel of 255. That is what Put gives for every colour channel (and
// a fully transparent texel leaves the pixel as it is, a fully opaque one replaces it).
[[gnu::always_inline]] inline std::uint32_t BlendOne(std::uint32_t d, std::uint32_t s, const std::uint32_t tint[4]) {
  const std::uint32_t a = Div255((s >> 24) * tint[3]), keep = 255 - a;
  std::uint32_t out = (Div255(255 * a + (d >> 24) * keep)) << 24;
  for (int shift = 0, channel = 2; shift < 24; shift += 8, --channel) {
    const std::uint32_t c = Div255((s >> shift & 0xFF) * tint[channel]);
    out |= Div255(c * a + (d >> shift & 0xFF) * keep) << shift;
  }
  return out;
}

#if defined(__SSE2__)
[[gnu::always_inline]] inline __m128i Div255x8(__m128i v) {
  v = _mm_add_epi16(v, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

// Two pixels, widened to 16 bits a channel.
[[gnu::always_inline]] inline __m128i BlendTwo(__m128i d, __m128i s, __m128i tint, __m128i alphaLanes) {
  const __m128i tinted = Div255x8(_mm_mullo_epi16(s, tint));
  __m128i a = _mm_shufflelo_epi16(tinted, _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i c = _mm_or_si128(_mm_andnot_si128(alphaLanes, tinted), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
  const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return Div255x8(_mm_add_epi16(_mm_mullo_epi16(c, a), _mm_mullo_epi16(d, keep)));
}
#endif

// `count` pixels of `source` (or the one pixel `*source` for all of them) over `line`, or over
// `under` into `line` (kOverUnder).
template <bool kOneSource, bool kOverUnder = false>
void BlendRun(std::uint32_t* line, const std::uint32_t* under, const std::uint32_t* source, int count,
              const std::uint8_t colour[4]) {
  if constexpr (!kOverUnder) under = line;
  const std::uint32_t tint[4] = {colour[0], colour[1], colour[2], colour[3]};
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i tintLanes = _mm_setr_epi16(colour[2], colour[1], colour[0], colour[3], colour[2], colour[1], colour[0], colour[3]);
  const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  const __m128i one = _mm_set1_epi32(static_cast<int>(*source));
  const bool plainTint = colour[0] == 255 && colour[1] == 255 && colour[2] == 255 && colour[3] == 255;
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; x + 4 <= count; x += 4) {
    const __m128i s = kOneSource ? one : _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
    // Four texels with nothing to show leave the pixels as they are, four opaque ones as they
    // are replace them: what the blend below gives, without it.
    const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBytes), zero));
    if (clear == 0xFFFF) {
      if constexpr (kOverUnder) _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + x)));
      continue;
    }
    if (plainTint && clear == 0 && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBytes), alphaBytes)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + x));
    const __m128i low = BlendTwo(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero), tintLanes, alphaLanes);
    const __m128i high = BlendTwo(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero), tintLanes, alphaLanes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), _mm_packus_epi16(low, high));
  }
#endif
  for (; x < count; ++x) line[x] = BlendOne(under[x], kOneSource ? *source : source[x], tint);
}

#if defined(__SSE2__)
// Div255(s * alpha + d * keep) in each 16-bit lane; Div255 of a value below 2^16 - 128 is the high
// half of (v + 128) * 257.
[[gnu::always_inline]] inline __m128i FadeLanes(__m128i s, __m128i d, __m128i alpha, __m128i keep) {
  const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, alpha), _mm_mullo_epi16(d, keep)), _mm_set1_epi16(128));
  return _mm_mulhi_epu16(sum, _mm_set1_epi16(257));
}
#endif

// An opaque picture at one alpha, untinted (a full-screen picture fading in or out) over `under`,
// into `line`: every channel is Div255(s * alpha + d * (255 - alpha)), what BlendRun gives for it
// (a tinted texel is s itself, its alpha is `alpha`, the alpha channel's source is 255 as an opaque
// texel's is), for a fraction of the work.
void FadeRun(std::uint32_t* line, const std::uint32_t* under, const std::uint32_t* source, int count, std::uint32_t alpha) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaLanes = _mm_set1_epi16(static_cast<short>(alpha));
  const __m128i keepLanes = _mm_set1_epi16(static_cast<short>(255 - alpha));
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; x + 4 <= count; x += 4) {
    const __m128i s = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x)), alphaBytes);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + x));
    const __m128i low = FadeLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), alphaLanes, keepLanes);
    const __m128i high = FadeLanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), alphaLanes, keepLanes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), _mm_packus_epi16(low, high));
  }
#endif
  const std::uint32_t tint[4] = {255, 255, 255, alpha};
  for (; x < count; ++x) line[x] = BlendOne(under[x], source[x] | 0xFF000000u, tint);
}

bool White(const std::uint8_t colour[4]) { return colour[0] == 255 && colour[1] == 255 && colour[2] == 255; }

std::uint32_t Packed(const std::uint8_t colour[4]) {
  return 0xFF000000u | std::uint32_t{colour[0]} << 16 | std::uint32_t{colour[1]} << 8 | colour[2];
}

// `count` pixels of `line` under one translucent colour (alpha 1 .. 254): what BlendOne gives for
// an opaque texel of that colour under a tint of that alpha, with the colour's share worked out once.
void BlendOneColourRun(std::uint32_t* line, int count, const std::uint8_t colour[4]) {
  const std::uint32_t a = colour[3], keep = 255 - a;
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // c * a + 128 a channel (the alpha channel's source is 255), then (v + (v >> 8)) >> 8 is Div255.
  const __m128i share = _mm_setr_epi16(static_cast<short>(colour[2] * a + 128), static_cast<short>(colour[1] * a + 128),
                                       static_cast<short>(colour[0] * a + 128), static_cast<short>(255 * a + 128),
                                       static_cast<short>(colour[2] * a + 128), static_cast<short>(colour[1] * a + 128),
                                       static_cast<short>(colour[0] * a + 128), static_cast<short>(255 * a + 128));
  const __m128i keepLanes = _mm_set1_epi16(static_cast<short>(keep));
  // v stays below 2^16 - 128 (d * keep + c * a + 128 <= 255 * 255 + 128), where (v + (v >> 8)) >> 8 is
  // the high half of v * 257: one multiplication for two shifts and an addition.
  const __m128i by257 = _mm_set1_epi16(257);
  auto half = [&](__m128i d) { return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(d, keepLanes), share), by257); };
  for (; x + 4 <= count; x += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
    const __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(d, zero)), half(_mm_unpackhi_epi8(d, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), out);
  }
#endif
  const std::uint32_t packed = Packed(colour);
  const std::uint32_t tint[4] = {255, 255, 255, a};
  for (; x < count; ++x) line[x] = BlendOne(line[x], packed, tint);
}

// `count` pixels of `source` (or the one pixel `*source` for all of them) added to `line`: each
// colour channel grows by Div255(c * a), c and a the texel's tinted channel and alpha, up to 255;
// the pixel's alpha stays (AddOne for each).
template <bool kOneSource>
void AddRun(std::uint32_t* line, const std::uint32_t* source, int count, const std::uint8_t colour[4]) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i tintLanes = _mm_setr_epi16(colour[2], colour[1], colour[0], colour[3], colour[2], colour[1], colour[0], colour[3]);
  const __m128i colourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
  auto half = [&](__m128i s) {
    const __m128i tinted = Div255x8(_mm_mullo_epi16(s, tintLanes));
    __m128i a = _mm_shufflelo_epi16(tinted, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_and_si128(Div255x8(_mm_mullo_epi16(tinted, a)), colourLanes);
  };
  const __m128i one = _mm_set1_epi32(static_cast<int>(*source));
  const __m128i oneAdded = _mm_packus_epi16(half(_mm_unpacklo_epi8(one, zero)), half(_mm_unpackhi_epi8(one, zero)));
  for (; x + 4 <= count; x += 4) {
    __m128i added = oneAdded;
    if constexpr (!kOneSource) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
      added = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero)), half(_mm_unpackhi_epi8(s, zero)));
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), _mm_adds_epu8(d, added));
  }
#endif
  for (; x < count; ++x) line[x] = AddOne(line[x], kOneSource ? *source : source[x], colour);
}

// `count` texels of `source`, tinted, replacing the pixels of `line` (alpha 255, the texels' own ignored).
void TintedCopyRun(std::uint32_t* line, const std::uint32_t* source, int count, const std::uint8_t colour[4]) {
  int x = 0;
  if (White(colour)) {
    for (; x < count; ++x) line[x] = source[x] | 0xFF000000u;
    return;
  }
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i tintLanes = _mm_setr_epi16(colour[2], colour[1], colour[0], 255, colour[2], colour[1], colour[0], 255);
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; x + 4 <= count; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
    const __m128i low = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tintLanes));
    const __m128i high = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tintLanes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), _mm_or_si128(_mm_packus_epi16(low, high), alphaBytes));
  }
#endif
  for (; x < count; ++x) {
    const std::uint32_t s = source[x];
    line[x] = 0xFF000000u | Div255((s >> 16 & 0xFF) * std::uint32_t{colour[0]}) << 16 |
              Div255((s >> 8 & 0xFF) * std::uint32_t{colour[1]}) << 8 | Div255((s & 0xFF) * std::uint32_t{colour[2]});
  }
}

// `count` pixels of `line` under one colour.
void FlatRun(std::uint32_t* line, int count, const std::uint8_t colour[4], SurfacePainter::Blend blend) {
  if (count <= 0) return;
  const std::uint32_t packed = Packed(colour);
  switch (blend) {
    case SurfacePainter::Blend::None:
      std::fill(line, line + count, packed);
      return;
    case SurfacePainter::Blend::Blend:
      if (colour[3] == 0) return;
      if (colour[3] == 255) {
        std::fill(line, line + count, packed);
      } else {
        BlendOneColourRun(line, count, colour);
      }
      return;
    case SurfacePainter::Blend::Add: {
      const std::uint8_t alphaOnly[4] = {255, 255, 255, colour[3]};
      AddRun<true>(line, &packed, count, alphaOnly);
      return;
    }
  }
}

#if defined(__SSE2__)
// Four texels as their bytes lie in a picture (R, G, B, then A or the next texel's first byte), as
// ARGB pixels, with `alphaBits` set (0xFF000000 in each lane for a texel without alpha).
[[gnu::always_inline]] inline __m128i ArgbOfTexels(const std::uint32_t texels[4], __m128i alphaBits) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels));
  const __m128i redBlue = _mm_and_si128(v, _mm_set1_epi32(0x00FF00FF));
  const __m128i swapped = _mm_or_si128(_mm_and_si128(v, _mm_set1_epi32(static_cast<int>(0xFF00FF00u))),
                                       _mm_or_si128(_mm_slli_epi32(redBlue, 16), _mm_srli_epi32(redBlue, 16)));
  return _mm_or_si128(swapped, alphaBits);
}
#endif

// The texels under the centres of pixels `from` .. `to` of a row whose texture coordinates are
// u = uRow + uDx * x and t = tRow + tDx * x (from the picture's top-left, 0 .. 1), nearest, as ARGB
// (alpha 255 for a picture without one). A pixel's texel depends on its place alone, never on
// where the run starts. `out` has room for three texels more than the run.
void SampleRow(const Picture& picture, float uRow, float tRow, float uDx, float tDx, long from, long to,
               std::uint32_t* out) {
  const int textureWidth = picture.Width(), textureHeight = picture.Height();
  const float width = static_cast<float>(textureWidth), height = static_cast<float>(textureHeight);
  const std::uint8_t* data = picture.Data();
  const bool rgba = picture.Format() == PixelFormat::RGBA32;
  const int bytesPerPixel = picture.BytesPerPixel();
  // Texel index of column tx in row `fromTop` rows below the top: rows are stored from the bottom.
  const long lastRowStart = static_cast<long>(textureHeight - 1) * textureWidth;
  long px = from;
#if defined(__SSE2__)
  if (textureWidth < 32768 && textureHeight < 32768) {
    const __m128 uRowV = _mm_set1_ps(uRow), tRowV = _mm_set1_ps(tRow), uDxV = _mm_set1_ps(uDx), tDxV = _mm_set1_ps(tDx);
    const __m128 widthV = _mm_set1_ps(width), heightV = _mm_set1_ps(height), zero = _mm_setzero_ps();
    const __m128 lastColumn = _mm_set1_ps(width - 1), lastRow = _mm_set1_ps(height - 1);
    const __m128 lanes = _mm_setr_ps(0, 1, 2, 3);
    // Column * 1 + row * -width in each 32-bit lane, from the two as 16-bit halves.
    const __m128i weights = _mm_set1_epi32(static_cast<int>(1u | static_cast<std::uint32_t>(-textureWidth) << 16));
    const __m128i base = _mm_set1_epi32(static_cast<int>(lastRowStart));
    for (; px < to; px += 4) {
      const __m128 x = _mm_add_ps(_mm_set1_ps(static_cast<float>(px)), lanes);
      // The same operations as the scalar form below, lane by lane, so the same texels; clamping
      // before truncation clamps the truncated value.
      const __m128 u = _mm_mul_ps(_mm_add_ps(uRowV, _mm_mul_ps(uDxV, x)), widthV);
      const __m128 t = _mm_mul_ps(_mm_add_ps(tRowV, _mm_mul_ps(tDxV, x)), heightV);
      const __m128i column = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(u, zero), lastColumn));
      const __m128i row = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(t, zero), lastRow));
      const __m128i pairs = _mm_or_si128(column, _mm_slli_epi32(row, 16));
      // Clamped, lanes past the run's end still name texels of the picture: all four are read,
      // and written to the three spare places `out` has after the run.
      alignas(16) std::int32_t at[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_add_epi32(base, _mm_madd_epi16(pairs, weights)));
      std::uint32_t* put = out + (px - from);
      if (rgba) {
        std::uint32_t texels[4];
        for (int i = 0; i < 4; ++i) std::memcpy(&texels[i], data + static_cast<std::size_t>(at[i]) * 4, 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(put), ArgbOfTexels(texels, _mm_setzero_si128()));
        continue;
      }
      for (int i = 0; i < 4; ++i) {
        const std::uint8_t* in = data + static_cast<std::size_t>(at[i]) * 3;
        put[i] = 0xFF000000u | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
      }
    }
    return;
  }
#endif
  for (; px < to; ++px) {
    const float u = uRow + uDx * static_cast<float>(px), t = tRow + tDx * static_cast<float>(px);
    const int column = std::clamp(static_cast<int>(u * width), 0, textureWidth - 1);
    const int row = std::clamp(static_cast<int>(t * height), 0, textureHeight - 1);
    const std::uint8_t* in =
        data + static_cast<std::size_t>(lastRowStart - static_cast<long>(row) * textureWidth + column) * bytesPerPixel;
    out[px - from] = (rgba ? std::uint32_t{in[3]} : 255u) << 24 | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
  }
}

}  // namespace

SurfacePainter::Box SurfacePainter::Inside(Box box) const {
  return {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, surface_->w), std::min(box.y1, surface_->h)};
}

void SurfacePainter::DrawScaled(const Picture& picture, const int region[4], int x0, int y0, int width, int height,
                                const std::uint8_t colour[4], Blend blend, Box clip, const std::uint32_t* under,
                                int underStride) {
  if (width <= 0 || height <= 0 || region[2] <= 0 || region[3] <= 0) return;
  const Box drawn = Inside({std::max(x0, clip.x0), std::max(y0, clip.y0), std::min(x0 + width, clip.x1),
                            std::min(y0 + height, clip.y1)});
  if (drawn.x1 <= drawn.x0 || drawn.y1 <= drawn.y0) return;
  const int bytesPerPixel = picture.BytesPerPixel();
  // Drawn without blending, a texel's own alpha counts for nothing.
  const bool hasAlpha = picture.Format() == PixelFormat::RGBA32 && blend != Blend::None;
  const int count = drawn.x1 - drawn.x0;
  // The texel under each column's centre, counted from the rectangle's own corner.
  columns_.resize(static_cast<std::size_t>(count));
  for (int x = drawn.x0; x < drawn.x1; ++x) {
    const long texel = (2L * (x - x0) + 1) * region[2] / (2L * width);
    columns_[static_cast<std::size_t>(x - drawn.x0)] = (region[0] + static_cast<int>(texel)) * bytesPerPixel;
  }
  const std::size_t stride = static_cast<std::size_t>(picture.Width()) * bytesPerPixel;
  const std::uint8_t opaqueColour[4] = {colour[0], colour[1], colour[2], 255};
  const std::uint8_t* tint = blend == Blend::None ? opaqueColour : colour;
  // An opaque texel as it is: the scaled row is the drawn one.
  const bool plain = White(tint) && tint[3] == 255 && !hasAlpha;
  // Untinted opaque texels at one alpha (a full-screen picture fading before its copy is ready).
  const bool fade = White(tint) && !hasAlpha && tint[3] > 0;
  row_.resize(static_cast<std::size_t>(count));
  auto* pixels = static_cast<std::uint8_t*>(surface_->pixels);
  const std::size_t pictureBytes = stride * static_cast<std::size_t>(picture.Height());
  int lastRow = -1;
  for (int y = drawn.y0; y < drawn.y1; ++y) {
    const long fromTop = (2L * (y - y0) + 1) * region[3] / (2L * height);
    const int row = region[1] + region[3] - 1 - static_cast<int>(fromTop);
    // Scaled up, several target rows show one picture row: it is widened once.
    if (row != lastRow) {
      const std::uint8_t* source = picture.Data() + static_cast<std::size_t>(row) * stride;
      std::uint32_t* out = row_.data();
      int i = 0;
#if defined(__SSE2__)
      // Four bytes read at each texel: whole texels of a picture with alpha, for one without the
      // next texel's first byte too (its alpha set after), as long as that byte is in the picture.
      const std::size_t left = pictureBytes - static_cast<std::size_t>(source - picture.Data());
      const __m128i alphaBits = _mm_set1_epi32(hasAlpha ? 0 : static_cast<int>(0xFF000000u));
      for (; i + 4 <= count && static_cast<std::size_t>(columns_[static_cast<std::size_t>(i) + 3]) + 4 <= left; i += 4) {
        std::uint32_t texels[4];
        for (int k = 0; k < 4; ++k) std::memcpy(&texels[k], source + columns_[static_cast<std::size_t>(i + k)], 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), ArgbOfTexels(texels, alphaBits));
      }
#endif
      for (; i < count; ++i) {
        const std::uint8_t* in = source + columns_[static_cast<std::size_t>(i)];
        out[i] = (hasAlpha ? std::uint32_t{in[3]} : 255u) << 24 | std::uint32_t{in[0]} << 16 |
                 std::uint32_t{in[1]} << 8 | in[2];
      }
      lastRow = row;
    }
    auto* line = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(y) * surface_->pitch) + drawn.x0;
    const std::uint32_t* below = under ? under + static_cast<std::size_t>(y) * underStride + drawn.x0 : line;
    if (plain) {
      std::memcpy(line, row_.data(), static_cast<std::size_t>(count) * 4);
    } else if (fade) {
      FadeRun(line, below, row_.data(), count, tint[3]);
    } else if (under) {
      BlendRun<false, true>(line, below, row_.data(), count, tint);
    } else {
      BlendRun<false>(line, line, row_.data(), count, tint);
    }
  }
}

void SurfacePainter::DrawCopy(const std::uint32_t* pixels, int width, int height, int x0, int y0, bool opaque,
                              const std::uint8_t colour[4], Box clip, const std::uint32_t* under, int underStride) {
  const Box drawn = Inside({std::max(x0, clip.x0), std::max(y0, clip.y0), std::min(x0 + width, clip.x1),
                            std::min(y0 + height, clip.y1)});
  if (drawn.x1 <= drawn.x0 || drawn.y1 <= drawn.y0) return;
  const bool plain = opaque && White(colour) && colour[3] == 255;
  const bool fade = opaque && White(colour);
  const int count = drawn.x1 - drawn.x0;
  auto* target = static_cast<std::uint8_t*>(surface_->pixels);
  for (int y = drawn.y0; y < drawn.y1; ++y) {
    const std::uint32_t* source = pixels + static_cast<std::size_t>(y - y0) * width + (drawn.x0 - x0);
    auto* line = reinterpret_cast<std::uint32_t*>(target + static_cast<std::size_t>(y) * surface_->pitch) + drawn.x0;
    const std::uint32_t* below = under ? under + static_cast<std::size_t>(y) * underStride + drawn.x0 : line;
    if (plain) {
      std::memcpy(line, source, static_cast<std::size_t>(count) * 4);
    } else if (colour[3] == 0) {
      if (below != line) std::memcpy(line, below, static_cast<std::size_t>(count) * 4);
    } else if (fade) {
      FadeRun(line, below, source, count, colour[3]);
    } else if (under) {
      BlendRun<false, true>(line, below, source, count, colour);
    } else {
      BlendRun<false>(line, line, source, count, colour);
    }
  }
}

void SurfacePainter::Fill(int x0, int y0, int width, int height, const std::uint8_t colour[4], Blend blend, Box clip) {
  const Box drawn = Inside({std::max(x0, clip.x0), std::max(y0, clip.y0), std::min(x0 + width, clip.x1),
                            std::min(y0 + height, clip.y1)});
  auto* pixels = static_cast<std::uint8_t*>(surface_->pixels);
  for (int y = drawn.y0; y < drawn.y1; ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(y) * surface_->pitch);
    FlatRun(line + drawn.x0, drawn.x1 - drawn.x0, colour, blend);
  }
}

namespace {

// One triangle on whole pixels, walked a row at a time. Edge i runs from vertex i to vertex
// i + 1; its function, doubled so that pixel centres are whole numbers, is positive inside.
// Pixels on an edge belong to top and left edges only, so triangles sharing an edge share no pixel
// and leave none out.
struct TriangleRows {
  long x[3], y[3], stepX[3], bias[3];
  long left, right, top, bottom;  // the box inside the clip, right and bottom exclusive
  // Texture coordinates, affine in the pixel's place: u = uOrigin + uDx * x + uDy * y.
  float uOrigin, tOrigin, uDx, uDy, tDx, tDy;

  // False when the triangle covers nothing inside `inside`.
  bool Set(const SDL_Vertex* const corners[3], SurfacePainter::Box inside) {
    const SDL_Vertex* v[3] = {corners[0], corners[1], corners[2]};
    for (int i = 0; i < 3; ++i) {
      x[i] = static_cast<long>(v[i]->position.x);
      y[i] = static_cast<long>(v[i]->position.y);
    }
    long area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area == 0) return false;
    if (area < 0) {
      std::swap(v[1], v[2]);
      std::swap(x[1], x[2]);
      std::swap(y[1], y[2]);
      area = -area;
    }
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      stepX[i] = -(y[j] - y[i]) * 2;
      const bool topLeft = (y[j] == y[i] && x[j] < x[i]) || y[j] > y[i];
      bias[i] = topLeft ? 0 : -1;
    }
    left = std::max<long>(inside.x0, std::min({x[0], x[1], x[2]}));
    right = std::min<long>(inside.x1, std::max({x[0], x[1], x[2]}));
    top = std::max<long>(inside.y0, std::min({y[0], y[1], y[2]}));
    bottom = std::min<long>(inside.y1, std::max({y[0], y[1], y[2]}));
    if (right <= left || bottom <= top) return false;
    // Worked out once per triangle, so a pixel's texel does not depend on where a row starts.
    const float inverse = 1.0f / static_cast<float>(2 * area);
    const float u0 = v[0]->tex_coord.x, du1 = v[1]->tex_coord.x - u0, du2 = v[2]->tex_coord.x - u0;
    const float t0 = v[0]->tex_coord.y, dt1 = v[1]->tex_coord.y - t0, dt2 = v[2]->tex_coord.y - t0;
    // Weights of vertices 1 and 2: the functions of the edges facing them (2 to 0, and 0 to 1),
    // at pixel centres, over twice the area.
    auto weightsAt = [&](long px, long py, float& w1, float& w2) {
      const long e2 = (x[0] - x[2]) * (2 * py + 1 - 2 * y[2]) - (y[0] - y[2]) * (2 * px + 1 - 2 * x[2]);
      const long e0 = (x[1] - x[0]) * (2 * py + 1 - 2 * y[0]) - (y[1] - y[0]) * (2 * px + 1 - 2 * x[0]);
      w1 = static_cast<float>(e2) * inverse;
      w2 = static_cast<float>(e0) * inverse;
    };
    float w1o, w2o, w1x, w2x, w1y, w2y;
    weightsAt(0, 0, w1o, w2o);
    weightsAt(1, 0, w1x, w2x);
    weightsAt(0, 1, w1y, w2y);
    uDx = du1 * (w1x - w1o) + du2 * (w2x - w2o);
    uDy = du1 * (w1y - w1o) + du2 * (w2y - w2o);
    tDx = dt1 * (w1x - w1o) + dt2 * (w2x - w2o);
    tDy = dt1 * (w1y - w1o) + dt2 * (w2y - w2o);
    uOrigin = u0 + du1 * w1o + du2 * w2o;
    tOrigin = t0 + dt1 * w1o + dt2 * w2o;
    return true;
  }

  // Row py's run of pixels inside all three edges, from the edge functions at its start; false
  // when there is none.
  bool Run(long py, long& from, long& to) const {
    if (py < top || py >= bottom) return false;
    from = left;
    to = right;
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      const long start = (x[j] - x[i]) * (2 * py + 1 - 2 * y[i]) - (y[j] - y[i]) * (2 * left + 1 - 2 * x[i]) + bias[i];
      if (stepX[i] == 0) {
        if (start < 0) return false;
      } else if (stepX[i] > 0) {
        // start + stepX * k >= 0 from k = ceil(-start / stepX)
        const long need = -start;
        const long k = need <= 0 ? 0 : (need + stepX[i] - 1) / stepX[i];
        from = std::max(from, left + k);
      } else {
        // start + stepX * k >= 0 up to k = floor(start / -stepX)
        if (start < 0) return false;
        to = std::min(to, left + start / -stepX[i] + 1);
      }
    }
    return from < to;
  }

  // The texels of pixels from .. to of row py (nearest, as ARGB).
  void Sample(const Picture& picture, long py, long from, long to, std::uint32_t* out) const {
    SampleRow(picture, uOrigin + uDy * static_cast<float>(py), tOrigin + tDy * static_cast<float>(py), uDx, tDx, from, to,
              out);
  }
};

// Whether two triangles share an edge (two corners in the same places): a quad's halves.
bool ShareAnEdge(const SDL_Vertex* a, const SDL_Vertex* b) {
  int shared = 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (a[i].position.x == b[j].position.x && a[i].position.y == b[j].position.y) {
        ++shared;
        break;
      }
    }
  }
  return shared >= 2;
}

// `count` pixels from `line` under `texels` (ARGB), or under `colour` alone when there are none.
void PaintRun(std::uint32_t* line, int count, const std::uint32_t* texels, const std::uint8_t colour[4],
              SurfacePainter::Blend blend) {
  using Blend = SurfacePainter::Blend;
  if (!texels) {
    FlatRun(line, count, colour, blend);
    return;
  }
  switch (blend) {
    case Blend::None:
      TintedCopyRun(line, texels, count, colour);
      return;
    case Blend::Blend:
      BlendRun<false>(line, line, texels, count, colour);
      return;
    case Blend::Add:
      AddRun<false>(line, texels, count, colour);
      return;
  }
}

}  // namespace

void SurfacePainter::DrawTriangles(const Picture* picture, const SDL_Vertex* vertices, int count,
                                   const std::uint8_t colour[4], Blend blend, Box clip) {
  const Box inside = Inside(clip);
  if (inside.x1 <= inside.x0 || inside.y1 <= inside.y0) return;
  auto* pixels = static_cast<std::uint8_t*>(surface_->pixels);
  auto lineAt = [&](long py) { return reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(py) * surface_->pitch); };
  // Rows of a small shape are far apart in memory, each a fresh miss: while a row is drawn, the
  // one two rows on is asked for over about the same pixels.
  auto prefetch = [&](long py, long from, long to) {
#if defined(__SSE2__)
    if (py >= inside.y1) return;
    const std::uint8_t* ahead = pixels + static_cast<std::size_t>(py) * surface_->pitch;
    for (long byte = std::max<long>(inside.x0, from - 4) * 4; byte < std::min<long>(inside.x1, to + 4) * 4; byte += 64) {
      _mm_prefetch(reinterpret_cast<const char*>(ahead + byte), _MM_HINT_T0);
    }
#else
    (void)py, (void)from, (void)to;
#endif
  };
  auto paint = [&](const TriangleRows& triangle, long py, long from, long to) {
    const int run = static_cast<int>(to - from);
    if (picture) {
      row_.resize(static_cast<std::size_t>(run) + 3);
      triangle.Sample(*picture, py, from, to, row_.data());
    }
    PaintRun(lineAt(py) + from, run, picture ? row_.data() : nullptr, colour, blend);
  };
  for (int first = 0; first + 2 < count;) {
    const SDL_Vertex* corners[3] = {&vertices[first], &vertices[first + 1], &vertices[first + 2]};
    TriangleRows a;
    const bool aDrawn = a.Set(corners, inside);
    // The two halves of a quad are drawn together, a row at a time: where their runs meet, as one.
    if (first + 5 < count && ShareAnEdge(&vertices[first], &vertices[first + 3])) {
      const SDL_Vertex* others[3] = {&vertices[first + 3], &vertices[first + 4], &vertices[first + 5]};
      TriangleRows b;
      const bool bDrawn = b.Set(others, inside);
      first += 6;
      if (!aDrawn && !bDrawn) continue;
      const long top = std::min(aDrawn ? a.top : b.top, bDrawn ? b.top : a.top);
      const long bottom = std::max(aDrawn ? a.bottom : b.bottom, bDrawn ? b.bottom : a.bottom);
      for (long py = top; py < bottom; ++py) {
        long aFrom = 0, aTo = 0, bFrom = 0, bTo = 0;
        const bool inA = aDrawn && a.Run(py, aFrom, aTo), inB = bDrawn && b.Run(py, bFrom, bTo);
        if (inA && inB && (aTo == bFrom || bTo == aFrom)) {
          const long from = std::min(aFrom, bFrom), to = std::max(aTo, bTo);
          prefetch(py + 2, from, to);
          const int run = static_cast<int>(to - from);
          if (picture) {
            row_.resize(static_cast<std::size_t>(run) + 3);
            // Left half first: what the left one writes past its end the right one overwrites.
            const bool aLeft = aFrom < bFrom;
            const TriangleRows& leftHalf = aLeft ? a : b;
            const TriangleRows& rightHalf = aLeft ? b : a;
            leftHalf.Sample(*picture, py, from, aLeft ? aTo : bTo, row_.data());
            rightHalf.Sample(*picture, py, aLeft ? bFrom : aFrom, to, row_.data() + ((aLeft ? bFrom : aFrom) - from));
          }
          PaintRun(lineAt(py) + from, run, picture ? row_.data() : nullptr, colour, blend);
          continue;
        }
        if (inA) {
          prefetch(py + 2, aFrom, aTo);
          paint(a, py, aFrom, aTo);
        }
        if (inB) {
          prefetch(py + 2, bFrom, bTo);
          paint(b, py, bFrom, bTo);
        }
      }
      continue;
    }
    first += 3;
    if (!aDrawn) continue;
    for (long py = a.top; py < a.bottom; ++py) {
      long from = 0, to = 0;
      if (!a.Run(py, from, to)) continue;
      prefetch(py + 2, from, to);
      paint(a, py, from, to);
    }
  }
}

}  // namespace glimmer
