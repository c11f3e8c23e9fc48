#include "platform/graphics/picture.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace glimmer {
namespace {

// Each pixel encodes its own coordinates, so any misplaced copy shows which pixel went where.
Color32 Marker(int x, int y) {
  return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 200};
}

Picture MarkedPicture(int width, int height, PixelFormat format = PixelFormat::RGBA32) {
  Picture picture(width, height, format);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, Marker(x, y));
  }
  return picture;
}

TEST(PictureTest, NewPicturesAreClearedAndOutsideReadsAreTransparent) {
  Picture rgba(3, 2);
  EXPECT_EQ(rgba.GetPixel(2, 1), (Color32{0, 0, 0, 0}));
  Picture rgb(3, 2, PixelFormat::RGB24);
  EXPECT_EQ(rgb.GetPixel(0, 0), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(rgb.BytesPerPixel(), 3);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {INT_MIN, INT_MAX}}) {
    EXPECT_EQ(rgba.GetPixel(x, y), (Color32{0, 0, 0, 0}));
    rgba.SetPixel(x, y, {1, 2, 3, 4});  // ignored, must not write anywhere
  }
  EXPECT_EQ(rgba.GetPixels(0, 0, 3, 2), std::vector<Color32>(6, Color32{0, 0, 0, 0}));

  Picture negative(-5, 4);
  EXPECT_EQ(negative.Width(), 0);
  EXPECT_TRUE(negative.GetPixels(0, 0, 1, 1).empty());
}

TEST(PictureTest, OriginIsLowerLeftAndRowsAreStoredBottomFirst) {
  Picture picture(4, 3, PixelFormat::RGB24);
  picture.SetPixel(0, 0, {10, 20, 30, 255});
  picture.SetPixel(3, 2, {40, 50, 60, 255});
  const std::uint8_t* data = picture.Data();
  EXPECT_EQ(data[0], 10);
  EXPECT_EQ(data[2], 30);
  const std::size_t last = (2 * 4 + 3) * 3;  // top-right pixel is the last one in memory
  EXPECT_EQ(data[last], 40);
  EXPECT_EQ(data[last + 2], 60);
}

TEST(PictureTest, BlocksRunRowByRowFromTheirBottomRow) {
  for (PixelFormat format : {PixelFormat::RGBA32, PixelFormat::RGB24}) {
    Picture picture = MarkedPicture(6, 5, format);
    const std::vector<Color32> block = picture.GetPixels(1, 2, 3, 2);
    ASSERT_EQ(block.size(), 6u);
    const std::uint8_t alpha = format == PixelFormat::RGBA32 ? 200 : 255;
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 3; ++column) {
        Color32 expected = Marker(1 + column, 2 + row);
        expected.a = alpha;
        EXPECT_EQ(block[static_cast<std::size_t>(row * 3 + column)], expected);
      }
    }

    Picture target(6, 5, format);
    target.SetPixels(2, 1, 3, 2, block);
    EXPECT_EQ(target.GetPixels(2, 1, 3, 2), block);
    EXPECT_EQ(target.GetPixel(1, 1).r, 0);  // nothing beside the block
    EXPECT_EQ(target.GetPixel(2, 3).r, 0);
  }
}

TEST(PictureTest, BlockReadsOutsideThePictureAreRejected) {
  const Picture picture = MarkedPicture(8, 8);
  struct Case { int x, y, w, h; };
  for (const Case& c : {Case{-1, 0, 2, 2}, Case{0, -1, 2, 2}, Case{7, 0, 2, 1}, Case{0, 7, 1, 2},
                        Case{0, 0, 9, 1}, Case{INT_MAX, 0, 1, 1}, Case{1, 1, INT_MAX, INT_MAX},
                        Case{0, 0, 0, 3}, Case{0, 0, -3, 3}}) {
    EXPECT_TRUE(picture.GetPixels(c.x, c.y, c.w, c.h).empty()) << c.x << "," << c.y << "," << c.w << "," << c.h;
  }
  EXPECT_EQ(picture.GetPixels(0, 0, 8, 8).size(), 64u);
}

TEST(PictureTest, BlockWritesAreClippedToThePicture) {
  // A 3 x 3 block whose lower-left corner sits at (-1, -1): only its upper-right 2 x 2 lands.
  Picture picture(4, 4);
  std::vector<Color32> block;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) block.push_back(Marker(x, y));
  }
  picture.SetPixels(-1, -1, 3, 3, block);
  EXPECT_EQ(picture.GetPixel(0, 0), Marker(1, 1));
  EXPECT_EQ(picture.GetPixel(1, 1), Marker(2, 2));
  EXPECT_EQ(picture.GetPixel(2, 0), (Color32{0, 0, 0, 0}));

  // The same block at the upper-right corner keeps its lower-left part.
  picture.SetPixels(3, 3, 3, 3, block);
  EXPECT_EQ(picture.GetPixel(3, 3), Marker(0, 0));

  // A span of the wrong size is refused outright; absurd positions write nothing.
  Picture untouched(4, 4);
  untouched.SetPixels(0, 0, 2, 2, std::span<const Color32>(block.data(), 3));
  untouched.SetPixels(INT_MAX - 1, INT_MAX - 1, 3, 3, block);
  untouched.SetPixels(INT_MIN, INT_MIN, 3, 3, block);
  EXPECT_EQ(untouched.GetPixels(0, 0, 4, 4), std::vector<Color32>(16, Color32{0, 0, 0, 0}));
}

TEST(PictureTest, CopyBlockClipsAgainstSourceAndDestination) {
  const Picture source = MarkedPicture(10, 10);
  Picture target(5, 5);
  // Source block starts left of the source and ends past the target's right edge.
  target.CopyBlockFrom(source, -2, 3, 10, 2, 1, 0);
  // Source column 0 (block column 2) lands at target x = 3; target x = 4 gets source column 1.
  EXPECT_EQ(target.GetPixel(3, 0), Marker(0, 3));
  EXPECT_EQ(target.GetPixel(4, 1), Marker(1, 4));
  EXPECT_EQ(target.GetPixel(2, 0), (Color32{0, 0, 0, 0}));  // block column 1 had no source
  EXPECT_EQ(target.GetPixel(3, 2), (Color32{0, 0, 0, 0}));  // above the 2-row block

  Picture unchanged(5, 5);
  unchanged.CopyBlockFrom(source, 20, 20, 3, 3, 0, 0);
  unchanged.CopyBlockFrom(source, 0, 0, 3, 3, INT_MAX, INT_MIN);
  unchanged.CopyBlockFrom(source, INT_MAX, 0, INT_MAX, 3, 0, 0);
  EXPECT_EQ(unchanged.GetPixels(0, 0, 5, 5), std::vector<Color32>(25, Color32{0, 0, 0, 0}));
}

TEST(PictureTest, CopyBlockConvertsFormats) {
  Picture rgba = MarkedPicture(4, 4, PixelFormat::RGBA32);
  Picture rgb(4, 4, PixelFormat::RGB24);
  rgb.CopyBlockFrom(rgba, 0, 0, 4, 4, 0, 0);
  EXPECT_EQ(rgb.GetPixel(2, 3), (Color32{2, 3, 7, 255}));
  Picture back(4, 4, PixelFormat::RGBA32);
  back.CopyBlockFrom(rgb, 1, 1, 2, 2, 0, 0);
  EXPECT_EQ(back.GetPixel(1, 1), (Color32{2, 2, 7, 255}));
}

TEST(PictureTest, CopyWithinOnePictureHandlesOverlap) {
  // Shifting a block up by one row and right by one column over itself must read the rows
  // before they are overwritten.
  for (int shift : {1, -1}) {
    Picture picture = MarkedPicture(6, 6);
    picture.CopyBlockFrom(picture, 1, 1, 4, 4, 1 + shift, 1 + shift);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(picture.GetPixel(1 + shift + x, 1 + shift + y), Marker(1 + x, 1 + y))
            << "shift " << shift << " at " << x << "," << y;
      }
    }
  }
}

TEST(PictureTest, FillResizeAndRevision) {
  Picture picture(3, 3, PixelFormat::RGB24);
  const std::uint64_t first = picture.Revision();
  picture.Fill({9, 8, 7, 1});
  EXPECT_EQ(picture.GetPixel(2, 2), (Color32{9, 8, 7, 255}));
  EXPECT_EQ(picture.Revision(), first);  // pixel writes alone do not publish
  picture.Apply();
  const std::uint64_t applied = picture.Revision();
  EXPECT_GT(applied, first);
  picture.Resize(5, 2);
  EXPECT_EQ(picture.Width(), 5);
  EXPECT_EQ(picture.Height(), 2);
  EXPECT_EQ(picture.GetPixel(4, 1), (Color32{0, 0, 0, 255}));
  EXPECT_GT(picture.Revision(), applied);
  // A new picture never reuses a revision, so renderers cannot mistake it for an old upload.
  EXPECT_GT(Picture(1, 1).Revision(), picture.Revision());
}

TEST(PictureTest, ScaledIsBilinearBetweenPixelCentres) {
  Picture picture(2, 1, PixelFormat::RGB24);
  picture.SetPixel(0, 0, {0, 0, 0, 255});
  picture.SetPixel(1, 0, {255, 255, 255, 255});
  const Picture wide = picture.Scaled(4, 1);
  ASSERT_EQ(wide.Width(), 4);
  EXPECT_EQ(wide.Format(), PixelFormat::RGB24);
  // Centres of the 4 target pixels fall at source x = -0.25 (clamped), 0.25, 0.75, 1.25 (clamped).
  const int expected[4] = {0, 64, 191, 255};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(wide.GetPixel(x, 0).r, expected[x]) << x;

  const Picture marked = MarkedPicture(7, 5);
  const Picture same = marked.Scaled(7, 5);
  EXPECT_EQ(same.GetPixels(0, 0, 7, 5), marked.GetPixels(0, 0, 7, 5));

  Picture uniform(480, 800);
  uniform.Fill({30, 60, 90, 120});
  const Picture thumb = uniform.Scaled(182, 148);
  EXPECT_EQ(thumb.GetPixels(0, 0, 182, 148), std::vector<Color32>(182 * 148, Color32{30, 60, 90, 120}));

  // Upside-down scaling would swap these rows.
  Picture rows(1, 2);
  rows.SetPixel(0, 0, {255, 0, 0, 255});
  rows.SetPixel(0, 1, {0, 0, 255, 255});
  const Picture tall = rows.Scaled(1, 8);
  EXPECT_EQ(tall.GetPixel(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(tall.GetPixel(0, 7), (Color32{0, 0, 255, 255}));

  EXPECT_EQ(marked.Scaled(0, 5).Width(), 0);
  EXPECT_EQ(Picture(0, 0).Scaled(3, 3).GetPixel(1, 1), (Color32{0, 0, 0, 0}));
}

TEST(PictureTest, LiveCountFollowsEveryPictureObject) {
  const long before = Picture::LiveCount();
  {
    Picture a(2, 2);
    EXPECT_EQ(Picture::LiveCount(), before + 1);
    Picture b = a;
    Picture c = std::move(a);
    EXPECT_EQ(Picture::LiveCount(), before + 3);
    EXPECT_EQ(a.Width(), 0);  // moved-from pictures are empty
    std::optional<Picture> scaled = c.Scaled(4, 4);
    EXPECT_EQ(Picture::LiveCount(), before + 4);
    scaled.reset();
    EXPECT_EQ(Picture::LiveCount(), before + 3);
  }
  EXPECT_EQ(Picture::LiveCount(), before);
}

}  // namespace
}  // namespace glimmer
