// The content checker's own rules, on small crafted levels that break one rule each.

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "difference_line.h"
#include "level_checker.h"
#include "level_description.h"
#include "level_layout.h"

namespace glimmer::content {
namespace {

struct Surface {
  explicit Surface(int w, int h) : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)) {}
  ~Surface() { cairo_surface_destroy(surface); }
  PixelView View() const { return PixelView::OfSurface(surface); }
  cairo_surface_t* surface;
};

// A level whose changed picture paints a bold patch into each of its five rectangles.
class CraftedLevel {
 public:
  CraftedLevel() : picture_(kLevelPictureWidth, kLevelPictureHeight),
                   thumbnail_(kThumbnailPictureWidth, kThumbnailPictureHeight) {
    for (int i = 0; i < 5; ++i) {
      lines.push_back(DifferenceLine{3, "patch", 20 + i * 90, 60 + i * 50, 40, 36});
    }
  }

  // Paints both pictures; `changes` may add strokes to the changed picture (double-picture
  // coordinates) after the patches.
  void Paint(double patchStrength = 1.0,
             const std::function<void(cairo_t*)>& changes = nullptr) {
    cairo_t* cr = cairo_create(picture_.surface);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_paint(cr);
    for (int top : {kOriginalTop, kChangedTop}) {
      cairo_pattern_t* sky = cairo_pattern_create_linear(0, top, 0, top + kPictureHeight);
      cairo_pattern_add_color_stop_rgb(sky, 0, 0.5, 0.7, 0.9);
      cairo_pattern_add_color_stop_rgb(sky, 1, 0.4, 0.7, 0.3);
      cairo_rectangle(cr, kDoublePictureLeft, top, kPictureWidth, kPictureHeight);
      cairo_set_source(cr, sky);
      cairo_fill(cr);
      cairo_pattern_destroy(sky);
    }
    cairo_translate(cr, kDoublePictureLeft, kChangedTop - kOriginalTop);
    for (const DifferenceLine& r : lines) {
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

bool Mentions(const std::vector<std::string>& problems, const std::string& piece) {
  for (const std::string& problem : problems) {
    if (problem.find(piece) != std::string::npos) return true;
  }
  return false;
}

TEST(ContentCheckTest, ACleanCraftedLevelPasses) {
  CraftedLevel level;
  level.Paint();
  EXPECT_TRUE(level.Check().empty()) << ::testing::PrintToString(level.Check());
}

TEST(ContentCheckTest, EachBrokenRuleIsReported) {
  struct Case {
    const char* name;
    std::function<void(CraftedLevel&)> breakIt;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"overlapping rectangles", [](CraftedLevel& l) { l.lines[1].x = l.lines[0].x + 30;
                                                      l.lines[1].y = l.lines[0].y + 20; l.Paint(); },
       "overlaps difference 1"},
      {"touching counts as apart", [](CraftedLevel& l) { l.lines[1].x = l.lines[0].x + 40;
                                                        l.lines[1].y = l.lines[0].y; l.Paint(); },
       nullptr},
      {"invisible difference", [](CraftedLevel& l) { l.Paint(0.04); }, "not plainly visible"},
      {"a speck in a large rectangle",
       [](CraftedLevel& l) {
         l.Paint();
         l.lines[4] = DifferenceLine{3, "speck", 335, 250, 140, 120};
       },
       "difference 5 is not plainly visible"},
      {"change outside the rectangles",
       [](CraftedLevel& l) {
         l.Paint(1.0, [](cairo_t* cr) {
           cairo_rectangle(cr, 400, 40, 20, 20);
           cairo_set_source_rgb(cr, 0, 0, 1);
           cairo_fill(cr);
         });
       },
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
  Surface small(480, 800);
  Surface thumbnail(kThumbnailPictureWidth, kThumbnailPictureHeight);
  EXPECT_TRUE(Mentions(LevelChecker::CheckLevel(3, level.lines, small.View(), thumbnail.View()),
                       "level picture is 480 x 800"));
}

TEST(ContentCheckTest, DescriptionFormatFaultsAreReported) {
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
  const LevelDescription parsed = LevelDescription::Parse(good + good, &problems);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  ASSERT_EQ(parsed.LinesOf(7).size(), 2u);
  EXPECT_EQ(parsed.LinesOf(7)[0].Format(), "7;x;40;60;30;20");
  EXPECT_TRUE(parsed.LinesOf(70).empty());
}

TEST(ContentCheckTest, APackageFolderWithMissingFilesIsReported) {
  const auto folder = std::filesystem::temp_directory_path() / "glimmer_content_check_missing";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  CraftedLevel level;
  level.Paint();
  std::string text = LevelDescription::Format(level.lines);
  for (DifferenceLine line : level.lines) {
    line.level = 9;  // a level the package does not have
    text += line.Format() + "\r";
    break;
  }
  std::ofstream(folder / "qx_test_cordinates.txt", std::ios::binary) << text;
  std::ofstream(folder / "3.png") << "not a png";
  const auto problems = LevelChecker::CheckPackageFolder(folder, "qx_test", 3, 2);
  EXPECT_TRUE(Mentions(problems, "level 1: 1.png is missing"));
  EXPECT_TRUE(Mentions(problems, "level 1: 1001.png is missing"));
  EXPECT_TRUE(Mentions(problems, "level 3: 3.png is not a readable PNG"));
  EXPECT_TRUE(Mentions(problems, "lines for level 9"));
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(Mentions(LevelChecker::CheckPackageFolder(folder, "qx_test", 3),
                       "qx_test_cordinates.txt is missing"));
}

}  // namespace
}  // namespace glimmer::content
