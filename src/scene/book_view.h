#pragma once

#include <memory>

#include "platform/ui/material.h"

namespace glimmer {

class BookArt;
class ModelView;
class SceneObject;
class Volumina;

// The 3D book as it stands in a panel: a stretched view object that draws it ("bookCamera"),
// and under it the book object "Book" with its Volumina, the animated model, the five standins
// and the pool of leaves, all loaded from the book's model files, with the cover, front and back
// page materials dressed and the first 14 page entries in place (blank paper each, one material
// per page, ready for the book's content). The book rests closed on its front cover at page 1.
struct BookView {
  SceneObject* bookCamera = nullptr;
  ModelView* view = nullptr;
  Volumina* book = nullptr;
  // Plain paper: the filler beyond the last page and the first look of the scene's pages.
  std::shared_ptr<Material> paper;
};

// A missing or damaged model file is logged and leaves that part out: the book still opens,
// closes and shows its pages, flat where a part cannot animate. With `art` the cover and paper
// pictures are dressed while the book is shown; without it they are loaded now.
BookView BuildBookView(SceneObject& parent, BookArt* art = nullptr);

}  // namespace glimmer
