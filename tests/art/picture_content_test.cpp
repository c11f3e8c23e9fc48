// The generated pictures: every path the game loads exists with its size, the book's pieces
// match the page backgrounds they are copied onto, the flags are all different, and the guide's
// rig refers only to pictures that exist.

#include <cairo.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The build supplies this folder as a macro. Picture paths in the tables below are relative to it
// and leave off ".png", which Picture adds.
const std::filesystem::path kResources = GLIMMER_RESOURCE_DIR;

// A decoded PNG; pixel reads take the game's lower-left origin.
class Picture {
 public:
  // On failure cairo returns a surface in an error state rather than null, so construction itself
  // reports nothing and Ok must be checked before pixels are read. The surface is released through
  // cairo_surface_destroy when the Picture goes.
  explicit Picture(const std::string& resourcePath)
      : surface_(cairo_image_surface_create_from_png((kResources / (resourcePath + ".png")).c_str()),
                 cairo_surface_destroy) {}
  bool Ok() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface_.get()); }
  int Height() const { return cairo_image_surface_get_height(surface_.get()); }
  // Goes by the decoded format and not by the pixels: a PNG with an alpha channel does not count
  // as opaque, even if all of its pixels are solid.
  bool Opaque() const { return cairo_image_surface_get_format(surface_.get()) == CAIRO_FORMAT_RGB24; }
  // Cairo stores the top row first, so y is flipped: in a digit 9 high, y = 0 reads stored row 8.
  // The coordinates are not checked, so the caller must keep them inside the picture.
  std::uint32_t Pixel(int x, int yFromBottom) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    // The stride is in bytes and may include padding, so the row is found in bytes before the cast
    // to pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + (Height() - 1 - yFromBottom) * stride);
    // RGB24 leaves the top byte undefined. Filling it with 0xFF makes equal colours compare equal,
    // also against a solid pixel from a picture with alpha.
    return Opaque() ? (row[x] | 0xFF000000u) : row[x];
  }
  // Lists the pixels row by row from the bottom. The size is not part of the result, so comparing
  // two lists compares shapes only as far as the total count; the sizes are checked by their own
  // test.
  std::vector<std::uint32_t> All() const {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  }

 private:
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
};

struct Expected {
  std::string path;
  int width;
  int height;
};

// This list and kWords run in parallel: the same index means the same package in both, and index 0
// is the one already drawn on the clean selector page. Reordering either one breaks the paths and
// the position tables below.
const std::vector<std::string> kPackages = {"qx_dravens", "qx_bexons", "qx_corvils", "qx_ambrels"};
const std::vector<std::string> kWords = {"dravens", "bexons", "corvils", "ambrels"};
// Doubles as the file names under Sprites/Flags. An entry added here is checked for size, for
// being drawn and for differing from the other flags.
const std::vector<std::string> kFlagCodes = {
    "uk", "us", "bd", "br", "cn", "cz", "de", "dk", "es", "fi", "fr", "gr", "hi", "hk", "id", "il", "it", "jp",
    "jw", "kr", "mx", "my", "nl", "no", "ph", "pl", "pt", "rs", "ru", "sa", "se", "th", "tr", "ua", "ur", "vn"};

// The size test and the blank test both walk this list, so a picture added here gets both checks
// and one left out gets neither.
std::vector<Expected> ExpectedPictures() {
  std::vector<Expected> list = {
      // Loaded by path by the game's controllers.
      {"Sprites/settingsSoundOn", 112, 112}, {"Sprites/settingsSoundOff", 112, 112},
      {"Sprites/settingsMusicOn", 112, 112}, {"Sprites/settingsMusicOff", 112, 112},
      {"Sprites/zoomIn", 112, 112}, {"Sprites/zoomOut", 112, 112},
      {"Sprites/papirus", 440, 300}, {"Sprites/papirusNoHints", 440, 300},
      {"Sprites/infoMask", 460, 760}, {"Sprites/infoHelp", 400, 520},
      {"Sprites/shopMask", 460, 640}, {"Sprites/shopVideoButton", 320, 100},
      {"Sprites/notificationMask", 460, 560},
      // The scene's own art.
      {"Sprites/UI/buttonRound", 128, 128}, {"Sprites/UI/buttonWide", 320, 96},
      {"Sprites/UI/buttonSmall", 200, 72}, {"Sprites/UI/buttonWideGreen", 320, 96},
      {"Sprites/UI/panel", 440, 560}, {"Sprites/UI/dialog", 400, 260},
      {"Sprites/UI/speechBubble", 400, 240}, {"Sprites/UI/notificationPanel", 420, 260},
      {"Sprites/UI/banner", 400, 110}, {"Sprites/UI/awardPopup", 360, 220},
      {"Sprites/UI/coin", 64, 64}, {"Sprites/UI/coinSmall", 32, 32}, {"Sprites/UI/coinPile", 180, 120},
      {"Sprites/UI/star", 64, 64}, {"Sprites/UI/starEmpty", 64, 64},
      {"Sprites/UI/starMini", 20, 20}, {"Sprites/UI/starMiniEmpty", 20, 20}, {"Sprites/UI/badge", 48, 48},
      {"Sprites/UI/circle", 128, 128}, {"Sprites/UI/magnifier", 160, 160},
      {"Sprites/UI/sparkle", 32, 32}, {"Sprites/UI/firework", 32, 32}, {"Sprites/UI/glow", 64, 64},
      {"Sprites/UI/progressFrame", 416, 56}, {"Sprites/UI/progressFill", 400, 40},
      {"Sprites/UI/collageFrame", 424, 264}, {"Sprites/UI/thumbFrame", 198, 164},
      {"Sprites/UI/thumbHighlight", 198, 164}, {"Sprites/UI/levelFrame", 480, 350},
      {"Sprites/UI/menuBackground", 480, 1039}, {"Sprites/UI/levelBackground", 480, 1039},
      {"Sprites/Book/levelPageLeft", 206, 256}, {"Sprites/Book/levelPageRight", 206, 256},
      {"Sprites/Book/pageBlankLeft", 206, 256}, {"Sprites/Book/pageBlankRight", 206, 256},
      {"Sprites/Book/pageFiller", 206, 256}, {"Sprites/Book/profilePage", 206, 256},
      {"Sprites/Book/numClear", 152, 32}, {"Sprites/Book/starClear", 144, 40},
      {"Sprites/Book/tapeUp", 32, 12}, {"Sprites/Book/tapeDown", 32, 12},
      {"Sprites/Book/tvNoise", 138, 100}, {"Sprites/Book/tvGlass", 138, 100},
      {"Sprites/Book/selectorPage", 380, 472}, {"Sprites/Book/chapterPage", 380, 472},
      {"Sprites/Book/achiLeft", 412, 512}, {"Sprites/Book/achiRight", 412, 512},
      {"Sprites/Book/coverFront", 412, 512}, {"Sprites/Book/coverBack", 412, 512},
      {"Sprites/Book/coverInside", 412, 512}, {"Sprites/Book/spine", 48, 512},
  };
  for (const char* name : {"back", "home", "play", "book", "thumbs", "info", "shop", "hint", "close", "next",
                           "previous", "camera", "snapshot", "tvOn", "tvOff", "share", "rate", "quit",
                           "restart", "circlesOn", "circlesOff", "leaderboard", "achievements", "language",
                           "yes", "no", "settings", "video", "notification"}) {
    list.push_back({std::string("Sprites/UI/Buttons/") + name, 112, 112});
  }
  // Digits are numbered from 0, while the small stars and the titles below are numbered from 1.
  for (int d = 0; d < 10; ++d) list.push_back({"Sprites/Book/num" + std::to_string(d), 8, 9});
  for (int k = 1; k <= 5; ++k) list.push_back({"Sprites/Book/starMini" + std::to_string(k), 18, 18});
  for (int k = 1; k <= 10; ++k) {
    list.push_back({"Sprites/Book/achiTitle" + std::to_string(k), 352, 70});
    list.push_back({"Sprites/Book/achiTitleSepia" + std::to_string(k), 352, 70});
  }
  for (std::size_t p = 0; p < kPackages.size(); ++p) {
    // The same dress is expected under two paths, inside a folder and as a flat name; a later test
    // compares their pixels.
    list.push_back({"Sprites/CharacterClothes/" + kPackages[p] + "/Girl", 152, 158});
    list.push_back({"Sprites/CharacterClothes/" + kPackages[p] + "Girl", 152, 158});
    list.push_back({"Sprites/UI/Collages/" + kWords[p], 400, 240});
    for (const char* kind : {"IconSepia", "IconColor", "IconCompleted"}) {
      list.push_back({"Sprites/Book/" + kWords[p] + kind, 150, 172});
    }
    list.push_back({"Sprites/Book/" + kWords[p] + "On", 146, 186});
    list.push_back({"Sprites/Book/" + kWords[p] + "Chapter", 220, 300});
    list.push_back({"Sprites/Book/" + kWords[p] + "ChapterCompleted", 220, 300});
  }
  for (const std::string& code : kFlagCodes) list.push_back({"Sprites/Flags/" + code, 144, 96});
  return list;
}

TEST(PictureContent, EveryPictureExistsWithItsSize) {
  for (const Expected& expected : ExpectedPictures()) {
    SCOPED_TRACE(expected.path);
    Picture picture(expected.path);
    // A missing picture ends the whole test here, since its size would mean nothing. A wrong size
    // does not, so one run reports all wrong sizes up to that point.
    ASSERT_TRUE(picture.Ok()) << "missing or unreadable";
    EXPECT_EQ(picture.Width(), expected.width);
    EXPECT_EQ(picture.Height(), expected.height);
  }
}

TEST(PictureContent, NoPictureIsBlank) {
  // A painter that silently draws nothing leaves one colour (or full transparency) everywhere.
  // (A digit is legitimately just ink on paper, so two colours already count as drawn.)
  for (const Expected& expected : ExpectedPictures()) {
    SCOPED_TRACE(expected.path);
    Picture picture(expected.path);
    ASSERT_TRUE(picture.Ok());
    // Never grows past two colours, because the second one already settles the question. Cairo's
    // premultiplied alpha turns fully transparent pixels into plain 0, so an empty picture counts
    // as a single colour whatever its file stored beneath.
    std::set<std::uint32_t> colours;
    for (std::uint32_t p : picture.All()) {
      colours.insert(p);
      if (colours.size() > 1) break;
    }
    EXPECT_GT(colours.size(), 1u);
  }
}

TEST(PictureContent, FlagsAreAllDifferent) {
  std::vector<std::vector<std::uint32_t>> flags;
  for (const std::string& code : kFlagCodes) {
    Picture flag("Sprites/Flags/" + code);
    // Stopping here instead of skipping the flag keeps the index into flags equal to the index
    // into kFlagCodes, which the message below relies on.
    ASSERT_TRUE(flag.Ok()) << code;
    flags.push_back(flag.All());
  }
  // Compares each pair once, by starting the second index after the first: 36 flags make 36 * 35 /
  // 2 = 630 comparisons.
  for (std::size_t a = 0; a < flags.size(); ++a) {
    for (std::size_t b = a + 1; b < flags.size(); ++b) {
      EXPECT_NE(flags[a], flags[b]) << kFlagCodes[a] << " and " << kFlagCodes[b] << " are the same picture";
    }
  }
}

TEST(PictureContent, ClothesAreTheSameUnderBothPathsAndDifferPerPackage) {
  std::vector<std::vector<std::uint32_t>> dresses;
  for (const std::string& package : kPackages) {
    Picture nested("Sprites/CharacterClothes/" + package + "/Girl");
    Picture flat("Sprites/CharacterClothes/" + package + "Girl");
    ASSERT_TRUE(nested.Ok() && flat.Ok()) << package;
    EXPECT_EQ(nested.All(), flat.All()) << package;
    // Keeping one copy per package is enough, as the line above has just compared it with the
    // other.
    dresses.push_back(nested.All());
  }
  for (std::size_t a = 0; a < dresses.size(); ++a) {
    for (std::size_t b = a + 1; b < dresses.size(); ++b) EXPECT_NE(dresses[a], dresses[b]);
  }
}

// The book copies its pieces as plain pixel blocks, so a piece must be opaque and its edge must
// be exactly the page background at the place it lands, or a seam shows around it.
struct Placement {
  std::string piece;
  std::string page;
  int x, y;
};

// Coordinates give the piece's lower-left corner on the page, counted from the page's lower left.
// They are fixed numbers, so a change to where the book puts a piece has to be repeated here.
std::vector<Placement> BookPlacements() {
  std::vector<Placement> list = {
      {"Sprites/Book/numClear", "Sprites/Book/levelPageLeft", 27, 205},
      {"Sprites/Book/numClear", "Sprites/Book/levelPageRight", 27, 205},
      {"Sprites/Book/starClear", "Sprites/Book/levelPageLeft", 31, 45},
      {"Sprites/Book/starClear", "Sprites/Book/levelPageRight", 31, 45},
      // Smallest and largest positions the tape and number rules can pick.
      {"Sprites/Book/tapeUp", "Sprites/Book/levelPageLeft", 78, 218},
      {"Sprites/Book/tapeUp", "Sprites/Book/levelPageRight", 95, 218},
      {"Sprites/Book/tapeDown", "Sprites/Book/levelPageLeft", 35, 46},
      {"Sprites/Book/tapeDown", "Sprites/Book/levelPageRight", 134, 46},
      {"Sprites/Book/num0", "Sprites/Book/levelPageLeft", 37, 210},
      {"Sprites/Book/num9", "Sprites/Book/levelPageRight", 146, 210},
  };
  for (int k = 0; k < 5; ++k) {
    // The stars are 18 wide and 21 apart, so x runs from 55 to 139 and the last ends at 157. In y
    // they cover 63 to 81, which keeps them all within the starClear patch, 31 to 175 across and
    // 45 to 85 up.
    list.push_back({"Sprites/Book/starMini" + std::to_string(k + 1), "Sprites/Book/levelPageLeft", 55 + 21 * k, 63});
  }
  // One row per package, in the order of kPackages: upper left, upper right, lower left, lower
  // right. The loop below starts at 1, so row 0 is not read in either table.
  const int icons[4][2] = {{35, 250}, {194, 250}, {35, 68}, {194, 68}};
  const int highlights[4][2] = {{41, 239}, {201, 239}, {42, 56}, {201, 56}};
  for (int p = 1; p < 4; ++p) {  // package 0's place already shows its icon on the clean page
    for (const char* kind : {"IconSepia", "IconColor", "IconCompleted"}) {
      list.push_back({"Sprites/Book/" + kWords[p] + kind, "Sprites/Book/selectorPage", icons[p][0], icons[p][1]});
    }
    list.push_back({"Sprites/Book/" + kWords[p] + "On", "Sprites/Book/selectorPage", highlights[p][0], highlights[p][1]});
  }
  for (int p = 0; p < 4; ++p) {
    list.push_back({"Sprites/Book/" + kWords[p] + "Chapter", "Sprites/Book/chapterPage", 80, 127});
    list.push_back({"Sprites/Book/" + kWords[p] + "ChapterCompleted", "Sprites/Book/chapterPage", 80, 127});
  }
  // The rows run from the top down, with titles 1 to 5 on the left page and 6 to 10 on the right.
  // For k = 7 that gives title 8 on the right page at y = 214. Titles are 70 high and the rows at
  // least 76 apart, so they do not overlap.
  const int rows[5] = {374, 294, 214, 134, 58};
  for (int k = 0; k < 10; ++k) {
    const std::string page = k < 5 ? "Sprites/Book/achiLeft" : "Sprites/Book/achiRight";
    list.push_back({"Sprites/Book/achiTitle" + std::to_string(k + 1), page, 30, rows[k % 5]});
    list.push_back({"Sprites/Book/achiTitleSepia" + std::to_string(k + 1), page, 30, rows[k % 5]});
  }
  return list;
}

TEST(BookPieces, AreOpaqueAndBlendIntoThePageWhereTheyLand) {
  for (const Placement& placement : BookPlacements()) {
    SCOPED_TRACE(placement.piece + " on " + placement.page);
    Picture piece(placement.piece);
    Picture page(placement.page);
    ASSERT_TRUE(piece.Ok() && page.Ok());
    EXPECT_TRUE(piece.Opaque());
    EXPECT_TRUE(page.Opaque());
    // These two must be fatal and come before the loop, because Pixel does not check its range and
    // a piece reaching over the page's edge would read outside the image.
    ASSERT_LE(placement.x + piece.Width(), page.Width());
    ASSERT_LE(placement.y + piece.Height(), page.Height());
    // The outermost ring of the piece; a strip of tape and a digit run from their top row to
    // their bottom row, so only their two end columns show the page.
    const bool tape = placement.piece.find("tape") != std::string::npos ||
                      placement.piece.find("/num") != std::string::npos;
    // Differences are counted rather than reported one by one, so a bad piece gives a single
    // failure with the size of the seam.
    int mismatches = 0;
    for (int y = 0; y < piece.Height(); ++y) {
      for (int x = 0; x < piece.Width(); ++x) {
        const bool side = x == 0 || x == piece.Width() - 1;
        // For a tape of 32 by 12 this picks the two end columns, 24 pixels. For a small star of 18
        // by 18 it picks the full ring, 4 * 18 - 4 = 68 pixels.
        const bool edge = side || (!tape && (y == 0 || y == piece.Height() - 1));
        if (edge && piece.Pixel(x, y) != page.Pixel(placement.x + x, placement.y + y)) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST(BookPieces, TheCleanGridShowsTheFirstPackageOnly) {
  // Package 0 ships with the game, so its colour icon is part of the clean grid; the other
  // places stay empty until the book draws their state.
  Picture grid("Sprites/Book/selectorPage");
  Picture icon("Sprites/Book/dravensIconColor");
  Picture sepia("Sprites/Book/bexonsIconSepia");
  ASSERT_TRUE(grid.Ok() && icon.Ok() && sepia.Ok());
  int differing = 0;
  for (int y = 0; y < icon.Height(); ++y) {
    // Each comparison adds 0 or 1. The offset (35, 250) is the first package's place, the same as
    // row 0 of the icon table in BookPlacements.
    for (int x = 0; x < icon.Width(); ++x) differing += icon.Pixel(x, y) != grid.Pixel(35 + x, 250 + y);
  }
  EXPECT_EQ(differing, 0);
  // Samples a single pixel, the centre of the second package's place: with an icon of 150 by 172
  // that is (194 + 75, 250 + 86) = (269, 336). If the sepia icon were already on the page, the two
  // pixels would be equal.
  const int cx = 194 + sepia.Width() / 2, cy = 250 + sepia.Height() / 2;
  EXPECT_NE(grid.Pixel(cx, cy), sepia.Pixel(sepia.Width() / 2, sepia.Height() / 2));
}

TEST(CharacterRig, PartsFormOneTreeOfExistingPictures) {
  std::ifstream in(kResources / "Character/rig.json");
  ASSERT_TRUE(in.good());
  // Broken JSON throws here, and a missing key throws in the at() calls below; gtest reports
  // either as a failure of this test.
  const nlohmann::json rig = nlohmann::json::parse(in);
  const auto& parts = rig.at("parts");
  std::set<std::string> names;
  std::set<int> orders;
  int roots = 0;
  bool hasDress = false;
  for (const auto& part : parts) {
    const std::string name = part.at("name");
    // insert gives false as its second value when the name is already there. Names must be unique
    // because parents are referred to by name.
    EXPECT_TRUE(names.insert(name).second) << "duplicate part " << name;
    // Two parts with the same order would leave it open which one is drawn on top.
    EXPECT_TRUE(orders.insert(part.at("order").get<int>()).second) << "shared draw order at " << name;
    const std::string image = part.at("image");
    // This name marks a place for the clothes rather than a file, so there is no picture to open
    // and no size to compare.
    if (image == "@clothes") {
      hasDress = name == "dress";
    } else {
      Picture picture(image);
      ASSERT_TRUE(picture.Ok()) << image;
      // The rig repeats each picture's size, so a picture redrawn at another size must be changed
      // in the rig as well.
      EXPECT_EQ(picture.Width(), part.at("size")[0].get<int>()) << name;
      EXPECT_EQ(picture.Height(), part.at("size")[1].get<int>()) << name;
    }
    if (part.at("parent").is_null()) ++roots;
  }
  EXPECT_EQ(roots, 1);
  EXPECT_TRUE(hasDress);
  // Needs a second pass over the parts, since a parent may be listed after its child and the set
  // of names is complete only now.
  for (const auto& part : parts) {
    if (!part.at("parent").is_null()) {
      EXPECT_TRUE(names.count(part.at("parent").get<std::string>())) << part.at("name");
    }
  }
  // These names have to be present in the rig; further parts are allowed and do not fail the test.
  for (const char* needed : {"head", "hairBack", "hairFront", "torso", "upperArmL", "lowerArmL", "handL",
                             "upperArmR", "lowerArmR", "handR", "legL", "legR", "footL", "footR",
                             "eyesOpen", "eyesClosed", "mouthSmile", "mouthOpen", "mouthO"}) {
    EXPECT_TRUE(names.count(needed)) << needed;
  }
}

}  // namespace
