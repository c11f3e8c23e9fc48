#include "book_fixture.h"

#include "book/book_rig.h"
#include "platform/anim/animation_clip.h"
#include "platform/core/time.h"

namespace glimmer::testing_book {

namespace {

// Makes one new material per name, in the order of kMaterials, so two renderers share names but no
// material objects.
ModelRenderer& AddSlots(SceneObject& object) {
  auto& renderer = object.AddComponent<ModelRenderer>();
  for (std::string_view name : book_names::kMaterials) {
    auto material = std::make_shared<Material>();
    material->name = std::string(name);
    renderer.materials.push_back(material);
  }
  return renderer;
}

}  // namespace

void BookFixture::SetUp() {
  // The clock and the first-open flag outlive a single book, so they are reset before and after
  // each test to keep one test from affecting the next.
  Time::Reset();
  Volumina::FirstOpenFlag() = false;
}

void BookFixture::TearDown() {
  Volumina::FirstOpenFlag() = false;
  Time::Reset();
}

std::shared_ptr<Material> BookFixture::Named(const std::string& name) {
  auto material = std::make_shared<Material>();
  material->name = name;
  return material;
}

void BookFixture::Build(float clipLength, bool withModel, bool withLeaves) {
  bookObject = &scene.CreateObject("Book");
  SceneObject& standins = bookObject->CreateChild("Standins");
  SceneObject& leaves = bookObject->CreateChild("Pages");
  book = &bookObject->AddComponent<Volumina>();
  book->standinsTransform = &standins;
  book->pagesTransform = &leaves;
  // `withLeaves` is captured by value because the loader is stored in the book and can run after
  // Build has returned. `standinsMissing` is read through `this` on each call, so its value at
  // that moment counts.
  book->instantiateResource = [this, withLeaves](const std::string& name, SceneObject& parent) -> SceneObject* {
    // Recorded before any early return, so requests answered with null are listed too.
    instantiated.push_back(name);
    if (name == "Page") {
      if (!withLeaves) return nullptr;
      SceneObject& leaf = parent.CreateChild("leaf");
      auto& renderer = leaf.AddComponent<ModelRenderer>();
      renderer.materials = {Named(Page::PageFrontMaterialName), Named(Page::PageBackMaterialName)};
      std::vector<std::shared_ptr<const AnimationClip>> clips = {std::make_shared<AnimationClip>("TurnForward", 1.0f),
                                                                 std::make_shared<AnimationClip>("TurnBackward", 1.0f)};
      auto& animator = leaf.AddComponent<Animator>(BookRig::MakeLeafController(clips));
      BookRig::AttachLeafHooks(animator);
      leaf.AddComponent<Page>();
      return &leaf;
    }
    if (standinsMissing) return nullptr;
    SceneObject& standin = parent.CreateChild("standin");
    AddSlots(standin.CreateChild("body"));
    return &standin;
  };
  if (withModel) {
    SceneObject& modelObject = bookObject->CreateChild("BookModel");
    AddSlots(modelObject.CreateChild("cover"));
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    for (std::string_view name : book_names::kClips) {
      // All the book's clips get the same length, so a test can choose how long its animations
      // last.
      clips.push_back(std::make_shared<AnimationClip>(std::string(name), clipLength));
    }
    model = &modelObject.AddComponent<Animator>(BookRig::MakeBookController(clips));
    BookRig::AttachBookHooks(*model);
    modelObject.SetActive(false);
  }
  book->bookController = model;
  book->CheckSettings();
  book->standins.assign(5, nullptr);
  for (int s = 0; s < 5; ++s) {
    book->standins[static_cast<std::size_t>(s)] = book->LoadStandin(static_cast<StateEnum>(s));
    if (book->standins[static_cast<std::size_t>(s)]) book->standins[static_cast<std::size_t>(s)]->SetActive(s == 0);
  }
  for (int p = 1; p <= 14; ++p) {
    // The test's list and the book's page data point to the same material object, so a test can
    // recognise a page by its pointer.
    scenePages.push_back(Named("page" + std::to_string(p)));
    book->pageData.push_back({scenePages.back()});
  }
  book->pageFillerMaterial = Named("filler");
  book->RemapMaterials();
  book->SetMaxPagesTurningCount(5);
  scene.Start();
  Frames(1);
}

void BookFixture::Frames(int count, double dt) {
  // Runs `count` separate steps of `dt`, not one long step, so per-frame logic runs each time.
  for (int i = 0; i < count; ++i) scene.Tick(dt);
}

int BookFixture::ActiveLeaves() const {
  int active = 0;
  // The condition groups as (leaf && active) ? 1 : 0, so null entries count as inactive.
  for (const Page* leaf : book->pages) active += leaf && leaf->Object().ActiveSelf() ? 1 : 0;
  return active;
}

}  // namespace glimmer::testing_book
