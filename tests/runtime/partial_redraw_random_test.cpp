#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <vector>

#include "platform/core/worker_pool.h"
#include "platform/device/screen.h"
#include "platform/sdl/renderer.h"
#include "runtime_fixture.h"

namespace glimmer {
namespace {

using testing::ToColor;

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

// Screens change in ways no fixed sequence foresees: layers come and go under and over fading
// full-screen ones, opaque covers go up and down, pictures move and change their order. Random
// sequences of such changes, drawn partially and whole, must give the same pixels every frame.
class PartialRedrawRandomTest : public testing::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    reference_ = Renderer::CreateHeadless(runtime_->renderer().Width(), runtime_->renderer().Height());
    ASSERT_TRUE(reference_);
    reference_->SetPartialRedraw(false);
  }

  // Empty when alike, else where they first differ.
  std::string Difference() {
    WorkerPool::Shared().WaitIdle();
    const Picture partial = Frame();
    reference_->Render(*scene_);
    const Picture full = reference_->Capture();
    const std::size_t bytes = static_cast<std::size_t>(partial.Width()) * partial.Height() * 3;
    if (std::memcmp(partial.Data(), full.Data(), bytes) == 0) return {};
    for (int y = 0; y < partial.Height(); ++y) {
      for (int x = 0; x < partial.Width(); ++x) {
        const Color32 a = partial.GetPixel(x, y), b = full.GetPixel(x, y);
        if (a.r != b.r || a.g != b.g || a.b != b.b) {
          std::ostringstream out;
          out << "pixel " << x << ", " << y << ": partial " << int(a.r) << " " << int(a.g) << " " << int(a.b)
              << ", full " << int(b.r) << " " << int(b.g) << " " << int(b.b);
          SaveForInspection(partial, "random_partial");
          SaveForInspection(full, "random_full");
          return out.str();
        }
      }
    }
    return "frames differ";
  }

  std::unique_ptr<Renderer> reference_;
};

TEST_F(PartialRedrawRandomTest, RandomChangesUnderAndOverFadingLayersMatchAWholeRedraw) {
  const int seeds = 4, frames = 40;
  for (int seed = 1; seed <= seeds; ++seed) {
    scene_ = std::make_unique<Scene>();
    std::mt19937 random(static_cast<unsigned>(seed));
    SceneObject& canvas = AddScreenCanvas("Canvas");
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Vector2 size = screen * (1 / canvas.GetComponent<Canvas>()->ScaleFactor());
    std::uniform_real_distribution<float> unit(0, 1);
    auto anywhere = [&] { return Vector2{(unit(random) - 0.5f) * size.x, (unit(random) - 0.5f) * size.y}; };

    Image& back = AddImage(canvas, "back", {0, 0}, size, ToColor(testing::kWhite));
    back.sprite = Sprite::FromPicture(Noise(90, 160, PixelFormat::RGB24, random));
    std::vector<Image*> images;
    for (int i = 0; i < 6; ++i) {
      Image& image = AddImage(canvas, "image" + std::to_string(i), anywhere(),
                              {40 + unit(random) * size.x * 0.4f, 40 + unit(random) * size.y * 0.3f},
                              Color{1, 1, 1, i % 3 == 0 ? 0.7f : 1});
      image.sprite = Sprite::FromPicture(Noise(20 + i * 7, 30 + i * 5, i % 2 ? PixelFormat::RGBA32 : PixelFormat::RGB24, random));
      if (i == 5) image.Object().Transform().localEulerAngles = {0, 0, 23};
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

    const float alphas[] = {0, 0.15f, 0.4f, 0.75f, 1};
    std::ostringstream did;
    for (int frame = 0; frame < frames; ++frame) {
      did << "\n  frame " << frame << ":";
      const int changes = static_cast<int>(random() % 3);
      for (int c = 0; c < changes; ++c) {
        Image& image = *images[random() % images.size()];
        switch (random() % 10) {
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
          default:
            did << " nothing";
            break;
        }
      }
      const std::string difference = Difference();
      ASSERT_EQ(difference, "") << "seed " << seed << did.str();
    }
  }
}

// A picture kept of the first layers (a large translucent panel changing over them) must still
// stand for exactly those layers when one of them goes: the layer just above them then moves
// into their count, but it did not change, and what lies over it must still be drawn there.
TEST_F(PartialRedrawRandomTest, ALayerGoingUnderAKeptPictureKeepsWhatLiesOverTheNextOne) {
  std::mt19937 random(7);
  SceneObject& canvas = AddScreenCanvas("Canvas");
  const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  const Vector2 size = screen * (1 / canvas.GetComponent<Canvas>()->ScaleFactor());
  Image& back = AddImage(canvas, "back", {0, 0}, size, ToColor(testing::kWhite));
  back.sprite = Sprite::FromPicture(Noise(90, 160, PixelFormat::RGB24, random));
  Image& a = AddImage(canvas, "a", {-100, 300}, {80, 60}, ToColor(testing::kRed));
  AddImage(canvas, "b", {100, 300}, {80, 60}, ToColor(testing::kGreen));
  Image& d = AddImage(canvas, "d", {0, -200}, {90, 70}, ToColor(testing::kBlue));
  // Not the whole screen, but most of it: a change of it draws the frame whole.
  Image& panel = AddImage(canvas, "panel", {0, 0}, size * 0.95f, Color{1, 1, 0.6f, 0.4f});

  // The backdrop's scaled copy is asked for, made and drawn.
  for (int frame = 0; frame < 4; ++frame) ASSERT_EQ(Difference(), "");
  // The panel changes as the last small layer under it moves: the first three are kept.
  d.Object().Transform().localPosition = {-40, -260, 0};
  panel.color.a = 0.5f;
  ASSERT_EQ(Difference(), "");
  panel.color.a = 0.6f;
  ASSERT_EQ(Difference(), "");
  // A kept layer goes; the panel stays.
  a.Object().SetActive(false);
  EXPECT_EQ(Difference(), "");
}

}  // namespace
}  // namespace glimmer
