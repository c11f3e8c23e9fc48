/*
 * Checks that ModelAsset::Parse builds a usable asset from model text and refuses damaged text.
 * The first test parses kGood, instantiates it under a parent object and looks up nodes by path to
 * inspect their components, then samples a clip on that instance. The second feeds Parse a table
 * of broken texts and expects null and a matching reason for each.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/animation_clip.h"
#include "platform/anim/model_asset.h"
#include "platform/core/scene.h"
#include "platform/ui/hinge_bend.h"
#include "platform/ui/model_renderer.h"

namespace glimmer {
namespace {

// The cover has two submeshes for its two materials. The second is empty, so the mesh has two
// slots but a single triangle.
const char* kGood = R"({"nodes": [
  {"name": ""},
  {"name": "cover", "position": [0, 0, 0.5], "bend": {"angle": 30, "length": 0.8},
   "mesh": {"positions": [0, 0, 0, 1, 0, 0, 0, 1, 0], "uvs": [0, 0, 1, 0, 0, 1], "submeshes": [[0, 1, 2], []]},
   "materials": ["BookCover", "BookPageLeft"]},
  {"name": "cover/clasp", "active": false}],
 "clips": [{"name": "Open", "length": 2, "curves": [{"path": "cover", "property": "BendAngle", "keys": [[0, 0], [2, 180]]}]}]})";

TEST(ModelAsset, AModelFileBecomesObjectsRenderersBendsAndClips) {
  std::string error;
  const auto asset = ModelAsset::Parse(kGood, &error);
  ASSERT_TRUE(asset) << error;
  Scene scene;
  SceneObject& parent = scene.CreateObject("parent");
  SceneObject& model = asset->Instantiate(parent, "Book");
  EXPECT_EQ(model.Name(), "Book");
  SceneObject* cover = model.Find("cover");
  ASSERT_NE(cover, nullptr);
  EXPECT_FLOAT_EQ(cover->Transform().localPosition.z, 0.5f);
  const auto* renderer = cover->GetComponent<ModelRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_EQ(renderer->materials.size(), 2u);
  EXPECT_EQ(renderer->materials[1]->name, "BookPageLeft");
  EXPECT_EQ(renderer->mesh->TriangleCount(), 1);
  ASSERT_NE(cover->GetComponent<HingeBend>(), nullptr);
  EXPECT_FLOAT_EQ(cover->GetComponent<HingeBend>()->angle, 30);
  EXPECT_FALSE(model.Find("cover/clasp")->ActiveSelf());
  ASSERT_EQ(asset->Clips().size(), 1u);
  // Time 1 lies halfway between the keys (0, 0) and (2, 180), so the clip must replace the file's
  // angle of 30 with 90.
  asset->Clips()[0]->Sample(model, 1);
  EXPECT_NEAR(cover->GetComponent<HingeBend>()->angle, 90, 1e-3) << "clips key the bend";
  // A second instance has materials of its own, to be dressed apart.
  SceneObject& other = asset->Instantiate(parent, "Book2");
  // Compares the material pointers, not their contents: equal looks are fine, a shared object is
  // not.
  EXPECT_NE(other.Find("cover")->GetComponent<ModelRenderer>()->materials[0], renderer->materials[0]);
}

TEST(ModelAsset, DamagedFilesAreRefusedWholeWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // In the index case the mesh has one vertex, so 0 is the only valid index and 7 is refused. In
  // the slot case two materials face one submesh.
  const Case cases[] = {
      {"", "not JSON"},
      {R"({"nodes": [{"name": ""}, {"name": "a", "mesh": {"positions": [0, 0], "uvs": [], "submeshes": []}}]})",
       "positions are not triples"},
      {R"({"nodes": [{"name": ""}, {"name": "a", "materials": ["X"],
          "mesh": {"positions": [0, 0, 0], "uvs": [0, 0], "submeshes": [[0, 0, 7]]}}]})",
       "index is out of range"},
      {R"({"nodes": [{"name": ""}, {"name": "a", "materials": ["X", "Y"],
          "mesh": {"positions": [0, 0, 0], "uvs": [0, 0], "submeshes": [[0, 0, 0]]}}]})",
       "not one triangle list per material slot"},
      {R"({"nodes": [{"name": ""}, {"name": "a/b"}]})", "comes before its parent"},
      {R"({"nodes": [{"name": ""}], "clips": [{"name": "c", "curves": [{"path": "nowhere", "property": "Active",
          "keys": [[0, 1]]}]}]})",
       "unknown node"},
      {R"({"nodes": [{"name": ""}], "clips": [{"name": "c", "curves": [{"path": "", "property": "Wobble",
          "keys": [[0, 1]]}]}]})",
       "unknown property"},
      {R"({"nodes": [{"name": "", "position": [0, "x", 0]}]})", "not a number"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ModelAsset::Parse(c.text, &error), nullptr) << c.text;
    // The reason is searched for as a part of the message, so the message may say more, such as
    // where the error lies.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace glimmer
