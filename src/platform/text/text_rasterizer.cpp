/*
 * Paints the runs of a finished layout into a new RGBA picture, pixel by pixel. Each run's face is
 * opened at the layout's size and SDL_ttf renders it in white; only the alpha of that surface is
 * used, as coverage, and BlendOver mixes the requested colour in by it. A run that cannot be
 * opened or rendered is skipped and the others are still drawn.
 */
#include "platform/text/text_rasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <memory>

#include "platform/core/log.h"

namespace glimmer {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// "Source over" for non-premultiplied RGBA.
void BlendOver(std::uint8_t* destination, Color32 color, unsigned alpha) {
  if (alpha == 0) return;
  const unsigned destinationAlpha = destination[3];
  // A clear destination has no colour to mix, so the new one replaces it, as an opaque source
  // does.
  if (alpha == 255 || destinationAlpha == 0) {
    destination[0] = color.r;
    destination[1] = color.g;
    destination[2] = color.b;
    destination[3] = static_cast<std::uint8_t>(alpha);
    return;
  }
  // White at alpha 128 over opaque black leaves remaining 127 and outAlpha 255, so a channel
  // becomes (255 * 128 + 127) / 255 = 128.
  const unsigned remaining = destinationAlpha * (255 - alpha) / 255;
  const unsigned outAlpha = alpha + remaining;
  auto mix = [&](unsigned source, unsigned existing) {
    return static_cast<std::uint8_t>((source * alpha + existing * remaining + outAlpha / 2) /
                                     outAlpha);
  };
  destination[0] = mix(color.r, destination[0]);
  destination[1] = mix(color.g, destination[1]);
  destination[2] = mix(color.b, destination[2]);
  destination[3] = static_cast<std::uint8_t>(outAlpha);
}

}  // namespace

Picture TextRasterizer::Draw(const TextLayoutResult& layout, Color32 color, bool* inkClipped) {
  Picture picture(layout.pictureWidth, layout.pictureHeight, PixelFormat::RGBA32);
  bool clipped = false;
  const int width = picture.Width();
  const int height = picture.Height();
  std::uint8_t* pixels = picture.MutableData();
  const SDL_Color white{255, 255, 255, 255};

  for (const PlacedLine& line : layout.lines) {
    for (const PlacedRun& run : line.runs) {
      if (run.face == nullptr || run.text.empty() || run.width <= 0) continue;
      std::shared_ptr<TTF_Font> font = library_.Open(*run.face, layout.pixelSize);
      if (!font) continue;
      // The same preparation and shaped text as in the layout's measuring, so the surface matches
      // the stored width and ascent.
      FontLibrary::PrepareForRun(font.get(), run.script, run.rightToLeft);
      SurfacePtr rendered(TTF_RenderUTF8_Blended(font.get(), run.ShapedText().c_str(), white),
                          SDL_FreeSurface);
      if (!rendered) {
        Log::Warning("Text: SDL_ttf could not render a run: ", TTF_GetError());
        continue;
      }
      // Blended rendering gives ARGB8888 already; convert only if a build of SDL_ttf does not.
      SurfacePtr converted(nullptr, SDL_FreeSurface);
      SDL_Surface* surface = rendered.get();
      if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        surface = converted.get();
      }
      if (surface == nullptr || SDL_LockSurface(surface) != 0) continue;
      const int left = line.x + run.x;
      // Uses the run's own ascent, which can exceed the line's for a right-to-left run; top may
      // then be negative.
      const int top = line.Baseline() - run.ascent;  // rows from the picture's top
      for (int sy = 0; sy < surface->h; ++sy) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + sy * surface->pitch);
        const int rowFromTop = top + sy;
        for (int sx = 0; sx < surface->w; ++sx) {
          const unsigned coverage = row[sx] >> 24;
          // Tested before the bounds, so a surface whose clear margin hangs outside the picture
          // does not count as clipped.
          if (coverage == 0) continue;
          const int x = left + sx;
          if (x < 0 || x >= width || rowFromTop < 0 || rowFromTop >= height) {
            clipped = true;
            continue;
          }
          // Adding 127 rounds to nearest: coverage 101 with colour alpha 100 gives 10227 / 255 =
          // 40.
          const unsigned alpha = (coverage * color.a + 127) / 255;
          // Pictures store the bottom row first.
          const int y = height - 1 - rowFromTop;
          BlendOver(pixels + (static_cast<std::size_t>(y) * width + x) * 4, color, alpha);
        }
      }
      SDL_UnlockSurface(surface);
    }
  }
  picture.Apply();
  if (inkClipped != nullptr) *inkClipped = clipped;
  return picture;
}

}  // namespace glimmer
