/*
 * Puts a two-coloured grid page on a canvas and checks how MeshRenderer turns, projects and draws
 * it. The tests change the mesh's public fields, then either call Project() and look at the points
 * and triangle indices, or draw a frame and sample its colours. Sample points are given in canvas
 * units from the middle of the screen and go through ScreenOf() to become pixels. Black stands for
 * "nothing drawn here".
 */
#include <gtest/gtest.h>

#include "platform/device/screen.h"
#include "platform/ui/mesh_renderer.h"
#include "runtime_fixture.h"

namespace glimmer {
namespace {

using testing::kBlack;
using testing::kBlue;
using testing::kRed;
using testing::NearColor;

// A 200 x 300 page in the middle of the screen, red on its left half and blue on its right.
class MeshRenderTest : public testing::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    canvas_ = &AddScreenCanvas("Canvas");
    SceneObject& page = canvas_->CreateChild("page");
    page.Transform().sizeDelta = {200, 300};
    mesh_ = &page.AddComponent<MeshRenderer>();
    mesh_->SetGrid(page.Transform().LocalRect(), 8, 8);
    auto texture = std::make_shared<Picture>(64, 16, PixelFormat::RGB24);
    for (int y = 0; y < 16; ++y) {
      // Texel 32 of 64 is the middle, so the seam between the colours falls on canvas x = 0 while
      // the page is unturned.
      for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, x < 32 ? kRed : kBlue);
    }
    texture->Apply();
    mesh_->texture = texture;
  }
  // Canvas units count from the middle of the screen. On a screen 1080 wide with a scale of 2, x =
  // 90 becomes 540 + 180 = 720.
  Vector2 ScreenOf(Vector2 canvasPoint) const {
    const float s = canvas_->GetComponent<Canvas>()->ScaleFactor();
    return {Screen::width() / 2.0f + canvasPoint.x * s, Screen::height() / 2.0f + canvasPoint.y * s};
  }

  // Pixels inside the unturned page's rectangle that no cell of the grid covered.
  int HolesInPage(const Picture& frame) const {
    // The page reaches 100 and 150 units from its middle. Stopping one unit short keeps pixels on
    // its border from being counted as holes.
    const Vector2 lowerLeft = ScreenOf({-99, -149}), upperRight = ScreenOf({99, 149});
    int holes = 0;
    for (int y = static_cast<int>(lowerLeft.y); y < upperRight.y; ++y) {
      for (int x = static_cast<int>(lowerLeft.x); x < upperRight.x; ++x) {
        holes += testing::IsNearColor(frame.GetPixel(x, y), kBlack);
      }
    }
    return holes;
  }

  SceneObject* canvas_ = nullptr;
  MeshRenderer* mesh_ = nullptr;
};

// At depth 0 and without a turn, perspective must change nothing: each point projects onto itself
// and no triangle is dropped.
TEST_F(MeshRenderTest, UnturnedFlatMeshLandsOnItsRectangle) {
  MeshRenderer::Projection projection;
  mesh_->Project(projection);
  for (std::size_t i = 0; i < mesh_->vertices.size(); ++i) {
    EXPECT_NEAR(projection.points[i].x, mesh_->vertices[i].x, 1e-3f);
    EXPECT_NEAR(projection.points[i].y, mesh_->vertices[i].y, 1e-3f);
  }
  EXPECT_EQ(projection.triangles.size(), mesh_->triangles.size());

  const Picture frame = Frame();
  EXPECT_EQ(HolesInPage(frame), 0);
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({-90, 140})), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({90, -140})), kBlue));
  // Five units outside the right edge at 100, as the next sample is above the top edge at 150.
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({105, 0})), kBlack));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({0, 155})), kBlack));
}

TEST_F(MeshRenderTest, PageTurnedAboutItsSpineNarrowsInPerspective) {
  mesh_->rotation = {0, 60, 0};
  mesh_->rotationCentre = {-100, 0, 0};
  MeshRenderer::Projection projection;
  mesh_->Project(projection);
  // The free edge turns away from the eye: closer than cos 60 to the spine, and shorter.
  const std::size_t lowerRight = 8, upperRight = mesh_->vertices.size() - 1;
  // Turned by 60 degrees without perspective, the edge would stand 200 * 0.5 = 100 from the spine,
  // at x = 0. Being farther away, it must fall short of that.
  EXPECT_LT(projection.points[lowerRight].x, -100 + 200 * 0.5f);
  EXPECT_GT(projection.points[lowerRight].x, -100);
  EXPECT_LT(projection.points[upperRight].y - projection.points[lowerRight].y, 300);

  const Picture frame = Frame();
  SaveForInspection(frame, "page_turn");
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({-90, 0})), kRed));
  // Flat, this spot is red. The turn moves the seam from 0 to about -50, so blue now shows here.
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({-20, 0})), kBlue));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({50, 0})), kBlack));
  // The spine keeps its full height; the free edge does not.
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({-98, 145})), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({-10, 145})), kBlack));
}

// A half turn sends x to -x, so red moves from -90 to 90 and the page fills the same rectangle.
TEST_F(MeshRenderTest, BackFacesAreDroppedOnlyWhenAsked) {
  mesh_->rotation = {0, 180, 0};
  Picture frame = Frame();
  // Seen from behind: mirrored, so red is on the right, and still closed.
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({90, 10})), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({-90, 10})), kBlue));
  EXPECT_EQ(HolesInPage(frame), 0);
  // The whole page now faces away, so culling leaves only the background at both spots.
  mesh_->cullBackFaces = true;
  frame = Frame();
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({90, 0})), kBlack));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({-90, 0})), kBlack));
}

TEST_F(MeshRenderTest, NearerTrianglesCoverFartherOnesWhateverTheirOrder) {
  mesh_->texture.reset();
  mesh_->vertices = {{-80, -80, 40}, {80, -80, 40}, {80, 80, 40}, {-80, 80, 40},
                     {-40, -40, -40}, {120, -40, -40}, {120, 120, -40}, {-40, 120, -40}};
  mesh_->colors = {Color{1, 0, 0, 1}, Color{1, 0, 0, 1}, Color{1, 0, 0, 1}, Color{1, 0, 0, 1},
                   Color{0, 0, 1, 1}, Color{0, 0, 1, 1}, Color{0, 0, 1, 1}, Color{0, 0, 1, 1}};
  // The grid's texture coordinates belong to its old points and not to these eight.
  mesh_->uvs.clear();
  // The near (red) square first, the far (blue) one after it.
  mesh_->triangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  const Picture frame = Frame();
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({20, 20})), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({100, 90})), kBlue));
}

TEST_F(MeshRenderTest, BadIndicesAndPointsBehindTheEyeAreLeftOut) {
  // One triangle with an index too large, one with a negative index, and two indices that make no
  // triangle.
  mesh_->triangles.insert(mesh_->triangles.end(), {0, 1, 999, -1, 2, 3, 0, 1});
  // Counts indices, not triangles: those of the intact grid, without the eight just added.
  const std::size_t good = mesh_->triangles.size() - 8;
  // Far behind the eye, which stands about 560 units in front of the page.
  mesh_->vertices.push_back({0, 0, 5000});
  mesh_->uvs.push_back({0, 0});
  const int behind = static_cast<int>(mesh_->vertices.size()) - 1;
  // Goes in before the two leftover indices. After them, the list would be read as 0, 1, 0 and the
  // point behind the eye would never be part of a full triangle.
  mesh_->triangles.insert(mesh_->triangles.end() - 2, {0, 1, behind});
  MeshRenderer::Projection projection;
  mesh_->Project(projection);
  EXPECT_EQ(projection.triangles.size(), good);
  const Picture frame = Frame();
  EXPECT_TRUE(NearColor(PixelAt(frame, ScreenOf({-90, 140})), kRed));
}

}  // namespace
}  // namespace glimmer
