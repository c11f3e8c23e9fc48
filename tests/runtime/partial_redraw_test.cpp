#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/core/worker_pool.h"
#include "platform/device/screen.h"
#include "platform/sdl/renderer.h"
#include "platform/ui/mesh_renderer.h"
#include "platform/ui/quad_source.h"
#include "runtime_fixture.h"

namespace glimmer {
namespace {

using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::kWhite;
using testing::SolidPicture;
using testing::ToColor;

// A smooth picture: any sampling offset between a clipped and an unclipped draw shows in it. With
// an alpha channel, runs of clear, opaque and translucent texels mix, as in a sprite's edges, so a
// blend that treats a run of texels differently from single ones shows too.
std::shared_ptr<Picture> Gradient(int width, int height, PixelFormat format) {
  auto picture = std::make_shared<Picture>(width, height, format);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int kind = (x / 3 + y) % 5;
      const int alpha = kind == 0 ? 0 : kind == 1 ? 255 : 120 + x % 120;
      picture->SetPixel(x, y, {static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height),
                               static_cast<std::uint8_t>((x * 7 + y * 3) % 256), static_cast<std::uint8_t>(alpha)});
    }
  }
  picture->Apply();
  return picture;
}

// Noise with runs of clear, opaque and translucent texels.
std::shared_ptr<Picture> Noise(int width, int height, PixelFormat format, std::mt19937& random) {
  auto picture = std::make_shared<Picture>(width, height, format);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int kind = (x / 4 + y / 3) % 4;
      const int alpha = kind == 0 ? 0 : kind == 1 ? 255 : byte(random);
      picture->SetPixel(x, y, {static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(byte(random)),
                               static_cast<std::uint8_t>(y * 255 / height), static_cast<std::uint8_t>(alpha)});
    }
  }
  picture->Apply();
  return picture;
}

// Sparks in canvas units around a centre, additive or blended, as a particle effect draws them.
class Sparks : public QuadSource {
 public:
  Vector2 centre;
  float spread = 40;
  std::shared_ptr<Picture> picture;
  void CollectQuads(std::vector<DrawQuad>& out) const override {
    for (int i = 0; i < 6; ++i) {
      DrawQuad quad;
      quad.picture = picture;
      const Vector2 at = centre + Vector2{spread * (i % 3 - 1), spread * 0.7f * (i / 3) + 3.3f * i};
      const float half = 9.5f + i;
      quad.corners[0] = at + Vector2{-half, -half * 0.8f};
      quad.corners[1] = at + Vector2{half, -half};
      quad.corners[2] = at + Vector2{half * 0.9f, half};
      quad.corners[3] = at + Vector2{-half, half * 1.1f};
      quad.color = Color{1, 0.6f + 0.05f * i, 0.3f, 0.4f + 0.1f * i};
      quad.additive = i % 2 == 0;
      out.push_back(quad);
    }
  }
};

// The partial redraw must leave the target exactly as a full redraw of the same frame would:
// the same scene is drawn by the runtime's renderer (partial) and by a second one that draws
// every changed frame whole, through a sequence of changes of every kind a screen goes through,
// and every pixel of every frame is compared.
class PartialRedrawTest : public testing::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    reference_ = Renderer::CreateHeadless(runtime_->renderer().Width(), runtime_->renderer().Height());
    ASSERT_TRUE(reference_);
    reference_->SetPartialRedraw(false);
  }

  // Draws the frame both ways (scaled copies finished first, so both renderers see the same
  // ones) and reports the first pixel that differs.
  ::testing::AssertionResult BothWaysAlike() {
    WorkerPool::Shared().WaitIdle();
    const Picture partial = Frame();
    reference_->Render(*scene_);
    const Picture full = reference_->Capture();
    const std::size_t bytes = static_cast<std::size_t>(partial.Width()) * partial.Height() * 3;
    if (std::memcmp(partial.Data(), full.Data(), bytes) == 0) return ::testing::AssertionSuccess();
    for (int y = 0; y < partial.Height(); ++y) {
      for (int x = 0; x < partial.Width(); ++x) {
        const Color32 a = partial.GetPixel(x, y), b = full.GetPixel(x, y);
        if (a.r != b.r || a.g != b.g || a.b != b.b) {
          return ::testing::AssertionFailure() << "pixel " << x << ", " << y << ": partial " << int(a.r) << " "
                                               << int(a.g) << " " << int(a.b) << ", full " << int(b.r) << " "
                                               << int(b.g) << " " << int(b.b);
        }
      }
    }
    return ::testing::AssertionFailure() << "frames differ";
  }

  // A screen canvas with a picture of noise over all of it; `size` gets the canvas's size.
  SceneObject& CanvasWithBackdrop(std::mt19937& random, Vector2& size) {
    SceneObject& canvas = AddScreenCanvas("Canvas");
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    size = screen * (1 / canvas.GetComponent<Canvas>()->ScaleFactor());
    Image& back = AddImage(canvas, "back", {0, 0}, size, ToColor(kWhite));
    back.sprite = Sprite::FromPicture(Noise(90, 160, PixelFormat::RGB24, random));
    return canvas;
  }

  // Draws until the scaled copies are made, then changes the panel twice as `moving` moves under
  // it once: the layers under it that stood still are kept as one picture.
  ::testing::AssertionResult KeepTheStillLayersUnder(Image& panel, Image& moving) {
    for (int frame = 0; frame < 4; ++frame) {
      if (auto alike = BothWaysAlike(); !alike) return alike;
    }
    moving.Object().Transform().localPosition = {-40, -260, 0};
    panel.color.a = 0.5f;
    if (auto alike = BothWaysAlike(); !alike) return alike;
    panel.color.a = 0.6f;
    return BothWaysAlike();
  }

  std::unique_ptr<Renderer> reference_;
};

TEST_F(PartialRedrawTest, EveryFrameMatchesAFullRedraw) {
  auto backdrop = Gradient(270, 480, PixelFormat::RGB24);
  auto sprite = Gradient(48, 40, PixelFormat::RGBA32);
  auto spark = Gradient(8, 8, PixelFormat::RGBA32);
  SceneObject& canvas = AddScreenCanvas("Canvas");
  const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  const float scale = canvas.GetComponent<Canvas>()->ScaleFactor();
  const Vector2 canvasSize = screen * (1 / scale);

  // Backdrop scaled over the whole screen (a scaled copy once it stays put).
  Image& back = AddImage(canvas, "backdrop", {0, 0}, canvasSize, ToColor(kWhite));
  back.sprite = Sprite::FromPicture(backdrop);
  // A picture drawn scaled, which moves, and one at a fractional place and tint.
  Image& mover = AddImage(canvas, "mover", {-120, 150}, {137, 114}, Color{1, 0.9f, 0.8f, 1});
  mover.sprite = Sprite::FromPicture(sprite);
  Image& turned = AddImage(canvas, "turned", {130.3f, -90.6f}, {90, 70}, Color{0.7f, 1, 1, 0.8f});
  turned.sprite = Sprite::FromPicture(sprite);
  turned.Object().Transform().localEulerAngles = {0, 0, 17};
  // An untinted translucent picture, which the moving one crosses.
  Image& badge = AddImage(canvas, "badge", {93, -41}, {101, 77}, ToColor(kWhite));
  badge.sprite = Sprite::FromPicture(sprite);
  // Bars that fill up: straight and round.
  Image& bar = AddImage(canvas, "bar", {0, -300}, {300, 30}, ToColor(kGreen));
  bar.sprite = Sprite::FromPicture(sprite);
  bar.filled = true;
  bar.fillMethod = ImageFillMethod::Horizontal;
  bar.fillAmount = 0.2f;
  Image& dial = AddImage(canvas, "dial", {-150, -150}, {80, 80}, ToColor(kBlue));
  dial.filled = true;
  dial.fillMethod = ImageFillMethod::Radial360;
  dial.fillAmount = 0.3f;
  // A mesh page, sparks, and a shade over everything that fades in.
  SceneObject& page = canvas.CreateChild("page");
  page.Transform().localPosition = {60, 250, 0};
  page.Transform().sizeDelta = {120, 90};
  MeshRenderer& mesh = page.AddComponent<MeshRenderer>();
  mesh.SetGrid(page.Transform().LocalRect(), 4, 4);
  mesh.texture = backdrop;
  SceneObject& effect = canvas.CreateChild("effect");
  Sparks& sparks = effect.AddComponent<Sparks>();
  sparks.centre = screen * 0.5f;
  sparks.picture = spark;
  Image& small = AddImage(canvas, "small", {40, 40}, {30, 30}, ToColor(kRed));
  Image& shade = AddImage(canvas, "shade", {0, 0}, canvasSize * 2, Color{0, 0, 0.2f, 0});
  // An opaque picture over the whole screen that fades in and out, as a loading mask does.
  Image& mask = AddImage(canvas, "mask", {0, 0}, canvasSize, Color{1, 1, 1, 0});
  auto maskPicture = Gradient(135, 240, PixelFormat::RGB24);
  mask.sprite = Sprite::FromPicture(maskPicture);

  struct Change {
    const char* what;
    std::function<void()> apply;
    // The partial redraw must draw less than the whole screen for this change.
    bool small;
  };
  const Change changes[] = {
      {"first frame", [] {}, false},
      {"again: the copies are asked for", [] {}, false},
      {"again: the copies arrive", [] {}, false},
      {"a small image recoloured", [&] { small.color = ToColor(kBlue); }, true},
      {"moved by a fraction of a pixel", [&] { mover.Object().Transform().localPosition = {-119.6f, 150.3f, 0}; }, true},
      {"moved far, over the turned one", [&] { mover.Object().Transform().localPosition = {110, -70, 0}; }, true},
      {"it stays: its copy arrives", [] {}, true},
      {"turned further", [&] { turned.Object().Transform().localEulerAngles = {0, 0, -31}; }, true},
      {"bar fills", [&] { bar.fillAmount = 0.55f; }, true},
      {"dial turns", [&] { dial.fillAmount = 0.8f; }, true},
      {"sparks fly", [&] { sparks.centre = sparks.centre + Vector2{37.5f, -20.25f}; sparks.spread = 55; }, true},
      {"page bends", [&] { for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) mesh.vertices[i].z += 25; }, true},
      {"an image hidden", [&] { small.Object().SetActive(false); }, true},
      {"and shown again", [&] { small.Object().SetActive(true); }, true},
      {"drawn last instead of first", [&] { mover.Object().SetAsLastSibling(); }, true},
      {"the backdrop repainted", [&] { backdrop->SetPixel(3, 3, kRed); backdrop->Apply(); }, false},
      {"its copy is made again", [] {}, false},
      {"and arrives", [] {}, false},
      {"a shade fades in", [&] { shade.color.a = 0.35f; }, false},
      {"the shade stays: its copy arrives", [] {}, false},
      {"the shade darkens over what stays", [&] { shade.color.a = 0.5f; }, false},
      {"and darkens more", [&] { shade.color.a = 0.6f; }, false},
      {"the shade stays, the sparks move", [&] { sparks.centre = sparks.centre + Vector2{-80, 64}; }, true},
      {"the shade darkens as the sparks move under it", [&] { shade.color.a = 0.7f; sparks.centre = sparks.centre + Vector2{45, -30}; }, false},
      {"and as the dial turns", [&] { shade.color.a = 0.75f; dial.fillAmount = 0.4f; }, false},
      {"the shade lightens as the mover goes", [&] { shade.color.a = 0.55f; mover.Object().Transform().localPosition = {-60, 10, 0}; }, false},
      {"the shade goes", [&] { shade.color.a = 0; }, false},
      {"a picture fades in over the screen", [&] { mask.color.a = 0.2f; }, false},
      {"it stays: its copy arrives", [] {}, false},
      {"it fades in further", [&] { mask.color.a = 0.45f; }, false},
      {"it is repainted as it fades: drawn scaled until its new copy is made",
       [&] { maskPicture->SetPixel(5, 5, kRed); maskPicture->Apply(); mask.color.a = 0.5f; }, false},
      {"and further as the sparks move under it", [&] { mask.color.a = 0.6f; sparks.centre = sparks.centre + Vector2{30, 50}; }, false},
      {"and as the mover goes under it", [&] { mask.color.a = 0.85f; mover.Object().Transform().localPosition = {20, 120, 0}; }, false},
      {"it covers the screen", [&] { mask.color.a = 1; }, false},
      {"it fades out as the dial turns under it", [&] { mask.color.a = 0.5f; dial.fillAmount = 0.65f; }, false},
      {"it fades out further", [&] { mask.color.a = 0.1f; }, false},
      {"it goes", [&] { mask.color.a = 0; }, false},
      {"the clear colour changes", [&] { back.Object().SetActive(false); runtime_->renderer().SetClearColor(ToColor(kGreen)); reference_->SetClearColor(ToColor(kGreen)); }, false},
      {"a shade over the bare clear colour", [&] { shade.color.a = 0.3f; }, false},
      {"it darkens as a picture on the bare colour moves", [&] { shade.color.a = 0.4f; turned.Object().Transform().localPosition = {150, -60, 0}; }, false},
      {"and again", [&] { shade.color.a = 0.45f; turned.Object().Transform().localPosition = {175, -20, 0}; }, false},
      {"nothing changes", [] {}, true},
  };
  const long screenPixels = static_cast<long>(screen.x) * static_cast<long>(screen.y);
  int framesOverAKeptUnderlay = 0, framesRepairingIt = 0, framesBlendedOverIt = 0;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    ASSERT_TRUE(BothWaysAlike());
    const Renderer::FrameStats& stats = runtime_->renderer().LastFrameStats();
    if (change.small) {
      EXPECT_LT(stats.damagedPixels, screenPixels / 4);
    }
    // The partial frame draws what it does to the full screen or less, never more.
    EXPECT_LE(stats.damagedPixels, screenPixels);
    framesOverAKeptUnderlay += stats.underlaySteps > 0;
    framesRepairingIt += stats.underlayRepairedPixels > 0;
    framesBlendedOverIt += stats.blendedOverUnderlay;
  }
  // The shade's changes were drawn over the kept picture of what lies under it, and where what lay
  // under it changed too, that picture was drawn again there.
  EXPECT_GT(framesOverAKeptUnderlay, 0);
  EXPECT_GT(framesRepairingIt, 0);
  // The fading picture was blended straight over that kept picture.
  EXPECT_GT(framesBlendedOverIt, 0);
}

// Screens change in ways no fixed sequence foresees: layers come and go under and over fading
// full-screen ones, opaque covers go up and down, pictures move and change their order. Random
// sequences of such changes, drawn partially and whole, must give the same pixels every frame.
TEST_F(PartialRedrawTest, RandomChangesUnderAndOverFadingLayersMatchAWholeRedraw) {
  const int seeds = 4, frames = 40;
  int hiddenFrames = 0, underlayFrames = 0;
  for (int seed = 1; seed <= seeds; ++seed) {
    scene_ = std::make_unique<Scene>();
    std::mt19937 random(static_cast<unsigned>(seed));
    Vector2 size;
    SceneObject& canvas = CanvasWithBackdrop(random, size);
    std::uniform_real_distribution<float> unit(0, 1);
    auto anywhere = [&] { return Vector2{(unit(random) - 0.5f) * size.x, (unit(random) - 0.5f) * size.y}; };
    std::vector<Image*> images;
    for (int i = 0; i < 6; ++i) {
      Image& image = AddImage(canvas, "image" + std::to_string(i), anywhere(),
                              {40 + unit(random) * size.x * 0.4f, 40 + unit(random) * size.y * 0.3f},
                              Color{1, 1, 1, i % 3 == 0 ? 0.7f : 1});
      image.sprite = Sprite::FromPicture(Noise(20 + i * 7, 30 + i * 5, i % 2 ? PixelFormat::RGBA32 : PixelFormat::RGB24, random));
      if (i == 5 || i == 2) image.Object().Transform().localEulerAngles = {0, 0, 23.0f + 40 * i};
      images.push_back(&image);
    }
    // A picture over the whole screen that fades (the loading mask), a flat shade, and what
    // stands over them (a message).
    Image& mask = AddImage(canvas, "mask", {0, 0}, size, Color{1, 1, 1, 0});
    mask.sprite = Sprite::FromPicture(Noise(60, 110, PixelFormat::RGBA32, random));
    Image& shade = AddImage(canvas, "shade", {0, 0}, size * 2, Color{0, 0, 0.2f, 0});
    Image& message = AddImage(canvas, "message", {0, 0}, {size.x * 0.5f, size.y * 0.1f}, Color{1, 0.8f, 0.6f, 1});
    message.sprite = images[1]->sprite;
    message.Object().SetActive(false);
    images.push_back(&message);
    // An opaque picture over the whole screen (a menu's backdrop over the level) that hides what lies under it.
    Image& cover = AddImage(canvas, "cover", {0, 0}, size, Color{1, 1, 1, 1});
    cover.sprite = Sprite::FromPicture(Noise(45, 80, PixelFormat::RGB24, random));
    cover.Object().SetActive(false);
    images.push_back(&cover);

    const float alphas[] = {0, 0.15f, 0.4f, 0.75f, 1};
    std::ostringstream did;
    for (int frame = 0; frame < frames; ++frame) {
      did << "\n  frame " << frame << ":";
      const int changes = static_cast<int>(random() % 3);
      for (int c = 0; c < changes; ++c) {
        Image& image = *images[random() % images.size()];
        switch (random() % 12) {
          case 0:
          case 1:
            image.Object().Transform().localPosition = {anywhere().x, anywhere().y, 0};
            did << " move " << image.Object().Name();
            break;
          case 2:
            image.Object().SetActive(!image.Object().ActiveSelf());
            did << " toggle " << image.Object().Name();
            break;
          case 3:
            image.Object().SetAsLastSibling();
            did << " last " << image.Object().Name();
            break;
          case 4:
          case 5:
            mask.color.a = alphas[random() % 5];
            did << " mask " << mask.color.a;
            break;
          case 6:
            shade.color.a = alphas[random() % 4];
            did << " shade " << shade.color.a;
            break;
          case 7:
            image.color.a = alphas[1 + random() % 4];
            did << " alpha " << image.Object().Name() << " " << image.color.a;
            break;
          case 8:
            mask.Object().SetAsLastSibling();
            did << " mask last";
            break;
          case 9:
            image.Object().Transform().localEulerAngles = {0, 0, unit(random) * 360};
            did << " turn " << image.Object().Name();
            break;
          case 10:
          case 11:
            cover.Object().SetActive(!cover.Object().ActiveSelf());
            cover.color.a = 1;
            cover.Object().Transform().localPosition = {0, 0, 0};
            did << " cover " << cover.Object().ActiveSelf();
            break;
          default:
            did << " nothing";
            break;
        }
      }
      ASSERT_TRUE(BothWaysAlike()) << "seed " << seed << did.str();
      hiddenFrames += runtime_->renderer().LastFrameStats().hiddenSteps > 0;
      underlayFrames += runtime_->renderer().LastFrameStats().underlaySteps > 0;
    }
  }
  // The sequences went where they should: under opaque covers and over kept pictures.
  EXPECT_GT(hiddenFrames, 0);
  EXPECT_GT(underlayFrames, 0);
}

// A picture kept of the first layers (a large translucent panel changing over them) must still
// stand for exactly those layers when one of them goes: the layer just above them then moves
// into their count, but it did not change, and what lies over it must still be drawn there.
TEST_F(PartialRedrawTest, ALayerGoingUnderAKeptPictureKeepsWhatLiesOverTheNextOne) {
  std::mt19937 random(7);
  Vector2 size;
  SceneObject& canvas = CanvasWithBackdrop(random, size);
  Image& a = AddImage(canvas, "a", {-100, 300}, {80, 60}, ToColor(kRed));
  AddImage(canvas, "b", {100, 300}, {80, 60}, ToColor(kGreen));
  Image& d = AddImage(canvas, "d", {0, -200}, {90, 70}, ToColor(kBlue));
  // Not the whole screen, but most of it: a change of it draws the frame whole.
  Image& panel = AddImage(canvas, "panel", {0, 0}, size * 0.95f, Color{1, 1, 0.6f, 0.4f});

  ASSERT_TRUE(KeepTheStillLayersUnder(panel, d));
  // A kept layer goes; the panel stays.
  a.Object().SetActive(false);
  EXPECT_TRUE(BothWaysAlike());
}

// A picture kept of the first layers (a large panel changing over them) gives way to the picture of
// everything under a full-screen layer that comes over them: while that layer fades, nothing under
// it is drawn again, the panel included.
TEST_F(PartialRedrawTest, AFullScreenLayerOverAKeptPrefixKeepsAllThatLiesUnderIt) {
  std::mt19937 random(11);
  Vector2 size;
  SceneObject& canvas = CanvasWithBackdrop(random, size);
  AddImage(canvas, "a", {-100, 300}, {80, 60}, ToColor(kRed));
  Image& d = AddImage(canvas, "d", {0, -200}, {90, 70}, ToColor(kBlue));
  Image& panel = AddImage(canvas, "panel", {0, 0}, size * 0.95f, Color{1, 1, 0.6f, 0.4f});
  Image& mask = AddImage(canvas, "mask", {0, 0}, size, Color{1, 1, 1, 0});
  mask.sprite = Sprite::FromPicture(Noise(60, 110, PixelFormat::RGB24, random));
  ASSERT_TRUE(KeepTheStillLayersUnder(panel, d));
  // The two layers that stood still are kept.
  EXPECT_EQ(runtime_->renderer().LastFrameStats().underlaySteps, 2);
  // The full-screen picture fades in over all of it.
  for (float alpha : {0.2f, 0.3f, 0.45f, 0.6f}) {
    SCOPED_TRACE(::testing::Message() << "mask at " << alpha);
    mask.color.a = alpha;
    ASSERT_TRUE(BothWaysAlike());
  }
  EXPECT_EQ(runtime_->renderer().LastFrameStats().underlaySteps, 4);
}

// A frame wholly under an opaque picture (a level picture's) is left out, whatever happens to it or
// to what covers it: it moves under the cover and out from under it, the cover goes and comes back
// and moves, sparks fly over both, and a full-screen picture fades over all of it.
TEST_F(PartialRedrawTest, PicturesLeftOutUnderAnOpaqueOneMatchAWholeRedraw) {
  std::mt19937 random(5);
  Vector2 size;
  SceneObject& canvas = CanvasWithBackdrop(random, size);
  Image& frame = AddImage(canvas, "frame", {0, 100}, {300, 200}, ToColor(kWhite));
  frame.sprite = Sprite::FromPicture(Gradient(60, 40, PixelFormat::RGBA32));
  Image& picture = AddImage(canvas, "picture", {0, 100}, {300, 200}, ToColor(kWhite));
  picture.sprite = Sprite::FromPicture(Noise(48, 35, PixelFormat::RGB24, random));
  SceneObject& sparksObject = canvas.CreateChild("sparks");
  Sparks& sparks = sparksObject.AddComponent<Sparks>();
  sparks.picture = Gradient(16, 16, PixelFormat::RGBA32);
  sparks.centre = {0, 100};
  Image& mask = AddImage(canvas, "mask", {0, 0}, size, Color{1, 1, 1, 0});
  mask.sprite = Sprite::FromPicture(Noise(60, 110, PixelFormat::RGB24, random));

  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"still", [] {}},
      {"sparks move", [&] { sparks.centre = {20, 90}; }},
      {"frame moves under the picture", [&] { frame.Object().Transform().localPosition = {10, 95, 0}; }},
      {"frame shrinks under it", [&] { frame.Object().Transform().sizeDelta = {200, 150}; }},
      {"frame moves out from under it", [&] { frame.Object().Transform().localPosition = {120, 60, 0}; }},
      {"frame back under it", [&] { frame.Object().Transform().localPosition = {0, 100, 0}; }},
      {"mask fades in", [&] { mask.color.a = 0.3f; }},
      {"frame moves under the mask", [&] { frame.Object().Transform().localPosition = {5, 105, 0}; }},
      {"picture goes under the mask", [&] { picture.Object().SetActive(false); }},
      {"mask fades", [&] { mask.color.a = 0.5f; }},
      {"picture comes back", [&] { picture.Object().SetActive(true); }},
      {"mask fades out", [&] { mask.color.a = 0.2f; }},
      {"picture moves off the frame", [&] { picture.Object().Transform().localPosition = {-90, 100, 0}; }},
      {"mask gone", [&] { mask.color.a = 0; }},
      {"picture over the frame again", [&] { picture.Object().Transform().localPosition = {0, 100, 0}; }},
      {"picture made translucent", [&] { picture.color.a = 0.8f; }},
      {"and opaque", [&] { picture.color.a = 1; }},
  };
  int coveredFrames = 0;
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    ASSERT_TRUE(BothWaysAlike());
    sparks.centre.x += 3;
    ASSERT_TRUE(BothWaysAlike());
    coveredFrames += runtime_->renderer().LastFrameStats().coveredSteps > 0;
  }
  EXPECT_GE(coveredFrames, 8) << "the frame was left out under the picture";
}

// The full-screen picture that hid everything (the loading mask, while the next screen is made
// under it) fades away: the screen it reveals is drawn whole once and kept under it, in memory that
// held another screen's picture until then.
TEST_F(PartialRedrawTest, AFullScreenPictureFadingAwayRevealsTheScreenMadeUnderIt) {
  std::mt19937 random(23);
  Vector2 size;
  SceneObject& canvas = CanvasWithBackdrop(random, size);
  Image& menu = AddImage(canvas, "menu", {0, 100}, {300, 200}, ToColor(kRed));
  Image& level = AddImage(canvas, "level", {0, -150}, {400, 500}, ToColor(kGreen));
  level.Object().SetActive(false);
  Image& mask = AddImage(canvas, "mask", {0, 0}, size, Color{1, 1, 1, 0});
  mask.sprite = Sprite::FromPicture(Noise(60, 110, PixelFormat::RGB24, random));
  for (float alpha : {0.0f, 0.0f, 0.0f, 0.3f, 0.6f, 1.0f}) {
    mask.color.a = alpha;
    ASSERT_TRUE(BothWaysAlike());
  }
  // Under the mask the menu goes and another screen is made.
  menu.Object().SetActive(false);
  level.Object().SetActive(true);
  for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(BothWaysAlike());
  for (float alpha : {0.9f, 0.75f, 0.6f, 0.4f}) {
    SCOPED_TRACE(::testing::Message() << "mask at " << alpha);
    mask.color.a = alpha;
    ASSERT_TRUE(BothWaysAlike());
    EXPECT_TRUE(runtime_->renderer().LastFrameStats().blendedOverUnderlay);
  }
  EXPECT_EQ(runtime_->renderer().LastFrameStats().underlaySteps, 2);
}

}  // namespace
}  // namespace glimmer
