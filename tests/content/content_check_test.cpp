// The content checker's own rules, on small crafted levels that break one rule each.

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "difference_line.h"
#include "level_checker.h"
#include "level_description.h"
#include "level_layout.h"
#include "difference_difficulty.h"
#include "folder_picture_source.h"
#include "plausibility_rules.h"
#include "scene_record.h"

namespace glimmer::content {
namespace {

// A folder no other run of the suite uses: several checkouts' suites run side by side on one
// machine, and a shared name lets one remove the other's files mid-test.
std::filesystem::path OwnTemporaryFolder(const std::string& name) {
  // The process id separates suites running at the same time, and the random number covers ids
  // that are reused. Only the path is made here; the caller creates the folder and removes it.
  return std::filesystem::temp_directory_path() /
         (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
}

// Owns its cairo surface, so it must not be copied: both copies would destroy the same surface.
struct Surface {
  explicit Surface(int w, int h) : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)) {}
  ~Surface() { cairo_surface_destroy(surface); }
  PixelView View() const { return PixelView::OfSurface(surface); }
  cairo_surface_t* surface;
};

// A level whose changed picture paints a bold patch into each of its five rectangles.
class CraftedLevel {
 public:
  // Nothing is painted yet. A test may change `lines` first and then has to call Paint before
  // Check.
  CraftedLevel() : picture_(kLevelPictureWidth, kLevelPictureHeight),
                   thumbnail_(kThumbnailPictureWidth, kThumbnailPictureHeight) {
    for (int i = 0; i < 5; ++i) {
      // The rectangles step down to the right without touching: they start at (20, 60), (110,
      // 110), (200, 160), (290, 210) and (380, 260), and each is 40 wide and 36 high.
      lines.push_back(DifferenceLine{3, "patch", 20 + i * 90, 60 + i * 50, 40, 36});
    }
  }

  // Paints both pictures; `changes` may add strokes to the changed picture (double-picture
  // coordinates) after the patches.
  void Paint(double patchStrength = 1.0,
             const std::function<void(cairo_t*)>& changes = nullptr) {
    // Paint reads `lines` as they are at the call. Rectangles edited before it take their patches
    // along; those edited afterwards leave the patches where they were, and several cases below
    // rely on that difference.
    cairo_t* cr = cairo_create(picture_.surface);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_paint(cr);
    // Each half gets the same gradient from its own top edge, so the two pictures match wherever
    // no patch or extra stroke is painted.
    for (int top : {kOriginalTop, kChangedTop}) {
      cairo_pattern_t* sky = cairo_pattern_create_linear(0, top, 0, top + kPictureHeight);
      cairo_pattern_add_color_stop_rgb(sky, 0, 0.5, 0.7, 0.9);
      cairo_pattern_add_color_stop_rgb(sky, 1, 0.4, 0.7, 0.3);
      cairo_rectangle(cr, kDoublePictureLeft, top, kPictureWidth, kPictureHeight);
      cairo_set_source(cr, sky);
      cairo_fill(cr);
      cairo_pattern_destroy(sky);
    }
    // Rectangles are given in the rows of the original picture. This shift puts the same numbers
    // on the changed picture, so neither the patches nor `changes` need an offset of their own.
    cairo_translate(cr, kDoublePictureLeft, kChangedTop - kOriginalTop);
    for (const DifferenceLine& r : lines) {
      // The patch stays 4 pixels inside its rectangle, 32 x 28 in one of 40 x 36, so its edges
      // cannot spill outside and count as a stray change.
      cairo_rectangle(cr, r.x + 4, r.y + 4, r.w - 8, r.h - 8);
      cairo_set_source_rgba(cr, 0.9, 0.1, 0.1, patchStrength);
      cairo_fill(cr);
    }
    if (changes) changes(cr);
    cairo_destroy(cr);
    cr = cairo_create(thumbnail_.surface);
    cairo_set_source_rgb(cr, 0.45, 0.7, 0.6);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo may hold back drawing, so a surface has to be flushed before its pixels are read
    // directly.
    cairo_surface_flush(picture_.surface);
    cairo_surface_flush(thumbnail_.surface);
  }

  std::vector<std::string> Check() const {
    return LevelChecker::CheckLevel(3, lines, picture_.View(), thumbnail_.View());
  }

  std::vector<DifferenceLine> lines;

 private:
  Surface picture_;
  Surface thumbnail_;
};

// Fills the changed picture outside the rectangles with one colour, as the shipped pictures are
// cleared (the crafted level's frame is grey 0.3). Use it as Paint's `changes`.
std::function<void(cairo_t*)> ClearOutside(const CraftedLevel& level, double grey,
                                           const std::function<void(cairo_t*)>& after = nullptr) {
  // `level` is captured by reference, so its rectangles are read at painting time and the level
  // must outlive the returned function.
  return [&level, grey, after](cairo_t* cr) {
    cairo_rectangle(cr, 0, kOriginalTop, kPictureWidth, kPictureHeight);
    for (const DifferenceLine& r : level.lines) cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    // With the even-odd rule a point inside one difference rectangle lies in two rectangles, that
    // one and the whole picture, and is left unpainted. Everything else lies in one and is filled.
    // This holds only while the rectangles do not overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_fill(cr);
    if (after) after(cr);
  };
}

// Covers x 400 to 420 and y 40 to 60. Of the default rectangles only the fifth shares these
// columns, and it starts at y 260, so the square lies outside all five.
void BlueSquareAt(cairo_t* cr) {
  cairo_rectangle(cr, 400, 40, 20, 20);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_fill(cr);
}

// Looks for a piece of a message in any of the problems, so a case may produce further problems
// without failing.
bool Mentions(const std::vector<std::string>& problems, const std::string& piece) {
  for (const std::string& problem : problems) {
    if (problem.find(piece) != std::string::npos) return true;
  }
  return false;
}

// The baseline for the cases below: since the untouched level has no problems, what they report
// comes from their own edit.
TEST(ContentCheckTest, ACleanCraftedLevelPasses) {
  CraftedLevel level;
  level.Paint();
  EXPECT_TRUE(level.Check().empty()) << ::testing::PrintToString(level.Check());
}

TEST(ContentCheckTest, EachBrokenRuleIsReported) {
  // breakIt calls Paint itself, because editing before or after painting is part of the case. A
  // null `expected` means that the level must pass.
  struct Case {
    const char* name;
    std::function<void(CraftedLevel&)> breakIt;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"overlapping rectangles", [](CraftedLevel& l) { l.lines[1].x = l.lines[0].x + 30;
                                                      // The second rectangle now starts at (50, 80) while
                                                      // the first reaches to (60, 96), so they share 10 x
                                                      // 16 pixels.
                                                      l.lines[1].y = l.lines[0].y + 20; l.Paint(); },
       "overlaps difference 1"},
      {"touching counts as apart", [](CraftedLevel& l) { l.lines[1].x = l.lines[0].x + 40;
                                                        // The first rectangle covers columns 20 to 59 and
                                                        // the second starts at 60. The right edge is
                                                        // exclusive, so this is no overlap.
                                                        l.lines[1].y = l.lines[0].y; l.Paint(); },
       nullptr},
      {"invisible difference", [](CraftedLevel& l) { l.Paint(0.04); }, "not plainly visible"},
      {"a speck in a large rectangle",
       [](CraftedLevel& l) {
         // Painted before the rectangle grows, so the patch keeps its 32 x 28 = 896 pixels in an
         // area of 140 x 120 = 16800, about 5 percent.
         l.Paint();
         l.lines[4] = DifferenceLine{3, "speck", 335, 250, 140, 120};
       },
       "difference 5 is not plainly visible"},
      {"change outside the rectangles", [](CraftedLevel& l) { l.Paint(1.0, BlueSquareAt); },
       "outside every rectangle"},
      // The game never reads the changed picture outside the rectangles: shipped, it is cleared.
      {"cleared outside the rectangles", [](CraftedLevel& l) { l.Paint(1.0, ClearOutside(l, 0.3)); }, nullptr},
      {"cleared, but a change is left outside",
       [](CraftedLevel& l) { l.Paint(1.0, ClearOutside(l, 0.3, BlueSquareAt)); }, "outside every rectangle"},
      {"cleared to another colour than the frame's", [](CraftedLevel& l) { l.Paint(1.0, ClearOutside(l, 0.0)); },
       "outside every rectangle"},
      {"rectangle in the margin", [](CraftedLevel& l) { l.lines[0].y = 10; l.Paint(); },
       "leaves the rows of the original picture"},
      {"rectangle into the changed picture", [](CraftedLevel& l) { l.lines[4].y = 350; l.Paint(); },
       "leaves the rows of the original picture"},
      {"rectangle past the right edge", [](CraftedLevel& l) { l.lines[4].x = 450; l.Paint(); },
       "leaves the columns"},
      {"empty rectangle", [](CraftedLevel& l) { l.Paint(); l.lines[3].w = 0; }, "is empty"},
      {"four lines", [](CraftedLevel& l) { l.Paint(); l.lines.pop_back(); }, "4 lines instead of 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh level for each case, so one edit cannot carry over into the next.
    CraftedLevel level;
    c.breakIt(level);
    const auto problems = level.Check();
    if (c.expected == nullptr) {
      EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    } else {
      EXPECT_TRUE(Mentions(problems, c.expected)) << ::testing::PrintToString(problems);
    }
  }
}

TEST(ContentCheckTest, PicturesOfTheWrongSizeAreReported) {
  CraftedLevel level;
  level.Paint();
  // Only this size is wrong: the lines are the valid ones and the thumbnail has the expected size.
  Surface small(480, 800);
  Surface thumbnail(kThumbnailPictureWidth, kThumbnailPictureHeight);
  EXPECT_TRUE(Mentions(LevelChecker::CheckLevel(3, level.lines, small.View(), thumbnail.View()),
                       "level picture is 480 x 800"));
}

TEST(ContentCheckTest, DescriptionFormatFaultsAreReported) {
  // One complete line: level, note, x, y, width and height, ended by a carriage return alone.
  // Messages count fields from 1, so the level is field 1 and x is field 3.
  const std::string good = "7;x;40;60;30;20\r";
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"line feed after the carriage return", "7;x;40;60;30;20\r\n", "line feed"},
      {"line feed instead of it", "7;x;40;60;30;20\n", "line feed"},
      {"no final carriage return", "7;x;40;60;30;20", "does not end with a carriage return"},
      {"level written 07", "07;x;40;60;30;20\r", "field 1 is not a plain integer"},
      {"signed number", "7;x;+40;60;30;20\r", "field 3 is not a plain integer"},
      {"word for a number", "7;x;40;sixty;30;20\r", "field 4 is not a plain integer"},
      {"five fields", "7;x;40;60;30\r", "expected 6 fields"},
      {"semicolon in the note", "7;x;y;40;60;30;20\r", "expected 6 fields"},
      {"empty line", good + "\r", "expected 6 fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> problems;
    LevelDescription::Parse(c.text, &problems);
    EXPECT_TRUE(Mentions(problems, c.expected)) << ::testing::PrintToString(problems);
  }
  std::vector<std::string> problems;
  // Two identical lines are both kept, as the parser does not merge duplicates.
  const LevelDescription parsed = LevelDescription::Parse(good + good, &problems);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  ASSERT_EQ(parsed.LinesOf(7).size(), 2u);
  // Format of a single line leaves out the carriage return, so whoever joins lines has to add it.
  EXPECT_EQ(parsed.LinesOf(7)[0].Format(), "7;x;40;60;30;20");
  // Level 70 must find nothing although its number begins with 7: the whole number is compared.
  EXPECT_TRUE(parsed.LinesOf(70).empty());
}

TEST(ContentCheckTest, APackageFolderWithMissingFilesIsReported) {
  const auto folder = OwnTemporaryFolder("glimmer_content_check_missing");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  CraftedLevel level;
  level.Paint();
  std::string text = LevelDescription::Format(level.lines);
  // Works on a copy and stops after the first line, so one stray line reaches the text and
  // level.lines stays as it was.
  for (DifferenceLine line : level.lines) {
    line.level = 9;  // a level the package does not have
    text += line.Format() + "\r";
    break;
  }
  // Binary mode keeps the carriage returns as written. The temporary stream closes at the end of
  // the statement, so the file is complete before the checker reads it.
  std::ofstream(folder / "qx_test_cordinates.txt", std::ios::binary) << text;
  // This file exists but cannot be decoded, which must be told apart from the pictures of level 1
  // that are missing.
  std::ofstream(folder / "3.png") << "not a png";
  const auto problems = LevelChecker::CheckPackageFolder(folder, "qx_test", 3, 2);
  EXPECT_TRUE(Mentions(problems, "level 1: 1.png is missing"));
  EXPECT_TRUE(Mentions(problems, "level 1: 1001.png is missing"));
  EXPECT_TRUE(Mentions(problems, "level 3: 3.png is not a readable PNG"));
  EXPECT_TRUE(Mentions(problems, "lines for level 9"));
  std::filesystem::remove_all(folder);
  // With the folder gone the checker still has to return a problem for the text file rather than
  // throw.
  EXPECT_TRUE(Mentions(LevelChecker::CheckPackageFolder(folder, "qx_test", 3),
                       "qx_test_cordinates.txt is missing"));
}

}  // namespace
}  // namespace glimmer::content

namespace glimmer::content {
namespace {

// A kitchen by a pond: a table with a cake on it, a duck on the water and a flower on the grass.
SceneRecord KitchenGarden() {
  SceneRecord record;
  // y grows downwards: whatever stands on the ground needs a y of at least about 200, and smaller
  // values are sky.
  record.groundY = 200;
  record.ponds.push_back({240, 260, 100, 20});
  record.items = {
      {1, "table", "ground", -1, SceneRecord::Point{100, 300}, SceneRecord::Point{100, 300}},
      {2, "cake", "on", 1, SceneRecord::Point{110, 250}, SceneRecord::Point{110, 250}},
      {3, "duck", "water", -1, SceneRecord::Point{240, 262}, SceneRecord::Point{240, 262}},
      {4, "flower", "ground", -1, SceneRecord::Point{400, 320}, SceneRecord::Point{400, 320}},
  };
  // Keyed by the table's item number, with one span for the original and one for the changed
  // picture. It runs from x 70 to 130 at y 250, and the cake at (110, 250) rests exactly on it.
  record.tops[1] = {SceneRecord::Span{70, 130, 250}, SceneRecord::Span{70, 130, 250}};
  return record;
}

TEST(PlausibilityRulesTest, APlausibleSceneAndItsRecordRoundTrip) {
  const SceneRecord record = KitchenGarden();
  EXPECT_TRUE(PlausibilityRules::Check(4, record).empty());
  std::vector<std::string> problems;
  const SceneRecordFile file = SceneRecordFile::Parse(record.Format(4), &problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_NE(file.Of(4), nullptr);
  // The records are compared through their text, so a field that Format leaves out would go
  // unnoticed here.
  EXPECT_EQ(file.Of(4)->Format(4), record.Format(4));
  EXPECT_EQ(file.Of(5), nullptr);
}

TEST(PlausibilityRulesTest, ChangesThatBreakTheSceneAreRefused) {
  struct Case {
    const char* what;
    std::function<void(SceneRecord&)> change;
    const char* expected;
  };
  // The cake stays at (110, 250) in the first three cases. A table top from 170 to 230 no longer
  // reaches x 110; one from 60 to 140 does, but at y 230 it lies 20 pixels above the cake's foot.
  // Both give the same message.
  const Case cases[] = {
      {"the table is removed from under the cake",
       [](SceneRecord& r) { r.tops[1].after.reset(); r.items[0].after.reset(); },
       "cake 2 has nothing under it in the changed picture"},
      {"the table moves away and leaves the cake in the air",
       [](SceneRecord& r) { r.tops[1].after = SceneRecord::Span{170, 230, 250}; },
       "cake 2 floats beside what held it in the changed picture"},
      {"the table grows and the cake sinks into it",
       [](SceneRecord& r) { r.tops[1].after = SceneRecord::Span{60, 140, 230}; },
       "cake 2 floats beside what held it"},
      {"an added flower grows out of the pond",
       [](SceneRecord& r) {
         // No position in the original marks an added item. Its foot at (250, 258) is close to the
         // pond's (240, 260), so it stands in the water.
         r.items.push_back({1005, "flower", "ground", -1, std::nullopt, SceneRecord::Point{250, 258}});
       },
       "flower 1005 stands in water in the changed picture"},
      {"an added tree stands in the sky",
       [](SceneRecord& r) {
         // y 90 is above the ground line at 200.
         r.items.push_back({1006, "pine", "ground", -1, std::nullopt, SceneRecord::Point{50, 90}});
       },
       "pine 1006 stands above the ground"},
      {"a duck swims on the grass",
       [](SceneRecord& r) { r.items[2].after = SceneRecord::Point{420, 330}; },
       "duck 3 floats out of the water"},
      {"a cake set down on the floor",
       [](SceneRecord& r) { r.items[1].rest = "ground"; r.items[1].holder = -1; },
       "cake 2 cannot rest on ground"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneRecord record = KitchenGarden();
    c.change(record);
    // The number passed to Check comes back as the prefix of the message.
    EXPECT_TRUE(Mentions(PlausibilityRules::Check(4, record), std::string("level 4: ") + c.expected));
  }
}

TEST(PlausibilityRulesTest, APackageWithAFloatingCakeIsRefused) {
  const auto folder = OwnTemporaryFolder("glimmer_content_check_cake");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  CraftedLevel level;
  level.Paint();
  std::ofstream(folder / "qx_test_cordinates.txt", std::ios::binary)
      << LevelDescription::Format(level.lines);
  // Only the checker's pictures matter here; the level draws its five patches as before.
  SceneRecord floating = KitchenGarden();
  // The table and its top both vanish from the changed picture, while the cake keeps its place
  // there and is left without a holder.
  floating.items[0].after.reset();
  floating.tops[1].after.reset();
  // The malformed line follows a good record for the same level: it must be reported, and the good
  // record must still be checked.
  std::ofstream(folder / "qx_test_scene.txt", std::ios::binary) << floating.Format(3) << "3;oops\n";
  // No picture is written to this folder, so the list may hold other problems too. Each
  // expectation looks only for its own message.
  const auto problems = LevelChecker::CheckPackage(folder / "qx_test_cordinates.txt",
                                                   FolderPictureSource(folder), 3, 1,
                                                   folder / "qx_test_scene.txt");
  EXPECT_TRUE(Mentions(problems, "level 3: cake 2 has nothing under it"));
  EXPECT_TRUE(Mentions(problems, "scene record line"));
  // Only level 3 was recorded, so level 1 has to be reported as lacking a record.
  EXPECT_TRUE(Mentions(problems, "level 1: has no scene record"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace glimmer::content

namespace glimmer::content {
namespace {

// A 480 x 350 original and its changed copy: a plain or striped field with one patch painted in.
struct PatchPair {
  // `side` sets the patch's size and `shade` its red part. The field's red is 0.5, so a shade of
  // 0.95 stands out by 0.45 and one of 0.25 by only 0.25.
  PatchPair(bool busy, int side, double shade) : original(kPictureWidth, kPictureHeight),
                                                 changed(kPictureWidth, kPictureHeight) {
    for (Surface* surface : {&original, &changed}) {
      cairo_t* cr = cairo_create(surface->surface);
      cairo_set_source_rgb(cr, 0.5, 0.7, 0.4);
      cairo_paint(cr);
      if (busy) {
        // Stripes 3 pixels wide every 6 cover half the field. Both pictures get them, so they add
        // busyness but no difference.
        for (int x = 0; x < kPictureWidth; x += 6) {
          cairo_rectangle(cr, x, 0, 3, kPictureHeight);
        }
        cairo_set_source_rgb(cr, 0.3, 0.5, 0.8);
        cairo_fill(cr);
      }
      if (surface == &changed) {
        cairo_rectangle(cr, 100, 100, side, side);
        cairo_set_source_rgb(cr, shade, 0.1, 0.1);
        cairo_fill(cr);
      }
      cairo_destroy(cr);
      cairo_surface_flush(surface->surface);
    }
  }
  double Score() const {
    // The same window, from 96 to 168 both ways, serves each pair. It holds even the largest
    // patch, which ends at 160, so scores differ by the patch and the field, never by the
    // rectangle.
    return DifferenceDifficulty::Of(original.View(), changed.View(), 96, 96, 72, 72).score;
  }
  Surface original;
  Surface changed;
};

TEST(DifferenceDifficultyTest, SmallerFainterAndBusierChangesScoreHarder) {
  // Each case is harder than the one before it.
  const PatchPair easiest(false, 60, 0.95);
  // Each pair changes one thing from the pair before it. Here the side drops from 60 to 20 and the
  // area from 3600 to 400 pixels; the expected ratio of 3 is the square root of that factor of 9.
  const PatchPair smaller(false, 20, 0.95);
  const PatchPair fainter(false, 20, 0.25);
  const PatchPair busier(true, 20, 0.25);
  EXPECT_LT(easiest.Score(), smaller.Score());
  EXPECT_LT(smaller.Score(), fainter.Score());
  EXPECT_LT(fainter.Score(), busier.Score());
  // Nine times the area reads three times as easily: the measure goes by the change's size.
  EXPECT_NEAR(smaller.Score() / easiest.Score(), 3.0, 0.3);
}

}  // namespace
}  // namespace glimmer::content
