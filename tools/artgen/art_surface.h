#pragma once

#include <cairo.h>

#include <filesystem>
#include <optional>

namespace glimmer::art {

// A Cairo image surface with its drawing context. Opaque surfaces are saved as RGB PNGs (the
// book's pieces are copied as plain pixel blocks, so they must carry their own background);
// transparent ones as RGBA PNGs.
//
// Cairo counts y from the top; the game counts pixel blocks from the lower-left corner. The
// *LowerLeft helpers take the game's coordinates, so a position from the book's layout is used
// as written.
class ArtSurface {
 public:
  enum class Kind { kTransparent, kOpaque };

  ArtSurface(int width, int height, Kind kind = Kind::kTransparent);
  ArtSurface(const ArtSurface&) = delete;
  ArtSurface& operator=(const ArtSurface&) = delete;
  ArtSurface(ArtSurface&& other) noexcept;
  ArtSurface& operator=(ArtSurface&& other) noexcept;
  ~ArtSurface();

  int Width() const { return width_; }
  int Height() const { return height_; }
  Kind GetKind() const { return kind_; }
  cairo_t* Cr() const { return cr_; }
  cairo_surface_t* Surface() const { return surface_; }

  // Cairo's top-based y of a block whose bottom edge is `y` from the lower-left corner.
  double TopOf(double y, double blockHeight) const { return height_ - y - blockHeight; }

  // The w x h block at (x, y) from the lower-left corner, as a surface of the same kind.
  ArtSurface CropLowerLeft(int x, int y, int w, int h) const;
  // Draws `source` with its lower-left corner at (x, y) from this surface's lower-left corner.
  void PasteLowerLeft(const ArtSurface& source, int x, int y, double alpha = 1.0);
  // Draws `source` with its top-left corner at (x, y) in Cairo's coordinates.
  void Paste(const ArtSurface& source, double x, double y, double alpha = 1.0);

  // Three box-blur passes, close to a Gaussian of the given radius; used for shadows and glows.
  void Blur(int radius);
  // Turns every pixel into its old-photograph tone (see Colour::Sepia).
  void ToSepia();

  bool SavePng(const std::filesystem::path& path) const;
  static std::optional<ArtSurface> LoadPng(const std::filesystem::path& path);

 private:
  void Release();

  int width_ = 0;
  int height_ = 0;
  Kind kind_ = Kind::kTransparent;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

}  // namespace glimmer::art
