#include "scene/book_model.h"

#include <memory>
#include <string>

#include "book/book_rig.h"
#include "book/page.h"
#include "book/volumina.h"
#include "game/game_manager.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/model_renderer.h"
#include "platform/ui/picture_element.h"
#include "scene/flat_book_view.h"
#include "scene/scene_kit.h"

namespace glimmer {

namespace {

constexpr float kPageWidth = 230;
constexpr float kPageHeight = 288;
// Every clip lasts a second at speed 1; the book scales its speed to the time asked.
constexpr float kClipLength = 1.0f;

std::shared_ptr<Picture> BookPicture(const std::string& name) {
  return PackagedResources::Instance().LoadPicture("Sprites/Book/" + name);
}

std::shared_ptr<Material> Named(const std::string& name, std::shared_ptr<Picture> picture = nullptr) {
  auto material = std::make_shared<Material>();
  material->name = name;
  material->mainTexture = std::move(picture);
  return material;
}

SceneObject* MakeLeaf(SceneObject& parent) {
  SceneObject& leaf = parent.CreateChild("Page");
  leaf.SetLayer(parent.Layer());
  auto& renderer = leaf.AddComponent<ModelRenderer>();
  renderer.materials = {Named(Page::PageFrontMaterialName), Named(Page::PageBackMaterialName)};
  const std::vector<std::shared_ptr<const AnimationClip>> clips = {
      std::make_shared<AnimationClip>("TurnForward", kClipLength),
      std::make_shared<AnimationClip>("TurnBackward", kClipLength)};
  auto& animator = leaf.AddComponent<Animator>(BookRig::MakeLeafController(clips));
  BookRig::AttachLeafHooks(animator);
  leaf.AddComponent<Page>();
  return &leaf;
}

PictureElement& PageElement(SceneObject& parent, const std::string& name, Vector2 at) {
  SceneObject& object = kit::Node(parent, name, at, {kPageWidth, kPageHeight});
  PictureElement& element = object.AddComponent<PictureElement>();
  element.raycastTarget = false;
  return element;
}

}  // namespace

BookModel BuildBookModel(Scene& /*scene*/, SceneObject& parent, std::vector<PageData> firstPages) {
  BookModel model;
  SceneObject& bookObject = kit::Node(parent, "book", {0, 0}, {2 * kPageWidth, kPageHeight});
  SceneObject& standins = bookObject.CreateChild("Standins");
  SceneObject& leaves = bookObject.CreateChild("Pages");
  Volumina& book = bookObject.AddComponent<Volumina>();
  book.standinsTransform = &standins;
  book.pagesTransform = &leaves;
  book.levelsCount = GameManager::LEVELS_COUNT;
  book.instantiateResource = [](const std::string& name, SceneObject& under) -> SceneObject* {
    if (name == "Page") return MakeLeaf(under);
    // The standins' still models: the flat view draws every resting state.
    SceneObject& standin = under.CreateChild(name);
    standin.SetLayer(under.Layer());
    return &standin;
  };

  SceneObject& animated = bookObject.CreateChild("BookModel");
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  for (std::string_view name : book_names::kClips) {
    clips.push_back(std::make_shared<AnimationClip>(std::string(name), kClipLength));
  }
  Animator& animator = animated.AddComponent<Animator>(BookRig::MakeBookController(clips));
  BookRig::AttachBookHooks(animator);
  animated.SetActive(false);
  book.bookController = &animator;

  book.CheckSettings();
  book.standins.assign(static_cast<std::size_t>(book_names::kStateCount), nullptr);
  for (int s = 0; s < book_names::kStateCount; ++s) {
    SceneObject* standin = book.LoadStandin(static_cast<StateEnum>(s));
    book.standins[static_cast<std::size_t>(s)] = standin;
    if (standin) standin->SetActive(s == static_cast<int>(book.currentState));
  }
  book.pageData = std::move(firstPages);
  book.pageFillerMaterial = Named("pageFiller", BookPicture("pageFiller"));
  book.RemapMaterials();
  book.SetMaxPagesTurningCount(book.maxPagesTurningCount);

  // The view: the covers behind, the two pages, the leaves in the air over the spine.
  SceneObject& view = kit::Node(parent, "bookView", {0, 0}, {2 * kPageWidth, kPageHeight});
  FlatBookView& flat = view.AddComponent<FlatBookView>();
  flat.book = &book;
  flat.pageWidth = kPageWidth;
  flat.coverFront = BookPicture("coverFront");
  flat.coverBack = BookPicture("coverBack");
  flat.coverInside = BookPicture("coverInside");
  flat.blankLeft = BookPicture("pageBlankLeft");
  flat.blankRight = BookPicture("pageBlankRight");
  flat.leftPage = &PageElement(view, "leftPage", {-kPageWidth / 2, 0});
  flat.rightPage = &PageElement(view, "rightPage", {kPageWidth / 2, 0});
  for (int i = 0; i <= book.maxPagesTurningCount; ++i) {
    PictureElement& sheet = PageElement(view, "leaf" + std::to_string(i), {0, 0});
    sheet.Object().SetActive(false);
    flat.leaves.push_back(&sheet);
  }

  model.book = &book;
  model.bookObject = &bookObject;
  model.cameraObject = &view;
  model.leftPage = {-kPageWidth, -kPageHeight / 2, kPageWidth, kPageHeight};
  model.rightPage = {0, -kPageHeight / 2, kPageWidth, kPageHeight};
  return model;
}

}  // namespace glimmer
