// The picture steps that turn a camera frame into the profile photo.
#include <gtest/gtest.h>

#include "photo/camera_manager.h"
#include "photo/texture2d_rotate.h"

namespace glimmer {
namespace {

Color32 Numbered(int n) { return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(10 * n), 7, 255}; }

TEST(Texture2dRotateTest, QuarterTurnsMoveEveryPixelWhereTheGridSays) {
  // A 3 x 2 picture with every pixel told apart: pixel (x, y) carries number y * 3 + x.
  Picture image(3, 2, PixelFormat::RGBA32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) image.SetPixel(x, y, Numbered(y * 3 + x));

  struct Case {
    bool ccw;
    // The numbers of the new 2 x 3 picture, bottom row first.
    int expected[6];
  };
  // Clockwise, the old left column becomes the top row; counter-clockwise, the bottom row.
  const Case cases[] = {{false, {2, 5, 1, 4, 0, 3}}, {true, {3, 0, 4, 1, 5, 2}}};
  for (const Case& c : cases) {
    const Picture turned = Texture2dRotate::rotateTexture(image, c.ccw);
    ASSERT_EQ(turned.Width(), 2);
    ASSERT_EQ(turned.Height(), 3);
    EXPECT_EQ(turned.Format(), PixelFormat::RGBA32);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(turned.GetPixel(i % 2, i / 2), Numbered(c.expected[i])) << "ccw " << c.ccw << " index " << i;
    }
  }
  // Four turns either way give the picture back.
  Picture round = image;
  for (int t = 0; t < 4; ++t) round = Texture2dRotate::rotateTexture(round, false);
  EXPECT_EQ(round.GetPixels(0, 0, 3, 2), image.GetPixels(0, 0, 3, 2));
}

TEST(CameraPhotoTest, SepiaMatchesTheToneTableAndCapsAtFullBrightness) {
  Picture image(3, 1, PixelFormat::RGBA32);
  image.SetPixel(0, 0, {255, 255, 255, 255});
  image.SetPixel(1, 0, {0, 0, 0, 128});
  image.SetPixel(2, 0, {100, 50, 20, 255});
  CameraManager::ApplySepia(image);
  EXPECT_EQ(image.GetPixel(0, 0), (Color32{255, 255, 238, 255}));
  // Black stays black, and alpha is kept.
  EXPECT_EQ(image.GetPixel(1, 0), (Color32{0, 0, 0, 128}));
  // 0.393*100 + 0.769*50 + 0.189*20 = 81.53; 0.349*100 + 0.686*50 + 0.168*20 = 72.56; 0.272*100 + 0.534*50 + 0.131*20 = 56.52
  EXPECT_EQ(image.GetPixel(2, 0), (Color32{81, 72, 56, 255}));
}

TEST(CameraPhotoTest, FlipMirrorsLeftAndRight) {
  Picture image(3, 2, PixelFormat::RGB24);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) image.SetPixel(x, y, Numbered(y * 3 + x));
  const Picture flipped = CameraManager::FlipTexture(image);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(flipped.GetPixel(2 - x, y), image.GetPixel(x, y));
}

// A 320 x 240 frame bright on its left half, dark on its right half: where the bright half lands
// in the photo shows how the frame was turned and mirrored.
TEST(CameraPhotoTest, TheFrameIsTurnedUprightThenStretchedTo138By100AndMirroredLast) {
  Picture frame(320, 240, PixelFormat::RGBA32);
  frame.Fill({0, 0, 0, 255});
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 160; ++x) frame.SetPixel(x, y, {255, 255, 255, 255});

  enum Side { Left, Right, Top, Bottom };
  struct Case {
    int angle;
    bool mirrored;
    Side bright;
  };
  const Case cases[] = {
      {0, false, Left},    {90, false, Top}, {180, false, Right}, {270, false, Bottom},
      {45, false, Left},   {0, true, Right}, {90, true, Top},     {270, true, Bottom},
  };
  for (const Case& c : cases) {
    const Picture photo = CameraManager::PhotoFromFrame(frame, c.angle, c.mirrored);
    ASSERT_EQ(photo.Width(), CameraManager::kPhotoWidth);
    ASSERT_EQ(photo.Height(), CameraManager::kPhotoHeight);
    EXPECT_EQ(photo.Format(), PixelFormat::RGB24);
    const Color32 left = photo.GetPixel(10, 50), right = photo.GetPixel(127, 50);
    const Color32 top = photo.GetPixel(69, 90), bottom = photo.GetPixel(69, 9);
    const Color32 sepiaWhite{255, 255, 238, 255}, black{0, 0, 0, 255};
    const Color32 expectLeft = c.bright == Left ? sepiaWhite : c.bright == Right ? black : left;
    const Color32 expectRight = c.bright == Right ? sepiaWhite : c.bright == Left ? black : right;
    const Color32 expectTop = c.bright == Top ? sepiaWhite : c.bright == Bottom ? black : top;
    const Color32 expectBottom = c.bright == Bottom ? sepiaWhite : c.bright == Top ? black : bottom;
    EXPECT_EQ(left, expectLeft) << "angle " << c.angle << " mirrored " << c.mirrored;
    EXPECT_EQ(right, expectRight) << "angle " << c.angle << " mirrored " << c.mirrored;
    EXPECT_EQ(top, expectTop) << "angle " << c.angle << " mirrored " << c.mirrored;
    EXPECT_EQ(bottom, expectBottom) << "angle " << c.angle << " mirrored " << c.mirrored;
  }
}

}  // namespace
}  // namespace glimmer
