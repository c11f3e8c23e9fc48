/*
 * Builds the 3D book under a panel: a view object, the book with its Volumina, and the models,
 * materials and page entries it works with. Models come through one cached loader, used directly
 * for the animated book and, through a callback given to Volumina, for parts requested by name.
 * Volumina receives its transforms, callback and level count before any of its methods is called,
 * and the page number is set last.
 */
#include "scene/book_view.h"

#include <map>
#include <string>

#include "book/book_rig.h"
#include "book/page.h"
#include "book/volumina.h"
#include "game/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/anim/model_asset.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/model_view.h"
#include "scene/book_art.h"
#include "scene/book_model.h"

namespace glimmer {

namespace {

constexpr const char* kModelFolder = "Models/Book/";
constexpr int kScenePages = 14;

// Parsed once per resource folder; instances share the meshes and clips.
std::shared_ptr<const ModelAsset> LoadModel(const std::string& name) {
  static std::map<std::string, std::shared_ptr<const ModelAsset>> cache;
  // The resource root is part of the key, so after a change of root the same name loads that
  // root's own model.
  const std::string key = PackagedResources::Instance().Root().string() + "|" + name;
  const auto known = cache.find(key);
  if (known != cache.end()) return known->second;
  std::shared_ptr<const ModelAsset> asset;
  const std::string path = kModelFolder + name;
  if (const auto text = PackagedResources::Instance().LoadText(path)) {
    std::string error;
    asset = ModelAsset::Parse(*text, &error);
    if (!asset) Log::Error("Book: the model '", path, "' is damaged (", error, ")");
  } else {
    Log::Error("Book: the model '", path, "' is missing");
  }
  // Failures are stored too, as null: a missing or damaged model is logged once per root and name,
  // then not read again.
  cache[key] = asset;
  return asset;
}

// Returns null when the model cannot be loaded, so callers must check. Only "Page" gets an
// animator and a Page component; any other name comes back as the bare model.
SceneObject* InstantiateBookResource(const std::string& name, SceneObject& parent) {
  const auto asset = LoadModel(name);
  if (!asset) return nullptr;
  SceneObject& instance = asset->Instantiate(parent, name);
  if (name == "Page") {
    auto& animator = instance.AddComponent<Animator>(BookRig::MakeLeafController(asset->Clips()));
    BookRig::AttachLeafHooks(animator);
    instance.AddComponent<Page>();
  }
  return &instance;
}

// Dressed now, or by `art` while the book is shown.
std::shared_ptr<Material> PictureMaterial(const std::string& name, const char* picture, BookArt* art) {
  auto material = std::make_shared<Material>();
  material->name = name;
  // The book and `art` share this one material, which has no texture set here when `art` is given.
  if (art) art->AddMaterial(material, picture);
  else material->mainTexture = BookPicture(picture);
  return material;
}

}  // namespace

BookView BuildBookView(SceneObject& parent, BookArt* art) {
  BookView result;
  SceneObject& camera = parent.CreateChild("bookCamera");
  camera.Transform().Stretch();
  ModelView& view = camera.AddComponent<ModelView>();
  result.bookCamera = &camera;
  result.view = &view;

  SceneObject& bookObject = camera.CreateChild("Book");
  SceneObject& standins = bookObject.CreateChild("Standins");
  SceneObject& leaves = bookObject.CreateChild("Pages");
  Volumina& book = bookObject.AddComponent<Volumina>();
  result.book = &book;
  book.standinsTransform = &standins;
  book.pagesTransform = &leaves;
  book.instantiateResource = InstantiateBookResource;
  book.levelsCount = GameManager::LEVELS_COUNT;

  if (const auto model = LoadModel("BookModel")) {
    SceneObject& animated = model->Instantiate(bookObject, "BookModel");
    auto& animator = animated.AddComponent<Animator>(BookRig::MakeBookController(model->Clips()));
    BookRig::AttachBookHooks(animator);
    // The animated model starts hidden; at rest the standin of the current state is seen instead.
    animated.SetActive(false);
    book.bookController = &animator;
  }
  book.CheckSettings();
  // Slots are indexed by StateEnum value. One that fails to load stays null, so the others keep
  // their places.
  book.standins.assign(5, nullptr);
  for (int s = 0; s < 5; ++s) {
    SceneObject* standin = book.LoadStandin(static_cast<StateEnum>(s));
    if (standin) standin->SetActive(static_cast<StateEnum>(s) == book.currentState);
    book.standins[static_cast<std::size_t>(s)] = standin;
  }

  result.paper = PictureMaterial("pageFiller", "pageFiller", art);
  for (int p = 1; p <= kScenePages; ++p) {
    // Each page gets its own copy, so a picture put on one page does not show on the others or on
    // the filler.
    auto page = std::make_shared<Material>(*result.paper);
    page->name = "Page" + std::to_string(p);
    book.pageData.push_back({page});
  }
  book.pageFillerMaterial = result.paper;
  book.RemapMaterials();
  book.SetMaterial(MaterialEnum::BookCover, PictureMaterial("BookCover", "bookAtlas", art));
  book.SetMaterial(MaterialEnum::BookPageFront, PictureMaterial("BookPageFront", "pageFront", art));
  book.SetMaterial(MaterialEnum::BookPageBack, PictureMaterial("BookPageBack", "pageBack", art));
  // Passes the field's own value back in: the call is made for the setter's work, not to choose
  // another count.
  book.SetMaxPagesTurningCount(book.maxPagesTurningCount);
  book.SetPageNumber(1);
  return result;
}

}  // namespace glimmer
