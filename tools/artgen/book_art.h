#pragma once

#include "art_output.h"
#include "art_surface.h"

namespace glimmer::art {

// The book: covers, the page backgrounds and every piece the book's code copies onto them
// (level page parts, digits, stars, tape, package icons, chapter titles, award titles, the
// television frame of the profile page). Pieces are opaque and carry the exact background of
// the place they are copied to, because the book copies pixel blocks without blending.
class BookArt {
 public:
  static void DrawAll(ArtOutput& out);

 private:
  static ArtSurface PageBase(int width, int height, bool leftPage, unsigned seed);
  static void DrawLevelPages(ArtOutput& out);
  static void DrawProfilePage(ArtOutput& out);
  static void DrawSelector(ArtOutput& out);
  static void DrawChapters(ArtOutput& out);
  static void DrawAchievements(ArtOutput& out);
  static void DrawCovers(ArtOutput& out);
  // The title page and the last page of the 3D book.
  static void DrawEndPages(ArtOutput& out);
};

}  // namespace glimmer::art
