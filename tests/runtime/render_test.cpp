#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/core/worker_pool.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/time.h"
#include "platform/device/screen.h"
#include "platform/sdl/text_label_rasterizer.h"
#include "platform/text/font_library.h"
#include "platform/text/text_renderer.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/quad_source.h"
#include "platform/ui/text_label.h"
#include "runtime_fixture.h"

namespace glimmer {
namespace {

using testing::kBlack;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::kWhite;
using testing::NearColor;
using testing::SolidPicture;
using testing::ToColor;

class RenderTest : public testing::RuntimeFixture {
 protected:
  // Canvas units from the canvas centre to screen pixels, worked out from the scale factor
  // alone, so a wrong transform in the renderer cannot hide behind the same transform here.
  Vector2 ScreenOf(const SceneObject& canvas, Vector2 canvasPoint) const {
    const float s = canvas.GetComponent<Canvas>()->ScaleFactor();
    return {Screen::width() / 2.0f + canvasPoint.x * s, Screen::height() / 2.0f + canvasPoint.y * s};
  }

  // A path in the temporary folder that no other run of the suite uses: suites of several
  // checkouts run side by side on one machine, and a shared name lets one remove another's files.
  static std::filesystem::path OwnTemporaryPath(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
  }
};

TEST_F(RenderTest, ImagesLandWhereTheLayoutPutsThem) {
  SceneObject& canvas = AddScreenCanvas("Canvas");
  AddImage(canvas, "red", {-100, 200}, {80, 60}, ToColor(kRed));
  SceneObject& panel = canvas.CreateChild("panel");
  panel.Transform().localPosition = {50, -100, 0};
  panel.Transform().sizeDelta = {200, 200};
  // Pivot at the lower-left: the image's rectangle starts at its position.
  Image& blue = AddImage(panel, "blue", {30, 20}, {40, 40}, ToColor(kBlue));
  blue.Object().Transform().pivot = {0, 0};

  const Picture frame = Frame();
  SaveForInspection(frame, "layout");
  const float s = canvas.GetComponent<Canvas>()->ScaleFactor();
  EXPECT_NEAR(s, 2.0392f, 1e-3f);  // 1080 x 1920 against 480 x 1039, matched half and half

  const Vector2 red = ScreenOf(canvas, {-100, 200});
  EXPECT_TRUE(NearColor(PixelAt(frame, red), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, red + Vector2{39 * s, 29 * s}), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, red + Vector2{41 * s + 2, 0}), kBlack));
  EXPECT_TRUE(NearColor(PixelAt(frame, red + Vector2{0, -31 * s - 2}), kBlack));

  const Vector2 blueCorner = ScreenOf(canvas, {80, -80});
  EXPECT_TRUE(NearColor(PixelAt(frame, blueCorner + Vector2{2, 2}), kBlue));
  EXPECT_TRUE(NearColor(PixelAt(frame, blueCorner + Vector2{40 * s - 2, 40 * s - 2}), kBlue));
  EXPECT_TRUE(NearColor(PixelAt(frame, blueCorner + Vector2{-2, 2}), kBlack));
  EXPECT_TRUE(NearColor(PixelAt(frame, blueCorner + Vector2{2, -2}), kBlack));
}

TEST_F(RenderTest, RotationAndScaleTurnTheRectangle) {
  SceneObject& canvas = AddScreenCanvas("Canvas");
  Image& bar = AddImage(canvas, "bar", {0, 0}, {200, 20}, ToColor(kGreen));
  bar.Object().Transform().localEulerAngles = {0, 0, 90};
  Image& wide = AddImage(canvas, "wide", {0, -300}, {20, 20}, ToColor(kRed));
  wide.Object().Transform().localScale = {5, 1, 1};

  const Picture frame = Frame();
  const float s = canvas.GetComponent<Canvas>()->ScaleFactor();
  const Vector2 centre = ScreenOf(canvas, {0, 0});
  EXPECT_TRUE(NearColor(PixelAt(frame, centre + Vector2{0, 90 * s}), kGreen));
  EXPECT_TRUE(NearColor(PixelAt(frame, centre + Vector2{0, -90 * s}), kGreen));
  EXPECT_TRUE(NearColor(PixelAt(frame, centre + Vector2{90 * s, 0}), kBlack));

  const Vector2 wideCentre = ScreenOf(canvas, {0, -300});
  EXPECT_TRUE(NearColor(PixelAt(frame, wideCentre + Vector2{45 * s, 0}), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, wideCentre + Vector2{0, 15 * s}), kBlack));
}

TEST_F(RenderTest, FilledImagesShowTheirFillAmount) {
  struct Case {
    ImageFillMethod method;
    float amount;
    Vector2 filledAt;  // fractions of the image from its lower-left corner
    Vector2 emptyAt;
  };
  const Case cases[] = {
      {ImageFillMethod::Horizontal, 0.5f, {0.45f, 0.5f}, {0.55f, 0.5f}},
      {ImageFillMethod::Horizontal, 0.25f, {0.2f, 0.9f}, {0.3f, 0.1f}},
      {ImageFillMethod::Vertical, 0.5f, {0.5f, 0.45f}, {0.5f, 0.55f}},
      // From the bottom, clockwise: half a turn fills the left half.
      {ImageFillMethod::Radial360, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {ImageFillMethod::Radial360, 0.25f, {0.1f, 0.1f}, {0.1f, 0.9f}},
      {ImageFillMethod::Horizontal, 0.0f, {2, 2}, {0.05f, 0.5f}},
  };
  SceneObject& canvas = AddScreenCanvas("Canvas");
  Image& bar = AddImage(canvas, "bar", {0, 0}, {300, 300}, ToColor(kWhite));
  bar.sprite = Sprite::FromPicture(SolidPicture(16, 16, kGreen));
  bar.filled = true;
  const float s = canvas.GetComponent<Canvas>()->ScaleFactor();
  const Vector2 lowerLeft = ScreenOf(canvas, {-150, -150});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.method) << " " << c.amount);
    bar.fillMethod = c.method;
    bar.fillAmount = c.amount;
    const Picture frame = Frame();
    if (c.filledAt.x <= 1) {
      EXPECT_TRUE(NearColor(PixelAt(frame, lowerLeft + Vector2{c.filledAt.x, c.filledAt.y} * (300 * s)), kGreen));
    }
    EXPECT_TRUE(NearColor(PixelAt(frame, lowerLeft + Vector2{c.emptyAt.x, c.emptyAt.y} * (300 * s)), kBlack));
  }
}

// A bar part-filled is drawn clipped to its filled part; what comes after it is not clipped.
TEST_F(RenderTest, APartFilledImageLeavesLaterImagesWhole) {
  SceneObject& canvas = AddScreenCanvas("Canvas");
  Image& bar = AddImage(canvas, "bar", {0, 0}, {300, 100}, ToColor(kWhite));
  bar.sprite = Sprite::FromPicture(SolidPicture(16, 16, kGreen));
  bar.filled = true;
  bar.fillAmount = 0.3f;
  Image& after = AddImage(canvas, "after", {0, -150}, {300, 100}, ToColor(kWhite));
  after.sprite = Sprite::FromPicture(SolidPicture(16, 16, kRed));
  const Picture frame = Frame();
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {-140, 0})), kGreen));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {-40, 0})), kBlack)) << "beyond the filled part";
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {140, -150})), kRed)) << "the next image is whole";
}

TEST_F(RenderTest, SpriteRegionTintAndPreservedAspect) {
  // Four columns of colour; the sprite is the third.
  auto sheet = std::make_shared<Picture>(4, 2, PixelFormat::RGB24);
  const Color32 columns[4] = {kRed, kGreen, kBlue, kWhite};
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 2; ++y) sheet->SetPixel(x, y, columns[x]);
  }
  sheet->Apply();
  SceneObject& canvas = AddScreenCanvas("Canvas");
  Image& image = AddImage(canvas, "third", {0, 100}, {100, 100}, Color{1, 1, 1, 1});
  image.sprite = std::make_shared<Sprite>();
  image.sprite->picture = sheet;
  image.sprite->region = {2, 0, 1, 2};
  Image& tinted = AddImage(canvas, "tinted", {0, -100}, {100, 100}, Color{1, 0.5f, 1, 1});
  tinted.sprite = Sprite::FromPicture(SolidPicture(2, 2, kWhite));
  // A 4 x 2 sprite kept in shape in a square: half as high, centred on the pivot.
  Image& kept = AddImage(canvas, "kept", {0, -300}, {100, 100}, Color{1, 1, 1, 1});
  kept.sprite = Sprite::FromPicture(sheet);
  kept.preserveAspect = true;

  const Picture frame = Frame();
  const float s = canvas.GetComponent<Canvas>()->ScaleFactor();
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {0, 100})), kBlue));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {0, -100})), {255, 128, 255, 255}));
  const Vector2 keptCentre = ScreenOf(canvas, {0, -300});
  EXPECT_TRUE(NearColor(PixelAt(frame, keptCentre + Vector2{-45 * s, 20 * s}), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, keptCentre + Vector2{45 * s, -20 * s}), kWhite));
  EXPECT_TRUE(NearColor(PixelAt(frame, keptCentre + Vector2{0, 30 * s}), kBlack));
}

// A picture of four quadrants keeps its corners where they belong however it is drawn: scaled
// upright, turned (drawn as triangles), and translucent over another colour.
TEST_F(RenderTest, PicturesKeepTheirCornersScaledTurnedAndBlended) {
  auto quadrants = std::make_shared<Picture>(2, 2, PixelFormat::RGBA32);
  quadrants->SetPixel(0, 0, kRed);    // lower-left
  quadrants->SetPixel(1, 0, kGreen);  // lower-right
  quadrants->SetPixel(0, 1, kBlue);   // upper-left
  quadrants->SetPixel(1, 1, kWhite);  // upper-right
  quadrants->Apply();
  SceneObject& canvas = AddScreenCanvas("Canvas");
  Image& upright = AddImage(canvas, "upright", {-200, 300}, {160, 160}, ToColor(kWhite));
  upright.sprite = Sprite::FromPicture(quadrants);
  Image& turned = AddImage(canvas, "turned", {200, 300}, {160, 160}, ToColor(kWhite));
  turned.sprite = Sprite::FromPicture(quadrants);
  turned.Object().Transform().localEulerAngles = {0, 0, 90};  // counter-clockwise
  AddImage(canvas, "under", {0, -200}, {200, 200}, ToColor(kBlue));
  Image& glass = AddImage(canvas, "glass", {0, -200}, {160, 160}, Color{1, 1, 1, 0.5f});
  glass.sprite = Sprite::FromPicture(quadrants);
  glass.Object().Transform().localEulerAngles = {0, 0, 180};

  const Picture frame = Frame();
  struct Probe {
    const char* what;
    Vector2 at;  // canvas units
    Color32 expected;
  };
  const Probe probes[] = {
      {"upright lower-left", {-240, 260}, kRed},       {"upright lower-right", {-160, 260}, kGreen},
      {"upright upper-left", {-240, 340}, kBlue},      {"upright upper-right", {-160, 340}, kWhite},
      {"turned: lower-left now lower-right", {240, 260}, kRed},
      {"turned: upper-left now lower-left", {160, 260}, kBlue},
      {"turned: upper-right now upper-left", {160, 340}, kWhite},
      {"half over blue: red upper-right", {40, -160}, {128, 0, 128, 255}},
      {"half over blue: white lower-left", {-40, -240}, {128, 128, 255, 255}},
  };
  for (const Probe& probe : probes) {
    EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, probe.at)), probe.expected)) << probe.what;
  }
}

TEST_F(RenderTest, PictureElementShowsItsUvRectangle) {
  auto picture = std::make_shared<Picture>(64, 64, PixelFormat::RGB24);
  for (int x = 0; x < 64; ++x) {
    for (int y = 0; y < 64; ++y) picture->SetPixel(x, y, x < 32 ? kRed : (y < 32 ? kGreen : kBlue));
  }
  picture->Apply();
  SceneObject& canvas = AddScreenCanvas("Canvas");
  SceneObject& object = canvas.CreateChild("picture");
  object.Transform().sizeDelta = {200, 200};
  auto& element = object.AddComponent<PictureElement>();
  element.texture = picture;
  element.uvRect = {0.5f, 0, 0.5f, 1};  // the right half: green below, blue above

  const Picture frame = Frame();
  const float s = canvas.GetComponent<Canvas>()->ScaleFactor();
  const Vector2 centre = ScreenOf(canvas, {0, 0});
  EXPECT_TRUE(NearColor(PixelAt(frame, centre + Vector2{-90 * s, -50 * s}), kGreen));
  EXPECT_TRUE(NearColor(PixelAt(frame, centre + Vector2{90 * s, 50 * s}), kBlue));
  EXPECT_TRUE(NearColor(PixelAt(frame, centre + Vector2{-90 * s, 50 * s}), kBlue));
}

TEST_F(RenderTest, OnlyActiveObjectsAndEnabledGraphicsAreDrawnInSiblingOrder) {
  SceneObject& canvas = AddScreenCanvas("Canvas");
  AddImage(canvas, "under", {0, 0}, {100, 100}, ToColor(kRed));
  AddImage(canvas, "over", {20, 0}, {100, 100}, ToColor(kGreen));
  Image& hidden = AddImage(canvas, "hidden", {0, 200}, {100, 100}, ToColor(kBlue));
  hidden.Object().SetActive(false);
  Image& disabled = AddImage(canvas, "disabled", {0, -200}, {100, 100}, ToColor(kBlue));
  disabled.SetEnabled(false);
  Image& parent = AddImage(canvas, "parent", {0, 400}, {100, 100}, ToColor(kRed));
  AddImage(parent.Object(), "child", {0, 0}, {50, 50}, ToColor(kWhite));

  Picture frame = Frame();
  const float s = canvas.GetComponent<Canvas>()->ScaleFactor();
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {-40, 0})), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {10, 0})), kGreen));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {0, 200})), kBlack));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {0, -200})), kBlack));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {0, 400})), kWhite));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {40, 400})), kRed));

  canvas.Find("over")->SetAsLastSibling();
  canvas.Find("under")->SetAsLastSibling();
  hidden.Object().SetActive(true);
  parent.Object().SetActive(false);
  frame = Frame();
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {10, 0})), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {0, 200})), kBlue));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {0, 400})), kBlack));
  (void)s;
}

TEST_F(RenderTest, ScreenCanvasesStackBySortingOrder) {
  SceneObject& top = AddScreenCanvas("Top", 5);
  SceneObject& bottom = AddScreenCanvas("Bottom", 0);
  AddImage(top, "a", {0, 0}, {100, 100}, ToColor(kGreen));
  AddImage(bottom, "b", {0, 0}, {200, 200}, ToColor(kRed));
  const Picture frame = Frame();
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(top, {0, 0})), kGreen));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(top, {80, 0})), kRed));
}

TEST_F(RenderTest, AlphaBlendsAndAdditiveQuadsAdd) {
  class TwoQuads : public QuadSource {
   public:
    Vector2 centre;
    void CollectQuads(std::vector<DrawQuad>& out) const override {
      for (const Color color : {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}}) {
        DrawQuad quad;
        quad.corners[0] = centre + Vector2{-50, -50};
        quad.corners[1] = centre + Vector2{50, -50};
        quad.corners[2] = centre + Vector2{50, 50};
        quad.corners[3] = centre + Vector2{-50, 50};
        quad.color = color;
        quad.additive = true;
        out.push_back(quad);
      }
    }
  };
  SceneObject& canvas = AddScreenCanvas("Canvas");
  AddImage(canvas, "half", {0, 200}, {100, 100}, Color{1, 1, 1, 0.5f});
  // Quads are in world units: on a screen canvas, screen pixels.
  SceneObject& effect = canvas.CreateChild("effect");
  effect.AddComponent<TwoQuads>().centre = {300, 500};

  const Picture frame = Frame();
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {0, 200})), {128, 128, 128, 255}));
  EXPECT_TRUE(NearColor(PixelAt(frame, {300, 500}), {255, 255, 0, 255}));
  EXPECT_TRUE(NearColor(PixelAt(frame, {300, 560}), kBlack));
}

TEST_F(RenderTest, ChangedPicturesAreUploadedAgainAndDeadOnesFreed) {
  SceneObject& canvas = AddScreenCanvas("Canvas");
  auto picture = SolidPicture(4, 4, kRed);
  // At its own size the picture is blitted by SDL, which draws from its texture.
  const float s = canvas.GetComponent<Canvas>()->ScaleFactor();
  Image& image = AddImage(canvas, "image", {0, 0}, {4 / s, 4 / s}, Color{1, 1, 1, 1});
  image.sprite = Sprite::FromPicture(picture);
  const Vector2 centre = ScreenOf(canvas, {0, 0});

  EXPECT_TRUE(NearColor(PixelAt(Frame(), centre), kRed));
  const auto uploads = runtime_->renderer().Textures().UploadCount();
  EXPECT_TRUE(NearColor(PixelAt(Frame(3), centre), kRed));
  EXPECT_EQ(runtime_->renderer().Textures().UploadCount(), uploads);  // unchanged: not uploaded again

  // Written but not applied: still the old copy, as on a phone.
  picture->Fill(kBlue);
  EXPECT_TRUE(NearColor(PixelAt(Frame(), centre), kRed));
  picture->Apply();
  EXPECT_TRUE(NearColor(PixelAt(Frame(), centre), kBlue));
  EXPECT_EQ(runtime_->renderer().Textures().UploadCount(), uploads + 1);

  const std::size_t cached = runtime_->renderer().Textures().Size();
  const std::size_t bytes = runtime_->renderer().Textures().Bytes();
  EXPECT_GE(bytes, std::size_t{4 * 4 * 4});
  image.sprite.reset();
  picture.reset();
  Frame();
  EXPECT_EQ(runtime_->renderer().Textures().Size(), cached - 1);
  EXPECT_EQ(runtime_->renderer().Textures().Bytes(), bytes - 4 * 4 * 4);
}

// Pictures drawn at their own size on the very first frame (their textures made in that frame)
// show every block of their pixels where it belongs, in its own colour, blended where translucent;
// and the frame equals a whole redraw of the same scene.
TEST_F(RenderTest, TheFirstFrameShowsPicturesAtTheirOwnSizeAsTheyAre) {
  // 4 x 4 blocks of 8 pixels, no two alike, none grey; the `translucent` one's upper half at alpha 128.
  auto blocks = [](PixelFormat format, bool translucent) {
    auto picture = std::make_shared<Picture>(32, 32, format);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const int bx = x / 8, by = y / 8;
        const auto alpha = static_cast<std::uint8_t>(translucent && by >= 2 ? 128 : 255);
        picture->SetPixel(x, y, {static_cast<std::uint8_t>(40 + 50 * bx), static_cast<std::uint8_t>(30 + 60 * by),
                                 static_cast<std::uint8_t>(230 - 40 * bx - 10 * by), alpha});
      }
    }
    picture->Apply();
    return picture;
  };
  SceneObject& canvas = AddScreenCanvas("Canvas");
  const float s = canvas.GetComponent<Canvas>()->ScaleFactor();
  struct Shown {
    const char* name;
    PixelFormat format;
    bool translucent;
    Vector2 position;
  };
  const Shown shown[] = {{"rgb", PixelFormat::RGB24, false, {-150, 200}},
                         {"opaque", PixelFormat::RGBA32, false, {0, 200}},
                         {"translucent", PixelFormat::RGBA32, true, {150, 200}}};
  std::vector<std::shared_ptr<Picture>> pictures;
  for (const Shown& one : shown) {
    pictures.push_back(blocks(one.format, one.translucent));
    Image& image = AddImage(canvas, one.name, one.position, {32 / s, 32 / s}, Color{1, 1, 1, 1});
    image.sprite = Sprite::FromPicture(pictures.back());
  }

  const Picture first = Frame();
  SaveForInspection(first, "first-frame-pictures");
  for (std::size_t i = 0; i < std::size(shown); ++i) {
    const Vector2 centre = ScreenOf(canvas, shown[i].position);
    for (int by = 0; by < 4; ++by) {
      for (int bx = 0; bx < 4; ++bx) {
        Color32 expected = pictures[i]->GetPixel(bx * 8 + 4, by * 8 + 4);
        if (expected.a < 255) {  // over the black clear colour
          expected = {static_cast<std::uint8_t>(expected.r * expected.a / 255),
                      static_cast<std::uint8_t>(expected.g * expected.a / 255),
                      static_cast<std::uint8_t>(expected.b * expected.a / 255), 255};
        }
        expected.a = 255;
        const Vector2 point = centre + Vector2{bx * 8 + 4 - 16.0f, by * 8 + 4 - 16.0f};
        EXPECT_TRUE(NearColor(PixelAt(first, point), expected)) << shown[i].name << " block " << bx << ", " << by;
      }
    }
  }

  runtime_->renderer().SetPartialRedraw(false);
  runtime_->renderer().Invalidate();
  const Picture reference = Frame();
  ASSERT_EQ(reference.Width(), first.Width());
  EXPECT_EQ(std::memcmp(reference.Data(), first.Data(), static_cast<std::size_t>(first.Width()) * first.Height() * 3), 0)
      << "the first frame differs from a whole redraw";
}

// Headless, the painter draws scaled and turned pictures from their own pixels: no texture is
// made for them, on the first frame or later, until SDL itself draws one.
TEST_F(RenderTest, HeadlessPicturesThePainterDrawsAreNotUploaded) {
  SceneObject& canvas = AddScreenCanvas("Canvas");
  Image& scaled = AddImage(canvas, "scaled", {0, 200}, {100, 100}, Color{1, 1, 1, 1});
  scaled.sprite = Sprite::FromPicture(SolidPicture(4, 4, kRed));
  Image& turned = AddImage(canvas, "turned", {0, -200}, {100, 100}, Color{1, 1, 1, 1});
  turned.sprite = Sprite::FromPicture(SolidPicture(4, 4, kGreen));
  turned.Object().Transform().localEulerAngles = {0, 0, 30};
  Picture frame = Frame();
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {0, 200})), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {0, -200})), kGreen));
  frame = Frame(3);
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {0, 200})), kRed));
  EXPECT_EQ(runtime_->renderer().Textures().UploadCount(), 0u);
  EXPECT_EQ(runtime_->renderer().Textures().Bytes(), 0u);

  // Drawn at its own size, SDL blits it: now it has a texture.
  const float s = canvas.GetComponent<Canvas>()->ScaleFactor();
  scaled.Object().Transform().sizeDelta = {4 / s, 4 / s};
  EXPECT_TRUE(NearColor(PixelAt(Frame(), ScreenOf(canvas, {0, 200})), kRed));
  EXPECT_EQ(runtime_->renderer().Textures().UploadCount(), 1u);
}

TEST_F(RenderTest, SoftwareCopiesDrawWhatTheDirectPathDraws) {
  // A smooth picture, scaled up and tinted, a translucent one, and a translucent flat panel.
  auto gradient = std::make_shared<Picture>(64, 64, PixelFormat::RGBA32);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      gradient->SetPixel(x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 128, 255});
    }
  }
  gradient->Apply();
  SceneObject& canvas = AddScreenCanvas("Canvas");
  Image& tinted = AddImage(canvas, "tinted", {0, 200}, {200, 200}, Color{1, 0.5f, 0.8f, 1});
  tinted.sprite = Sprite::FromPicture(gradient);
  Image& faded = AddImage(canvas, "faded", {0, -100}, {200, 200}, Color{1, 1, 1, 0.5f});
  faded.sprite = Sprite::FromPicture(gradient);
  AddImage(canvas, "panel", {0, -300}, {300, 100}, Color{0, 0, 1, 0.5f});

  const Picture direct = Frame();
  // Unchanged frames are not drawn again: make the next ones draw, so the copies are asked for,
  // scaled on the worker pool, and then drawn.
  runtime_->renderer().Invalidate();
  Frame();
  WorkerPool::Shared().WaitIdle();
  runtime_->renderer().Invalidate();
  Frame();
  runtime_->renderer().Invalidate();
  const Picture copied = Frame();
  if (ScaledTextureCache* copies = runtime_->renderer().ScaledTextures()) {
    // Tint and alpha are applied as the copy is drawn: one copy serves both pictures of that size;
    // headless, the flat panel is blended straight onto the surface and needs none.
    EXPECT_EQ(copies->Size(), 1u);
  }
  int compared = 0;
  for (int y = 0; y < 1920; y += 7) {
    for (int x = 0; x < 1080; x += 7) {
      // Nearest and bilinear sampling may differ by a step of the gradient.
      ASSERT_TRUE(NearColor(copied.GetPixel(x, y), direct.GetPixel(x, y), 10)) << x << ", " << y;
      ++compared;
    }
  }
  EXPECT_GT(compared, 40000);
  EXPECT_TRUE(NearColor(PixelAt(copied, ScreenOf(canvas, {0, -300})), {0, 0, 128, 255}));
}

// The next level's pictures are made under the loading mask while it covers the screen: their
// scaled copies are made then, so the first frame of the fade away draws them from their copies.
TEST_F(RenderTest, PicturesHiddenUnderANewCoverGetTheirCopiesBeforeItGoes) {
  auto cover = SolidPicture(60, 100, kBlue, PixelFormat::RGB24);
  SceneObject& canvas = AddScreenCanvas("Canvas");
  Image& level = AddImage(canvas, "level", {0, 0}, {500, 300}, ToColor(kWhite));
  level.sprite = Sprite::FromPicture(SolidPicture(48, 30, kRed, PixelFormat::RGB24));
  Image& mask = AddImage(canvas, "mask", {0, 0}, {600, 1100}, ToColor(kWhite));
  mask.sprite = Sprite::FromPicture(cover);
  ScaledTextureCache* copies = runtime_->renderer().ScaledTextures();
  if (!copies) GTEST_SKIP() << "no scaled copies on this renderer";
  for (int i = 0; i < 3; ++i) Frame();
  WorkerPool::Shared().WaitIdle();
  Frame();
  // A new picture, of another size, under the cover.
  level.sprite = Sprite::FromPicture(SolidPicture(40, 24, kGreen, PixelFormat::RGB24));
  level.Object().Transform().sizeDelta = {420, 260};
  for (int i = 0; i < 3; ++i) Frame();
  WorkerPool::Shared().WaitIdle();
  Frame();
  // The mask's copy, and the hidden picture's (the old picture's went with it).
  EXPECT_EQ(copies->Size(), 2u);
  mask.Object().SetActive(false);
  const Picture shown = Frame();
  EXPECT_TRUE(NearColor(PixelAt(shown, ScreenOf(canvas, {0, 0})), kGreen));
}

// Each hidden picture's copy begins with a snapshot of its region on the main thread: under a
// cover they are begun one big one a frame, yet all before it goes.
TEST_F(RenderTest, CopiesOfPicturesUnderACoverAreBegunAFewAFrame) {
  SceneObject& canvas = AddScreenCanvas("Canvas");
  const Color32 colours[] = {kRed, kGreen, kWhite};
  const Vector2 places[] = {{-250, 300}, {250, 0}, {0, -350}};
  for (int i = 0; i < 3; ++i) {
    Image& under = AddImage(canvas, "under" + std::to_string(i), places[i], {200 + 20.0f * i, 180}, ToColor(kWhite));
    under.sprite = Sprite::FromPicture(SolidPicture(320, 320, colours[i], PixelFormat::RGB24));
  }
  Image& mask = AddImage(canvas, "mask", {0, 0}, {600, 1100}, ToColor(kWhite));
  mask.sprite = Sprite::FromPicture(SolidPicture(60, 100, kBlue, PixelFormat::RGB24));
  ScaledTextureCache* copies = runtime_->renderer().ScaledTextures();
  if (!copies) GTEST_SKIP() << "no scaled copies on this renderer";
  const std::uint64_t region = 320 * 320 * 3;
  for (int frame = 0; frame < 8; ++frame) {
    const std::uint64_t before = copies->SnapshotBytes();
    runtime_->renderer().Invalidate();
    Frame();
    EXPECT_LE(copies->SnapshotBytes() - before, region + 60 * 100 * 3) << "frame " << frame;
  }
  // The mask's own copy and the three hidden ones.
  EXPECT_EQ(copies->SnapshotBytes(), 60 * 100 * 3 + 3 * region);
  WorkerPool::Shared().WaitIdle();
  mask.Object().SetActive(false);
  const std::uint64_t before = copies->SnapshotBytes();
  const Picture shown = Frame();
  EXPECT_EQ(copies->SnapshotBytes(), before) << "every copy was begun under the cover";
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(NearColor(PixelAt(shown, ScreenOf(canvas, places[i])), colours[i])) << i;
}

// A fade (the loading mask) changes its alpha every frame: each frame is drawn, no copy is made per
// alpha value, and what lies under a fully opaque full-screen picture is not drawn at all.
TEST_F(RenderTest, FadesNeedNoCopyPerStepAndOpaqueCoversHideWhatIsUnder) {
  auto backdrop = SolidPicture(60, 100, kRed, PixelFormat::RGB24);
  auto cover = SolidPicture(60, 100, kBlue, PixelFormat::RGB24);
  SceneObject& canvas = AddScreenCanvas("Canvas");
  for (int i = 0; i < 6; ++i) {
    AddImage(canvas, "under" + std::to_string(i), {0, 0}, {600, 1100}, ToColor(kWhite)).sprite = Sprite::FromPicture(backdrop);
  }
  Image& mask = AddImage(canvas, "mask", {0, 0}, {600, 1100}, ToColor(kWhite));
  mask.sprite = Sprite::FromPicture(cover);

  for (float alpha : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.6f, 0.3f}) {
    mask.color = Color{1, 1, 1, alpha};
    const Picture frame = Frame();
    const Color32 centre = PixelAt(frame, ScreenOf(canvas, {0, 0}));
    EXPECT_NEAR(centre.r, 255 * (1 - alpha), 3) << "alpha " << alpha;
    EXPECT_NEAR(centre.b, 255 * alpha, 3) << "alpha " << alpha;
    const Renderer::FrameStats& stats = runtime_->renderer().LastFrameStats();
    if (alpha == 1.0f) {
      EXPECT_EQ(stats.hiddenSteps, 6) << "the opaque mask hides the six pictures under it";
    } else {
      EXPECT_EQ(stats.hiddenSteps, 5) << "a fading mask shows the top picture under it, which hides the rest";
    }
  }
  if (ScaledTextureCache* copies = runtime_->renderer().ScaledTextures()) {
    EXPECT_LE(copies->Size(), 2u) << "one copy per picture and size, whatever the alpha";
  }
}

// A picture wholly under a later opaque upright picture (a level picture's frame under the level
// picture) is left out; one that shows anywhere, or under a cover that lets anything through, is drawn.
TEST_F(RenderTest, PicturesWhollyUnderAnOpaquePictureAreLeftOut) {
  struct Case {
    const char* what;
    Vector2 underSize;  // the cover is 200 x 120 at the centre
    float coverAlpha;
    PixelFormat coverFormat;
    float coverTurn;
    int covered;
  };
  const Case cases[] = {
      {"the same rectangle", {200, 120}, 1, PixelFormat::RGB24, 0, 1},
      {"inside it", {150, 80}, 1, PixelFormat::RGB24, 0, 1},
      {"one unit wider", {202, 120}, 1, PixelFormat::RGB24, 0, 0},
      {"one unit taller", {200, 122}, 1, PixelFormat::RGB24, 0, 0},
      {"a cover not quite opaque", {150, 80}, 0.99f, PixelFormat::RGB24, 0, 0},
      {"a cover with an alpha channel", {150, 80}, 1, PixelFormat::RGBA32, 0, 0},
      {"a turned cover", {150, 80}, 1, PixelFormat::RGB24, 10, 0},
  };
  for (const Case& c : cases) {
    scene_ = std::make_unique<Scene>();
    SceneObject& canvas = AddScreenCanvas("Canvas");
    Image& under = AddImage(canvas, "under", {0, 0}, c.underSize, ToColor(kWhite));
    under.sprite = Sprite::FromPicture(SolidPicture(20, 12, kRed, PixelFormat::RGBA32));
    Image& cover = AddImage(canvas, "cover", {0, 0}, {200, 120}, Color{1, 1, 1, c.coverAlpha});
    cover.sprite = Sprite::FromPicture(SolidPicture(20, 12, kBlue, c.coverFormat));
    cover.Object().Transform().localEulerAngles = {0, 0, c.coverTurn};
    for (int frame = 0; frame < 3; ++frame) {
      runtime_->renderer().Invalidate();  // drawn whole, with and without the scaled copies
      const Picture shown = Frame();
      EXPECT_EQ(runtime_->renderer().LastFrameStats().coveredSteps, c.covered) << c.what << ", frame " << frame;
      EXPECT_TRUE(NearColor(PixelAt(shown, ScreenOf(canvas, {0, 0})), kBlue, 4)) << c.what;
      if (c.coverTurn == 0 && c.underSize.x > 200) {
        EXPECT_TRUE(NearColor(PixelAt(shown, ScreenOf(canvas, {100.6f, 0})), kRed)) << c.what << ": its edge shows";
      }
      if (c.coverTurn == 0 && c.underSize.y > 120) {
        EXPECT_TRUE(NearColor(PixelAt(shown, ScreenOf(canvas, {0, 60.6f})), kRed)) << c.what << ": its edge shows";
      }
    }
  }
}

// Under an opaque picture over the whole screen the clear colour is never seen; under anything
// else first it is, where that lets it through, even when the last frame had such a picture there.
TEST_F(RenderTest, TheClearColourShowsWhereTheFirstPictureLetsItThrough) {
  struct Case {
    const char* what;
    PixelFormat format;
    float alpha;
    float shortBy;  // canvas units the picture falls short of the screen's width
    Color32 expected;
  };
  const Case cases[] = {
      {"an opaque picture", PixelFormat::RGB24, 1, 0, kRed},
      {"a picture with clear texels", PixelFormat::RGBA32, 1, 0, kGreen},
      {"a translucent picture", PixelFormat::RGB24, 0.5f, 0, Color32{128, 128, 0, 255}},
      {"a picture short of the edge", PixelFormat::RGB24, 1, 4, kGreen},
  };
  for (const Case& c : cases) {
    scene_ = std::make_unique<Scene>();
    runtime_->renderer().SetClearColor(ToColor(kGreen));
    SceneObject& canvas = AddScreenCanvas("Canvas");
    const Vector2 size = Vector2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())} *
                         (1 / canvas.GetComponent<Canvas>()->ScaleFactor());
    Image& back = AddImage(canvas, "back", {0, 0}, size, ToColor(kWhite));
    back.sprite = Sprite::FromPicture(SolidPicture(30, 60, kBlue, PixelFormat::RGB24));
    Frame(2);  // the last frame: blue everywhere
    auto picture = SolidPicture(30, 60, kRed, c.format);
    if (c.format == PixelFormat::RGBA32) {
      for (int y = 0; y < 60; ++y) picture->SetPixel(0, y, {255, 0, 0, 0});  // the left column clear
      picture->Apply();
    }
    back.sprite = Sprite::FromPicture(picture);
    back.color = Color{1, 1, 1, c.alpha};
    back.Object().Transform().sizeDelta = {size.x - 2 * c.shortBy, size.y};
    const Picture shown = Frame();
    EXPECT_TRUE(NearColor(PixelAt(shown, {1, Screen::height() / 2.0f}), c.expected, 4)) << c.what;
  }
}

// A frame that looks as the last one is not drawn again, and any change is drawn at once:
// a moved object, a new colour, new pixels in a picture, a hidden object.
TEST_F(RenderTest, OnlyFramesThatChangedAreDrawn) {
  auto picture = SolidPicture(16, 16, kRed);
  SceneObject& canvas = AddScreenCanvas("Canvas");
  Image& image = AddImage(canvas, "image", {0, 0}, {200, 200}, ToColor(kWhite));
  image.sprite = Sprite::FromPicture(picture);
  Image& other = AddImage(canvas, "other", {0, 300}, {100, 100}, ToColor(kGreen));
  Frame();
  EXPECT_FALSE(runtime_->renderer().LastFrameStats().unchanged);
  Frame();
  EXPECT_TRUE(runtime_->renderer().LastFrameStats().unchanged);

  struct Change {
    const char* what;
    std::function<void()> apply;
    Vector2 probe;
    Color32 expected;
  };
  const Change changes[] = {
      {"moved", [&] { image.Object().Transform().localPosition = {0, -400, 0}; }, {0, -400}, kRed},
      {"recoloured", [&] { other.color = ToColor(kBlue); }, {0, 300}, kBlue},
      {"repainted", [&] { picture->Fill(kGreen); picture->Apply(); }, {0, -400}, kGreen},
      {"hidden", [&] { other.Object().SetActive(false); }, {0, 300}, kBlack},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    const Picture frame = Frame();
    EXPECT_FALSE(runtime_->renderer().LastFrameStats().unchanged);
    EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, change.probe)), change.expected));
    // A picture drawn at a new size gets its scaled copy in the background, and its arrival is
    // drawn too (the copy samples more smoothly); once it is there, nothing changes any more.
    Frame();
    WorkerPool::Shared().WaitIdle();
    Frame();
    Frame();
    EXPECT_TRUE(runtime_->renderer().LastFrameStats().unchanged);
  }
}

class FixedLabels : public LabelRasterizer {
 public:
  LabelPicture Rasterize(const TextLabel& label, float pixelsPerUnit) override {
    lastPixelsPerUnit = pixelsPerUnit;
    const Rect rect = label.Object().Transform().LocalRect();
    return {picture, {rect.x, rect.y, rect.width / 2, rect.height}};
  }
  std::shared_ptr<Picture> picture = SolidPicture(8, 8, kWhite);
  float lastPixelsPerUnit = 0;
};

TEST_F(RenderTest, LabelsAreDrawnFromTheRasterizersPicture) {
  SceneObject& canvas = AddScreenCanvas("Canvas");
  SceneObject& object = canvas.CreateChild("label");
  object.Transform().sizeDelta = {200, 50};
  auto& label = object.AddComponent<TextLabel>();
  label.text = "Play";
  label.color = ToColor(kGreen);
  auto labels = std::make_shared<FixedLabels>();
  runtime_->renderer().SetLabelRasterizer(labels);

  const Picture frame = Frame();
  const float s = canvas.GetComponent<Canvas>()->ScaleFactor();
  EXPECT_NEAR(labels->lastPixelsPerUnit, s, 1e-3f);
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {-50, 0})), kGreen));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf(canvas, {50, 0})), kBlack));
}

// A screen surveyed ahead (the start screen, while the rest of the scene is built) has its
// scaled copies made before its first frame: that frame draws from them, and is the very frame
// the copies give once they are there by the ordinary way, every picture and label in place.
// Nothing of the survey stays behind to spoil the next frames' partial redraw.
TEST_F(RenderTest, ScreenSurveyedAheadDrawsItsFirstFrameFromItsCopies) {
  ScaledTextureCache* copies = runtime_->renderer().ScaledTextures();
  if (!copies) GTEST_SKIP() << "no scaled copies on this renderer";
  // Gradients: a copy samples them differently from a picture scaled as it is drawn.
  auto gradient = [](PixelFormat format, bool translucent) {
    auto picture = std::make_shared<Picture>(48, 80, format);
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 48; ++x) {
        picture->SetPixel(x, y, {static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 3),
                                 static_cast<std::uint8_t>(255 - x * 2), static_cast<std::uint8_t>(translucent ? 60 + y * 2 : 255)});
      }
    }
    picture->Apply();
    return picture;
  };
  SceneObject& canvas = AddScreenCanvas("Canvas");
  AddImage(canvas, "backdrop", {0, 0}, {600, 1100}, ToColor(kWhite)).sprite =
      Sprite::FromPicture(gradient(PixelFormat::RGB24, false));
  Image& badge = AddImage(canvas, "badge", {60, -150}, {230, 310}, ToColor(kWhite));
  badge.sprite = Sprite::FromPicture(gradient(PixelFormat::RGBA32, true));
  SceneObject& caption = canvas.CreateChild("caption");
  caption.Transform().localPosition = {0, 300, 0};
  caption.Transform().sizeDelta = {200, 50};
  caption.AddComponent<TextLabel>().text = "Play";
  caption.GetComponent<TextLabel>()->color = ToColor(kGreen);
  runtime_->renderer().SetLabelRasterizer(std::make_shared<FixedLabels>());

  runtime_->renderer().SurveyAhead(*scene_);
  EXPECT_EQ(copies->Size(), 2u) << "the backdrop's and the badge's";
  WorkerPool::Shared().WaitIdle();
  const Picture first = Frame();
  SaveForInspection(first, "surveyed-ahead-first-frame");
  EXPECT_TRUE(NearColor(PixelAt(first, ScreenOf(canvas, {-50, 300})), kGreen)) << "the label is drawn";

  // The reference: a whole redraw once every copy has been made the ordinary way (a frame that
  // drew its pictures scaled as it went would differ from it).
  auto sameAsWholeRedraw = [&](const Picture& frame, const char* what) {
    for (int i = 0; i < 2; ++i) {
      runtime_->renderer().Invalidate();
      Frame();
      WorkerPool::Shared().WaitIdle();
    }
    runtime_->renderer().SetPartialRedraw(false);
    runtime_->renderer().Invalidate();
    const Picture whole = Frame();
    runtime_->renderer().SetPartialRedraw(true);
    ASSERT_EQ(whole.Width(), frame.Width());
    EXPECT_EQ(std::memcmp(whole.Data(), frame.Data(), static_cast<std::size_t>(frame.Width()) * frame.Height() * 3), 0)
        << what << " differs from a whole redraw";
  };
  sameAsWholeRedraw(first, "the first frame");

  badge.Object().Transform().localPosition = {-80, -250, 0};
  const Picture moved = Frame();
  sameAsWholeRedraw(moved, "the frame after the badge moved");
}

TEST_F(RenderTest, TextModuleDrawsLabelsAtScreenResolutionTintedWhenDrawn) {
  // A font table of our own, on a font every build machine has.
  const auto root = OwnTemporaryPath("glimmer_runtime_fonts");
  std::filesystem::create_directories(root / "Fonts");
  std::ofstream(root / "Fonts" / "fonts.json")
      << R"({"faces": {"sans": {"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "index": 0}},)"
      << R"( "fields": {"mPlus1p": ["sans"]}})";
  FontLibrary fonts(root);
  TextRenderer text(fonts);
  runtime_->renderer().SetLabelRasterizer(std::make_shared<TextLabelRasterizer>(text));

  SceneObject& canvas = AddScreenCanvas("Canvas");
  SceneObject& object = canvas.CreateChild("label");
  object.Transform().sizeDelta = {200, 60};
  auto& label = object.AddComponent<TextLabel>();
  label.text = "Play";
  label.fontSize = 40;
  label.color = ToColor(kGreen);

  const float s = canvas.GetComponent<Canvas>()->ScaleFactor();
  const TextRequest request = TextLabelRasterizer::RequestFor(label, s);
  EXPECT_EQ(request.pixelSize, static_cast<int>(std::lround(40 * s)));
  EXPECT_EQ(request.boxWidth, static_cast<int>(std::lround(200 * s)));
  EXPECT_EQ(request.horizontal, HorizontalAlignment::Center);
  EXPECT_EQ(request.vertical, VerticalAlignment::Middle);

  auto countInk = [&](const Picture& frame, Color32 ink, Rect area) {
    int count = 0;
    for (int y = static_cast<int>(area.y); y < area.y + area.height; ++y) {
      for (int x = static_cast<int>(area.x); x < area.x + area.width; ++x) {
        count += testing::IsNearColor(frame.GetPixel(x, y), ink, 60);
      }
    }
    return count;
  };
  const Vector2 lowerLeft = ScreenOf(canvas, {-100, -30});
  const Rect box{lowerLeft.x, lowerLeft.y, 200 * s, 60 * s};
  Picture frame = Frame();
  SaveForInspection(frame, "label");
  EXPECT_GT(countInk(frame, kGreen, box), 500);
  EXPECT_EQ(countInk(frame, kGreen, {0, 0, 1080, box.y - 1}), 0);

  const std::size_t misses = text.Cache().Misses();
  label.color = ToColor(kRed);
  frame = Frame();
  EXPECT_GT(countInk(frame, kRed, box), 500);
  EXPECT_EQ(text.Cache().Misses(), misses);  // a new colour is no new picture
  std::filesystem::remove_all(root);
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheFrame) {
  SceneObject& canvas = AddScreenCanvas("Canvas");
  AddImage(canvas, "red", {0, 0}, {100, 100}, ToColor(kRed));
  Frame();
  const auto path = OwnTemporaryPath("glimmer_runtime_screenshot") += ".png";
  ASSERT_TRUE(runtime_->renderer().SaveScreenshot(path));
  const auto loaded = Picture::LoadPngFile(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Width(), 1080);
  EXPECT_EQ(loaded->Height(), 1920);
  EXPECT_TRUE(NearColor(PixelAt(*loaded, ScreenOf(canvas, {0, 0})), kRed));
  EXPECT_TRUE(NearColor(PixelAt(*loaded, {5, 5}), kBlack));
}

TEST_F(RenderTest, TimestampedScreenshotGoesToTheDataDirectory) {
  const auto folder = OwnTemporaryPath("glimmer_runtime_data");
  std::filesystem::remove_all(folder);
  scene_.reset();
  runtime_.reset();
  RuntimeOptions options;
  options.headless = true;
  options.dataDirectory = folder;
  runtime_ = SdlRuntime::Create(options);
  ASSERT_NE(runtime_, nullptr);
  scene_ = std::make_unique<Scene>();
  Frame();
  const auto path = runtime_->SaveTimestampedScreenshot();
  ASSERT_TRUE(path);
  EXPECT_EQ(path->parent_path(), folder);
  EXPECT_TRUE(std::filesystem::exists(*path));
  std::filesystem::remove_all(folder);
}

TEST_F(RenderTest, SafeAreaProfileKeepsTheFullScreenSize) {
  UseProfile("notch");
  SceneObject& canvas = AddScreenCanvas("Canvas");
  AddImage(canvas, "red", {0, 0}, {100, 100}, ToColor(kRed));
  const Picture frame = Frame();
  EXPECT_EQ(frame.Width(), 1080);
  EXPECT_EQ(frame.Height(), 2340);
  EXPECT_TRUE(NearColor(PixelAt(frame, {540, 1170}), kRed));
}

}  // namespace
}  // namespace glimmer
