#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "book/page.h"
#include "book/volumina.h"
#include "platform/core/scene.h"
#include "platform/ui/model_renderer.h"

namespace glimmer::testing_book {

// A book assembled in code the way the scene assembles it: an animated model with the ten
// clips, five standins, a pool of leaves, 14 scene page entries and one page per level. Each
// renderer has one slot per material type, so every type is registered on every model.
class BookFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds and starts the scene; `clipLength` is the length of every book clip.
  void Build(float clipLength = 1.0f, bool withModel = true, bool withLeaves = true);
  void Frames(int count, double dt = 0.02);
  // Runs frames until the condition holds or `seconds` pass; returns the seconds it took.
  template <typename Condition>
  double RunUntil(Condition condition, double seconds = 10, double dt = 0.02) {
    double t = 0;
    while (!condition() && t < seconds) {
      scene.Tick(dt);
      t += dt;
    }
    return t;
  }
  int ActiveLeaves() const;
  std::shared_ptr<Material> Named(const std::string& name);

  Scene scene;
  SceneObject* bookObject = nullptr;
  Volumina* book = nullptr;
  Animator* model = nullptr;
  std::vector<std::string> instantiated;
  std::vector<std::shared_ptr<Material>> scenePages;  // pages 1 to 14
  bool standinsMissing = false;
};

}  // namespace glimmer::testing_book
