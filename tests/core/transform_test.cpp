/*
 * Checks how RectTransform turns size, pivot, scale, rotation and parent into world rectangles and
 * positions. Both tests use a canvas whose pivot is its lower left corner, so a panel's local
 * position is also its world position.
 */
#include <gtest/gtest.h>

#include "platform/core/scene.h"

namespace glimmer {
namespace {

TEST(RectTransformTest, PositionsAreMeasuredFromTheParentPivotWithYUp) {
  Scene scene;
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.Transform().sizeDelta = {480, 1039};
  canvas.Transform().pivot = {0, 0};
  SceneObject& panel = canvas.CreateChild("panel");
  panel.Transform().sizeDelta = {200, 100};
  panel.Transform().pivot = {0.5f, 0.5f};
  panel.Transform().localPosition = {240, 500, 0};

  // The pivot is the panel's middle, so the corner lies half a size away: 240 - 100 = 140 and 500
  // - 50 = 450.
  const Rect r = panel.Transform().WorldRect();
  EXPECT_FLOAT_EQ(r.x, 140);
  EXPECT_FLOAT_EQ(r.y, 450);
  EXPECT_FLOAT_EQ(r.width, 200);
  EXPECT_FLOAT_EQ(r.height, 100);

  SceneObject& child = panel.CreateChild("child");
  child.Transform().sizeDelta = {10, 10};
  child.Transform().localPosition = {0, 40, 0};  // above the panel's centre
  EXPECT_FLOAT_EQ(child.Transform().WorldPosition().y, 540);

  // The parent's scale stretches the child's offset: 500 + 2 * 40 = 580.
  panel.Transform().localScale = {2, 2, 1};
  EXPECT_FLOAT_EQ(child.Transform().WorldPosition().y, 580);
  child.Transform().SetWorldPosition({100, 100, 0});
  EXPECT_NEAR(child.Transform().WorldPosition().x, 100, 1e-3);
  EXPECT_NEAR(child.Transform().WorldPosition().y, 100, 1e-3);
}

TEST(RectTransformTest, StretchFillsTheParentWhateverItsPivot) {
  Scene scene;
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.Transform().sizeDelta = {480, 1039};
  canvas.Transform().pivot = {0, 0};
  SceneObject& panel = canvas.CreateChild("panel");
  panel.Transform().Stretch();
  EXPECT_EQ(panel.Transform().WorldRect(), (Rect{0, 0, 480, 1039}));
  // WorldRect bounds the turned corners, so a quarter turn swaps width and height.
  panel.Transform().localEulerAngles.z = 90;
  const Rect rotated = panel.Transform().WorldRect();
  EXPECT_NEAR(rotated.width, 1039, 1e-2);
  EXPECT_NEAR(rotated.height, 480, 1e-2);
}

}  // namespace
}  // namespace glimmer
