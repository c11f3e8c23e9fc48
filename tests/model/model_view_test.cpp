#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/scene.h"
#include "platform/graphics/mesh.h"
#include "platform/ui/hinge_bend.h"
#include "platform/ui/model_renderer.h"
#include "platform/ui/model_view.h"

namespace glimmer {
namespace {

TEST(HingeBend, TurnsAboutTheHingeAndCurlsWithoutStretchingTheSheet) {
  HingeBend bend;
  bend.length = 1;
  struct Case {
    float angle, curl;
    Vector3 in, out;
  };
  const Case cases[] = {
      {0, 0, {1, 0.5f, 0}, {1, 0.5f, 0}},
      {90, 0, {1, 0, 0}, {0, 0, 1}},          // standing up over the hinge
      {180, 0, {0.5f, 0, 0.1f}, {-0.5f, 0, -0.1f}},  // lying on the other side, heights flipped
      {0, 0, {0.2f, 0, 0.1f}, {0.2f, 0, 0.1f}},
  };
  for (const Case& c : cases) {
    const Vector3 p = [&] {
      bend.angle = c.angle;
      bend.curl = c.curl;
      return bend.Deform(c.in);
    }();
    EXPECT_NEAR(p.x, c.out.x, 1e-4) << c.angle;
    EXPECT_NEAR(p.y, c.out.y, 1e-4);
    EXPECT_NEAR(p.z, c.out.z, 1e-4);
  }
  // Curled, the far edge is turned further and the sheet keeps its length along the arc.
  bend.angle = 45;
  bend.curl = -60;
  float arc = 0;
  Vector3 last = bend.Deform({0, 0, 0});
  for (int i = 1; i <= 100; ++i) {
    const Vector3 p = bend.Deform({i / 100.0f, 0, 0});
    arc += (p - last).Length();
    last = p;
  }
  EXPECT_NEAR(arc, 1.0f, 1e-3);
  EXPECT_LT(std::atan2(last.z, last.x), 45 * 3.14159f / 180) << "the edge lags behind the hinge";
}

// A view of w x h with a unit square facing the eye, for checking what a ModelFrame draws.
struct SquareWorld {
  Scene scene;
  ModelView* view = nullptr;
  ModelRenderer* square = nullptr;
  std::shared_ptr<Material> material = std::make_shared<Material>();

  SquareWorld() {
    SceneObject& root = scene.CreateObject("view");
    root.Transform().sizeDelta = {100, 100};
    view = &root.AddComponent<ModelView>();
    view->eyePosition = {0, 0, 4};
    view->lookAt = {0, 0, 0};
    view->ambient = 1;
    view->diffuse = 0;
    SceneObject& object = root.CreateChild("square");
    square = &object.AddComponent<ModelRenderer>();
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->submeshes = {{0, 1, 2, 0, 2, 3}};
    square->mesh = mesh;
    material->color = {1, 0, 0, 1};
    square->materials = {material};
    scene.Start();
  }
};

TEST(ModelFrame, DrawsOnceThenKeepsTheFrameUntilSomethingChanges) {
  SquareWorld world;
  ModelFrame frame;
  EXPECT_TRUE(frame.Render(*world.view, 64, 64));
  EXPECT_EQ(frame.Raster().PixelAt(32, 32) & 0xFFu, 255u) << "the red square in the middle";
  EXPECT_EQ(frame.Raster().PixelAt(1, 1), 0u) << "nothing around it";
  EXPECT_FALSE(frame.Render(*world.view, 64, 64)) << "nothing changed: no new picture to upload";
  EXPECT_EQ(frame.Raster().PixelAt(32, 32) & 0xFFu, 255u);

  // Changing the shared material in place is seen: one assignment changes every slot using it.
  world.material->color = {0, 0, 1, 1};
  EXPECT_TRUE(frame.Render(*world.view, 64, 64));
  EXPECT_EQ(frame.Raster().PixelAt(32, 32), 0xFFFF0000u);
  // A moved object is drawn where it went.
  world.square->Object().Transform().localPosition = {1.4f, 0, 0};
  EXPECT_TRUE(frame.Render(*world.view, 64, 64));
  EXPECT_EQ(frame.Raster().PixelAt(32, 32), 0u);
  // A hidden one is gone.
  world.square->Object().Transform().localPosition = {0, 0, 0};
  frame.Render(*world.view, 64, 64);
  world.square->Object().SetActive(false);
  EXPECT_TRUE(frame.Render(*world.view, 64, 64));
  EXPECT_EQ(frame.Raster().PixelAt(32, 32), 0u);
}

TEST(ModelFrame, BackFacesAreDroppedOnlyWhenAsked) {
  SquareWorld world;
  world.square->Object().Transform().localEulerAngles = {0, 180, 0};  // turned away from the eye
  world.square->cullBackFaces = true;
  ModelFrame frame;
  frame.Render(*world.view, 64, 64);
  EXPECT_EQ(frame.Raster().PixelAt(32, 32), 0u);
  world.square->cullBackFaces = false;
  frame.Render(*world.view, 64, 64);
  EXPECT_NE(frame.Raster().PixelAt(32, 32), 0u);
}

TEST(ModelView, LocalPointMatchesWhereTheFrameDrawsIt) {
  SquareWorld world;
  ModelFrame frame;
  frame.Render(*world.view, 100, 100);
  Vector2 corner;
  ASSERT_TRUE(world.view->LocalPoint({0.5f, 0.5f, 0}, corner));
  // Rectangle units from the centre, y up; the frame's rows count from the top.
  const int x = static_cast<int>(50 + corner.x), yFromTop = static_cast<int>(50 - corner.y);
  EXPECT_NE(frame.Raster().PixelAt(x - 2, yFromTop + 2), 0u);
  EXPECT_EQ(frame.Raster().PixelAt(x + 2, yFromTop - 2), 0u);
  Vector2 behind;
  EXPECT_FALSE(world.view->LocalPoint({0, 0, 5}, behind));
}

}  // namespace
}  // namespace glimmer
