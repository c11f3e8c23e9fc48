/*
 * Turns pictures by a quarter, working on a flat grid of colours. rotateTexture reads the pixels
 * out, has rotateTextureGrid reorder them and writes them into a picture with swapped sides.
 */
#include "photo/texture2d_rotate.h"

#include <cstddef>

namespace glimmer {

// Example with W = 3, H = 2: the pixel at (0, 0) goes to index 4 clockwise, which is (0, 2), and
// to index 1 counter-clockwise, which is (1, 0).
std::vector<Color32> Texture2dRotate::rotateTextureGrid(const std::vector<Color32>& grid, int W, int H, bool CCW) {
  std::vector<Color32> rotated(grid.size());
  // A grid that does not match W x H gives default colours of the same count, so no index runs out
  // of range.
  if (W <= 0 || H <= 0 || grid.size() != static_cast<std::size_t>(W) * static_cast<std::size_t>(H)) return rotated;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      // The new picture is H wide: clockwise (x, y) goes to (y, W - 1 - x), counter-clockwise
      // to (H - 1 - y, x).
      const std::size_t to = CCW ? static_cast<std::size_t>(H) * static_cast<std::size_t>(x) +
                                       static_cast<std::size_t>(H - 1 - y)
                                 : static_cast<std::size_t>(H) * static_cast<std::size_t>(W - 1 - x) +
                                       static_cast<std::size_t>(y);
      rotated[to] = grid[static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x)];
    }
  }
  return rotated;
}

Picture Texture2dRotate::rotateTexture(const Picture& image, bool CCW) {
  const int W = image.Width(), H = image.Height();
  Picture rotated(H, W, image.Format());
  if (W <= 0 || H <= 0) return rotated;
  const std::vector<Color32> grid = rotateTextureGrid(image.GetPixels(0, 0, W, H), W, H, CCW);
  rotated.SetPixels(0, 0, H, W, grid);
  rotated.Apply();
  return rotated;
}

}  // namespace glimmer
