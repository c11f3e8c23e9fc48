#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/graphics/picture.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace glimmer::testing {

// A headless runtime on a device profile, a fresh scene, and helpers to build UI and read the
// frame back at screen points.
class RuntimeFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Call first in a test to use another profile (the default is "phone").
  void UseProfile(const std::string& name);

  SceneObject& AddScreenCanvas(const std::string& name, int sortingOrder = 0);
  // An image of a flat colour, placed from the parent's pivot, pivot at its centre.
  Image& AddImage(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size, Color color);

  // Runs `frames` frames of 1/60 s through the runtime and returns the last one.
  Picture Frame(int frames = 1);
  // The pixel that covers a screen point (lower-left origin).
  static Color32 PixelAt(const Picture& frame, Vector2 screenPoint);
  void SaveForInspection(const Picture& frame, const std::string& name) const;

  std::unique_ptr<SdlRuntime> runtime_;
  std::unique_ptr<Scene> scene_;
};

std::shared_ptr<Picture> SolidPicture(int width, int height, Color32 color, PixelFormat format = PixelFormat::RGBA32);

// Channels within `tolerance` of each other (alpha not compared).
bool IsNearColor(Color32 actual, Color32 expected, int tolerance = 3);
::testing::AssertionResult NearColor(Color32 actual, Color32 expected, int tolerance = 3);

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

inline Color ToColor(Color32 c) { return Color::FromBytes(c.r, c.g, c.b, c.a); }

}  // namespace glimmer::testing
