/*
 * Resamples a photo to an exact frame size by box averaging: one scale for both axes, a centred
 * crop, then the mean of the source pixels under each frame pixel.
 */
#include "frame_fitter.h"

#include <algorithm>
#include <cmath>

namespace glimmer::content {

RgbImage FrameFitter::Fit(const RgbImage& photo, int width, int height) {
  RgbImage frame(width, height);
  // The larger ratio covers the frame on both axes: a 1000 x 1000 photo for 480 x 350 gives 0.48,
  // so the crop is 1000 wide and about 729 high, starting near row 135.
  const double scale = std::max(static_cast<double>(width) / photo.width,
                                static_cast<double>(height) / photo.height);
  // The part of the photo the frame shows, in photo pixels.
  const double cropWidth = width / scale;
  const double cropHeight = height / scale;
  const double left = (photo.width - cropWidth) / 2;
  const double top = (photo.height - cropHeight) / 2;
  std::vector<int> x0(static_cast<std::size_t>(width) + 1);
  for (int x = 0; x <= width; ++x) {
    x0[static_cast<std::size_t>(x)] =
        std::clamp(static_cast<int>(std::floor(left + x * cropWidth / width)), 0, photo.width);
  }
  for (int y = 0; y < height; ++y) {
    const int sy0 = std::clamp(static_cast<int>(std::floor(top + y * cropHeight / height)), 0,
                               photo.height - 1);
    // At least one source row is taken, so a photo smaller than the frame repeats pixels and count
    // below cannot be zero.
    const int sy1 = std::clamp(static_cast<int>(std::floor(top + (y + 1) * cropHeight / height)),
                               sy0 + 1, photo.height);
    for (int x = 0; x < width; ++x) {
      const int sx0 = std::min(x0[static_cast<std::size_t>(x)], photo.width - 1);
      const int sx1 = std::max(sx0 + 1, x0[static_cast<std::size_t>(x) + 1]);
      unsigned sum[3] = {0, 0, 0};
      for (int sy = sy0; sy < sy1; ++sy) {
        const std::uint8_t* p = photo.At(sx0, sy);
        for (int sx = sx0; sx < sx1; ++sx, p += 3) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
        }
      }
      const unsigned count = static_cast<unsigned>((sy1 - sy0) * (sx1 - sx0));
      std::uint8_t* out = frame.At(x, y);
      // Adding half of count rounds the mean to the nearest value instead of down.
      for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return frame;
}

}  // namespace glimmer::content
