#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "book/page_data.h"
#include "platform/core/math_types.h"

namespace glimmer {

class BookArt;
class Picture;
class Scene;
class SceneObject;
class Volumina;

// A picture of the book's art: "Sprites/Book/" + name from the packaged resources.
std::shared_ptr<Picture> BookPicture(const std::string& name);

// The book as the book panel uses it.
struct BookModel {
  Volumina* book = nullptr;
  SceneObject* bookObject = nullptr;
  // What draws the book; shown and hidden with the panel.
  SceneObject* cameraObject = nullptr;
  // Where the right page of an open spread lies, in the local units of the builder's parent.
  Rect rightPage;
  Rect leftPage;
  // A point of the open left page, given in fractions of the page from its lower-left corner,
  // in the same units (the drawn page need not be a rectangle).
  std::function<Vector2(Vector2 fraction)> leftPagePoint;
};

// Builds the book under `parent`: the book component with its animated model, standins and leaf
// pool, the given first page entries (the levels' pages are added by the book itself), and the
// view that draws the spread. With `art` the book's own pictures (cover, paper) are dressed while
// the book is shown; without it they are loaded now.
BookModel BuildBookModel(Scene& scene, SceneObject& parent, std::vector<PageData> firstPages, BookArt* art = nullptr);

}  // namespace glimmer
