/*
 * Builds the book under a parent object, trying a 3D view first and falling back to a flat one
 * when the 3D model lacks its controller or a standin. Both ways yield a Volumina that holds the
 * pages and a BookModel with page rectangles and a point mapping, so the caller can place things
 * over the spread without knowing which view was built. In the flat case the Volumina's objects
 * are assembled here by hand, and a FlatBookView linked to it does the drawing.
 */
#include "scene/book_model.h"

#include <memory>
#include <optional>
#include <string>

#include "book/book_rig.h"
#include "book/page.h"
#include "book/volumina.h"
#include "game/game_manager.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/model_renderer.h"
#include "platform/ui/model_view.h"
#include "platform/ui/picture_element.h"
#include "scene/book_art.h"
#include "scene/book_view.h"
#include "scene/flat_book_view.h"
#include "scene/scene_kit.h"

namespace glimmer {

namespace {

constexpr float kPageWidth = 230;
constexpr float kPageHeight = 288;
// Every clip lasts a second at speed 1; the book scales its speed to the time asked.
constexpr float kClipLength = 1.0f;
// The 3D book's view over the placement, and the open pages in the book's own units.
constexpr float kViewWidth = 480;
// Taller than wide: a leaf standing up over the spine rises well above the open book.
constexpr float kViewHeight = 620;
// In the book's own units the spine is at x = 0: the left page spans -0.8 to 0, the right page 0
// to 0.8, and both span -0.5 to 0.5 in y.
constexpr float kOpenPageWidth = 0.8f;
constexpr float kOpenPageHeight = 0.074f;  // the top of the open pages: the middle of the spine

std::shared_ptr<Material> Named(const std::string& name, std::shared_ptr<Picture> picture = nullptr) {
  auto material = std::make_shared<Material>();
  material->name = name;
  material->mainTexture = std::move(picture);
  return material;
}

// Makes one turning leaf for the flat book. Its two materials start without a picture, and its
// clips get a name and a length but no curves here.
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
  // The page pictures take no taps, so they do not block what lies beneath them.
  element.raycastTarget = false;
  return element;
}

// The 3D book, or nullopt when its model files cannot be used.
std::optional<BookModel> BuildSolidBook(SceneObject& parent, std::vector<PageData>& firstPages, BookArt* art) {
  // The open book spans most of the view's width.
  SceneObject& frame = kit::Node(parent, "bookFrame", {0, 0}, {kViewWidth, kViewHeight});
  BookView view = BuildBookView(frame, art);
  Volumina& book = *view.book;
  // Without leaves the 3D book still works: its pages change without turning.
  bool complete = book.bookController != nullptr;
  // A single empty standin slot is enough to reject the 3D book.
  for (SceneObject* standin : book.standins) complete = complete && standin != nullptr;
  if (!complete) {
    Log::Error("Book: its 3D model is incomplete; the book is drawn flat");
    // Hidden first, so the rejected view does not show even if its destruction takes effect later.
    frame.SetActive(false);
    frame.OwnerScene().Destroy(frame);
    return std::nullopt;
  }
  // The entries are taken only after the completeness check. A rejected 3D book leaves the
  // caller's vector untouched, and BuildBookModel can still hand it to the flat book.
  book.pageData = std::move(firstPages);
  book.SetPageNumber(1);

  BookModel model;
  model.book = &book;
  model.bookObject = &book.Object();
  model.cameraObject = view.bookCamera;
  // Where the open spread lies on the placement: the bounds of each page's corners.
  const auto bounds = [&view](float x0, float x1) {
    Rect r{};
    // The first projected corner has to start the rectangle, or the zero rectangle would pull the
    // bounds to the origin. Corners at (-10, 5) and (30, -5) give first {-10, 5, 0, 0}, then {-10,
    // -5, 40, 10}. Corners that LocalPoint rejects are skipped; if it rejects all four, the result
    // stays zero.
    bool first = true;
    for (const float x : {x0, x1}) {
      for (const float y : {-0.5f, 0.5f}) {
        Vector2 p;
        if (!view.view->LocalPoint({x, y, kOpenPageHeight}, p)) continue;
        if (first) {
          r = {p.x, p.y, 0, 0};
          first = false;
        }
        const float left = std::min(r.x, p.x), bottom = std::min(r.y, p.y);
        const float right = std::max(r.x + r.width, p.x), top = std::max(r.y + r.height, p.y);
        r = {left, bottom, right - left, top - bottom};
      }
    }
    return r;
  };
  model.leftPage = bounds(-kOpenPageWidth, 0);
  model.rightPage = bounds(0, kOpenPageWidth);
  // Projects the fraction through the view, so the point follows the page as it is drawn: f.x = 0
  // is the outer edge at -0.8, 0.25 is -0.6 and 1 is the spine. If the projection fails, the point
  // is interpolated inside the bounding rectangle. The captures are by value because the local
  // `view` is gone by the time the panel calls this.
  model.leftPagePoint = [viewer = view.view, left = model.leftPage](Vector2 f) {
    Vector2 p;
    if (viewer->LocalPoint({-kOpenPageWidth * (1 - f.x), f.y - 0.5f, kOpenPageHeight}, p)) return p;
    return Vector2{left.x + f.x * left.width, left.y + f.y * left.height};
  };
  return model;
}

BookModel BuildFlatBook(SceneObject& parent, std::vector<PageData> firstPages, BookArt* art) {
  BookModel model;
  SceneObject& bookObject = kit::Node(parent, "book", {0, 0}, {2 * kPageWidth, kPageHeight});
  SceneObject& standins = bookObject.CreateChild("Standins");
  SceneObject& leaves = bookObject.CreateChild("Pages");
  Volumina& book = bookObject.AddComponent<Volumina>();
  book.standinsTransform = &standins;
  book.pagesTransform = &leaves;
  book.levelsCount = GameManager::LEVELS_COUNT;
  // Supplies objects by name without any model file: "Page" gives a working leaf, and any other
  // name gives an empty object on the parent's layer, so the result is never null.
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
  // This object carries the book's animator and its hooks but nothing to draw, and it starts
  // inactive.
  animated.SetActive(false);
  book.bookController = &animator;

  book.CheckSettings();
  book.standins.assign(static_cast<std::size_t>(book_names::kStateCount), nullptr);
  // The slot index is the state's numeric value, so the order must follow StateEnum. Only the
  // standin of the current state starts active.
  for (int s = 0; s < book_names::kStateCount; ++s) {
    SceneObject* standin = book.LoadStandin(static_cast<StateEnum>(s));
    book.standins[static_cast<std::size_t>(s)] = standin;
    if (standin) standin->SetActive(s == static_cast<int>(book.currentState));
  }
  book.pageData = std::move(firstPages);
  book.pageFillerMaterial = Named("pageFiller");
  if (art) art->AddMaterial(book.pageFillerMaterial, "pageFiller");
  else book.pageFillerMaterial->mainTexture = BookPicture("pageFiller");
  book.RemapMaterials();
  book.SetMaxPagesTurningCount(book.maxPagesTurningCount);

  // The view: the covers behind, the two pages, the leaves in the air over the spine.
  SceneObject& view = kit::Node(parent, "bookView", {0, 0}, {2 * kPageWidth, kPageHeight});
  FlatBookView& flat = view.AddComponent<FlatBookView>();
  flat.book = &book;
  flat.pageWidth = kPageWidth;
  const std::pair<std::shared_ptr<Picture>*, const char*> pictures[] = {{&flat.coverFront, "coverFront"},
                                                                       {&flat.coverBack, "coverBack"},
                                                                       {&flat.coverInside, "coverInside"},
                                                                       {&flat.blankLeft, "pageBlankLeft"},
                                                                       {&flat.blankRight, "pageBlankRight"}};
  for (const auto& [field, name] : pictures) {
    // The assignment runs later, with a picture on show and null on hide. It keeps a pointer to a
    // field of `flat`, so that component must outlive the art's use of the binding.
    if (art) art->AddPicture(name, [target = field](std::shared_ptr<Picture> picture) { *target = std::move(picture); });
    else *field = BookPicture(name);
  }
  flat.leftPage = &PageElement(view, "leftPage", {-kPageWidth / 2, 0});
  flat.rightPage = &PageElement(view, "rightPage", {kPageWidth / 2, 0});
  // The bound is inclusive: a maximum of 5 makes six sheets, leaf0 to leaf5. It is read after
  // SetMaxPagesTurningCount, so it uses whatever value that call left. The sheets start hidden.
  for (int i = 0; i <= book.maxPagesTurningCount; ++i) {
    PictureElement& sheet = PageElement(view, "leaf" + std::to_string(i), {0, 0});
    sheet.Object().SetActive(false);
    flat.leaves.push_back(&sheet);
  }

  model.book = &book;
  model.bookObject = &bookObject;
  model.cameraObject = &view;
  // The two rectangles meet at the spine, x = 0: the left is {-230, -144, 230, 288} and the right
  // {0, -144, 230, 288}. The flat page is a true rectangle, so plain interpolation is exact: the
  // fraction (0.5, 0.5) gives (-115, 0).
  model.leftPage = {-kPageWidth, -kPageHeight / 2, kPageWidth, kPageHeight};
  model.rightPage = {0, -kPageHeight / 2, kPageWidth, kPageHeight};
  model.leftPagePoint = [left = model.leftPage](Vector2 f) {
    return Vector2{left.x + f.x * left.width, left.y + f.y * left.height};
  };
  return model;
}

}  // namespace

std::shared_ptr<Picture> BookPicture(const std::string& name) {
  return PackagedResources::Instance().LoadPicture("Sprites/Book/" + name);
}

BookModel BuildBookModel(Scene& /*scene*/, SceneObject& parent, std::vector<PageData> firstPages, BookArt* art) {
  if (auto solid = BuildSolidBook(parent, firstPages, art)) return *solid;
  return BuildFlatBook(parent, std::move(firstPages), art);
}

}  // namespace glimmer
