// artgen: draws the game's pictures into the packaged-resource folder.
//
//   artgen <group> <resource-dir>      draws one group (flags, ui, book, character, decor, scenes, video)
//   artgen sheet <folder> <out.png>    lays the pictures of a folder out on a contact sheet
//
// Groups are independent so the build runs them side by side.

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "art_output.h"
#include "book_art.h"
#include "character_art.h"
#include "contact_sheet.h"
#include "decor_art.h"
#include "flag_painter.h"
#include "scene_art.h"
#include "ui_art.h"
#include "video_art.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: artgen <flags|ui|book|character|decor|scenes|video> <resource-dir>\n"
               "       artgen sheet <folder> <out.png> [cell]\n");
  return 2;
}

void DrawFlags(glimmer::art::ArtOutput& out) {
  for (std::string_view code : glimmer::art::FlagPainter::kCodes) {
    out.Save(glimmer::art::FlagPainter::Paint(code), "Sprites/Flags/" + std::string(code));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string group = argv[1];
  try {
    if (group == "sheet") {
      if (argc < 4) return Usage();
      const int cell = argc > 4 ? std::stoi(argv[4]) : 128;
      return glimmer::art::ContactSheet::Write(argv[2], argv[3], cell) ? 0 : 1;
    }
    const auto start = std::chrono::steady_clock::now();
    glimmer::art::ArtOutput out(argv[2]);
    if (group == "flags") {
      DrawFlags(out);
    } else if (group == "ui") {
      glimmer::art::UiArt::DrawAll(out);
    } else if (group == "book") {
      glimmer::art::BookArt::DrawAll(out);
    } else if (group == "character") {
      glimmer::art::CharacterArt::DrawAll(out);
    } else if (group == "video") {
      glimmer::art::VideoArt::DrawAll(out);
    } else if (group == "decor") {
      glimmer::art::DecorArt::DrawAll(out);
    } else if (group == "scenes") {
      glimmer::art::SceneArt::DrawAll(out);
    } else {
      return Usage();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("artgen %s: %d pictures in %.2f s\n", group.c_str(), out.SavedCount(), seconds);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "artgen %s: %s\n", group.c_str(), error.what());
    return 1;
  }
  return 0;
}
