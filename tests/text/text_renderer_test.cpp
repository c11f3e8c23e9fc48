#include "platform/text/text_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/core/worker_pool.h"
#include "platform/text/right_to_left_shaper.h"
#include "text_test_support.h"

namespace glimmer {
namespace {

struct Ink {
  int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
  long total = 0;
  int maxAlpha = 0;
  bool Any() const { return total > 0; }
  float CenterX() const { return (minX + maxX) / 2.0f; }
  float CenterY() const { return (minY + maxY) / 2.0f; }
};

// Picture coordinates: y counts from the bottom row.
Ink InkOf(const Picture& picture) {
  Ink ink;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const int alpha = picture.GetPixel(x, y).a;
      if (alpha == 0) continue;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
      ink.total += alpha;
      ink.maxAlpha = std::max(ink.maxAlpha, alpha);
    }
  }
  return ink;
}

std::string LineText(const PlacedLine& line) {
  std::string text;
  for (const PlacedRun& run : line.runs) text += run.text;
  return text;
}

class TextRendererTest : public ::testing::Test {
 protected:
  TextRendererTest() : renderer_(test::FixtureFonts()) {}

  static TextRequest Request(std::string text, std::string font = "mPlus1p") {
    TextRequest request;
    request.text = std::move(text);
    request.font = std::move(font);
    request.pixelSize = 24;
    return request;
  }

  TextRenderer renderer_;
};

// Urdu as the game hands it on: in display order, its letters left for the Nastaliq face to join.
std::string UrduForItsFace(std::string_view text) {
  return RightToLeftShaper::Shape(text, RightToLeftShaper::Digits::ExtendedArabicIndic,
                                  RightToLeftShaper::Letters::AsWritten);
}

struct Sample {
  const char* name;
  const char* field;
  std::string text;
  bool rightToLeft = false;
};

std::vector<Sample> LanguageSamples() {
  return {
      {"Latin", "mPlus1p", "Find the five differences between the two pictures, quickly!"},
      {"Vietnamese", "mPlus1p", "Tìm năm điểm khác biệt giữa hai bức tranh"},
      {"Japanese", "mPlus1p", "二つの絵の違いを五つ見つけてください。"},
      {"Hebrew", "mPlus1p", RightToLeftShaper::Shape("מצאו את חמשת ההבדלים בין שתי התמונות"), true},
      {"Arabic", "notoNastaliqUrdu",
       RightToLeftShaper::Shape("ابحث عن الاختلافات الخمسة بين الصورتين"), true},
      {"Urdu", "notoNastaliqUrdu", UrduForItsFace("دونوں تصویروں میں پانچ فرق تلاش کریں ۱۲۳"), true},
      {"Bengali", "notoSerifBengali", "দুটি ছবির মধ্যে পাঁচটি পার্থক্য খুঁজুন ক্ষমা"},
      {"Hindi", "hind", "दोनों चित्रों में पाँच अंतर खोजें हिन्दी"},
      {"Chinese", "zCoolKuaiLeRegula", "找出两张图片之间的五个不同之处。"},
      {"Korean", "sunFlower", "두 그림 사이의 다섯 가지 차이점을 찾으세요"},
      {"Malayalam", "notoSerifMalayalam", "രണ്ട് ചിത്രങ്ങൾ തമ്മിലുള്ള അഞ്ച് വ്യത്യാസങ്ങൾ കണ്ടെത്തുക"},
      {"Thai", "notoSerifThai", "ค้นหาความแตกต่างห้าจุดระหว่างภาพสองภาพ"},
  };
}

// Drawn at its own measured size, no language's ink reaches past the text's extent (tall
// Nastaliq or stacked Thai marks included), and every glyph comes from some face.
TEST_F(TextRendererTest, EveryLanguageDrawsWithinItsMeasuredExtent) {
  for (const Sample& sample : LanguageSamples()) {
    TextRequest request = Request(sample.text, sample.field);
    request.rightToLeftVisual = sample.rightToLeft;
    auto rendered = renderer_.Render(request);
    EXPECT_FALSE(rendered->HasMissingGlyphs()) << sample.name;
    EXPECT_FALSE(rendered->Overflowed()) << sample.name;
    EXPECT_EQ(rendered->picture.Width(), rendered->textWidth) << sample.name;
    EXPECT_TRUE(InkOf(rendered->picture).Any()) << sample.name;
  }
}

// SDL_ttf grows a run's surface for ink past the ascent as well as past the descent; the
// layout has to tell which, or the run's baseline slips below its neighbours'.
TEST_F(TextRendererTest, RunsWithMarksAboveTheAscentKeepTheCommonBaseline) {
  const TextRequest request =
      Request("A\u030A\u030A\u030A\u030A\u030A \u041D\u0415\u0422");  // Å̊̊̊̊ НЕТ
  const TextLayoutResult layout = renderer_.Measure(request);
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.lines[0].runs.size(), 2u);
  auto rendered = renderer_.Render(request);
  EXPECT_FALSE(rendered->Overflowed());
  EXPECT_GT(rendered->picture.Height(), renderer_.Render(Request("AH"))->picture.Height());

  // A, Н, Е and Т all stand on the baseline: their lowest solid rows match.
  auto lowestSolidRow = [&](const PlacedRun& run) {
    int lowest = INT_MAX;
    for (int x = layout.lines[0].x + run.x; x < layout.lines[0].x + run.x + run.width; ++x) {
      for (int y = 0; y < rendered->picture.Height(); ++y) {
        if (rendered->picture.GetPixel(x, y).a > 128) lowest = std::min(lowest, y);
      }
    }
    return lowest;
  };
  EXPECT_NEAR(lowestSolidRow(layout.lines[0].runs[0]), lowestSolidRow(layout.lines[0].runs[1]), 1);
}

// Under best fit a long label shrinks until it fits its box, in every language: no ink is cut
// and nothing is left out.
TEST_F(TextRendererTest, BestFitShrinksEveryLanguageIntoItsBox) {
  for (const Sample& sample : LanguageSamples()) {
    TextRequest unboxed = Request(sample.text, sample.field);
    unboxed.rightToLeftVisual = sample.rightToLeft;
    TextRequest request = unboxed;
    request.pixelSize = 40;
    request.boxWidth = 180;
    request.boxHeight = 70;
    request.bestFit = true;
    request.minPixelSize = 6;
    request.horizontal = HorizontalAlignment::Center;
    request.vertical = VerticalAlignment::Middle;
    auto rendered = renderer_.Render(request);
    EXPECT_LT(rendered->pixelSize, 40) << sample.name;
    EXPECT_FALSE(rendered->Overflowed()) << sample.name;
    EXPECT_LE(rendered->textHeight, 70) << sample.name;
    EXPECT_LE(rendered->textWidth, 180) << sample.name;
    EXPECT_GT(rendered->lineCount, 1) << sample.name;

    // The same text at the same size without a box has the same ink: nothing was cut.
    unboxed.pixelSize = rendered->pixelSize;
    unboxed.boxWidth = 180;
    unboxed.wrap = true;
    EXPECT_EQ(InkOf(renderer_.Render(unboxed)->picture).total, InkOf(rendered->picture).total)
        << sample.name;
  }
}

// One face serves every size a label asks for: laid out and drawn after the same face was set to
// other sizes (larger, smaller, for other labels), a label is exactly what a library opening its
// faces afresh makes of it, in every language.
TEST_F(TextRendererTest, AFaceSetToAnotherSizeDrawsAsAFreshlyOpenedOne) {
  FontLibrary shared(test::FixtureRoot());
  TextRenderer reused(shared, /*cacheEntries=*/0);
  int turn = 0;
  for (const Sample& sample : LanguageSamples()) {
    for (int size : {31, 12, 58, 23}) {
      SCOPED_TRACE(std::string(sample.name) + " at " + std::to_string(size));
      TextRequest request = Request(sample.text, sample.field);
      request.rightToLeftVisual = sample.rightToLeft;
      request.pixelSize = size;
      // Every other one fitted into a box, which tries several sizes on the way.
      if (++turn % 2 == 0) {
        request.boxWidth = 260;
        request.boxHeight = 90;
        request.wrap = true;
        request.bestFit = true;
        request.minPixelSize = 6;
      }
      FontLibrary fresh(test::FixtureRoot());
      const auto expected = TextRenderer(fresh, 0).Render(request);
      const auto drawn = reused.Render(request);
      EXPECT_EQ(drawn->pixelSize, expected->pixelSize);
      EXPECT_EQ(drawn->textWidth, expected->textWidth);
      EXPECT_EQ(drawn->textHeight, expected->textHeight);
      EXPECT_EQ(drawn->lineCount, expected->lineCount);
      ASSERT_EQ(drawn->picture.Width(), expected->picture.Width());
      ASSERT_EQ(drawn->picture.Height(), expected->picture.Height());
      EXPECT_TRUE(std::equal(drawn->picture.Data(), drawn->picture.Data() + static_cast<std::size_t>(drawn->picture.Width()) * drawn->picture.Height() * 4,
                             expected->picture.Data()))
          << "pixels differ";
    }
  }
  EXPECT_LE(shared.OpenFontCount(), 13u) << "one font per face";
}

// Labels drawn ahead on a worker, with its own fonts, are what the main thread would have drawn,
// in every language, and a Render takes them instead of drawing. One whose text, or fonts, changed
// before it was shown is not taken; untaken ones are let go.
TEST_F(TextRendererTest, LabelsDrawnAheadAreTakenAsTheyWouldBeDrawn) {
  FontLibrary fonts(test::FixtureRoot());
  TextRenderer renderer(fonts);
  std::vector<TextRequest> requests;
  for (const Sample& sample : LanguageSamples()) {
    TextRequest request = Request(sample.text, sample.field);
    request.rightToLeftVisual = sample.rightToLeft;
    request.pixelSize = 36;
    request.boxWidth = 300;
    request.boxHeight = 100;
    request.wrap = true;
    request.bestFit = true;
    request.cropToInk = true;
    requests.push_back(request);
    renderer.RenderAhead(request);
  }
  // The main thread lays out other labels meanwhile, on its own fonts.
  for (int size = 10; size < 40; size += 3) renderer.Render(Request("Meanwhile " + std::to_string(size)));
  WorkerPool::Shared().WaitIdle();
  FontLibrary fresh(test::FixtureRoot());
  TextRenderer reference(fresh, 0);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(LanguageSamples()[i].name);
    const std::size_t taken = renderer.TakenAhead();
    const auto drawn = renderer.Render(requests[i]);
    EXPECT_EQ(renderer.TakenAhead(), taken + 1);
    const auto expected = reference.Render(requests[i]);
    EXPECT_EQ(drawn->pixelSize, expected->pixelSize);
    EXPECT_EQ(drawn->inkX, expected->inkX);
    EXPECT_EQ(drawn->inkY, expected->inkY);
    ASSERT_EQ(drawn->picture.Width(), expected->picture.Width());
    ASSERT_EQ(drawn->picture.Height(), expected->picture.Height());
    EXPECT_TRUE(std::equal(drawn->picture.Data(),
                           drawn->picture.Data() + static_cast<std::size_t>(drawn->picture.Width()) * drawn->picture.Height() * 4,
                           expected->picture.Data()));
  }

  // The text changed before it was shown: drawn anew, and the one drawn ahead goes.
  renderer.ClearCache();
  TextRequest changed = requests[0];
  renderer.RenderAhead(changed);
  WorkerPool::Shared().WaitIdle();
  changed.text = "Changed before it was shown";
  const std::size_t taken = renderer.TakenAhead();
  renderer.Render(changed);
  renderer.DropUntakenAhead();
  renderer.Render(requests[0]);
  EXPECT_EQ(renderer.TakenAhead(), taken);

  // Other fonts before it was shown: not taken.
  renderer.ClearCache();
  renderer.RenderAhead(requests[1]);
  WorkerPool::Shared().WaitIdle();
  fonts.SetRoot(test::FixtureRoot());
  renderer.Render(requests[1]);
  EXPECT_EQ(renderer.TakenAhead(), taken);
}

// Best fit starts its search where the text's extent points; whatever the text, the box and the
// margin, it lands on the largest size that fits, as trying every size from the top would.
TEST_F(TextRendererTest, BestFitFindsTheLargestSizeThatFits) {
  struct FitCase {
    const char* name;
    std::string text;
    int pixelSize, boxWidth, boxHeight, padding;
    bool wrap;
  };
  const std::vector<FitCase> cases = {
      {"title in a wide box", "Glimmerdown", 113, 810, 180, 0, true},
      {"one digit in a short box", "0", 63, 180, 40, 0, true},
      {"caption kept off its margin", "Margins around every caption", 40, 300, 60, 8, true},
      {"sentence wrapped in a tall box", "Find the five differences between the two pictures", 60, 240, 400, 0, true},
      {"sentence on one line", "Find the five differences between the two pictures", 60, 240, 400, 0, false},
      {"long word split", "Supercalifragilisticexpialidocious", 50, 120, 200, 0, true},
      {"Thai in a narrow box", "ค้นหาความแตกต่างห้าจุดระหว่างภาพสองภาพ", 48, 150, 120, 4, true},
  };
  FontLibrary& fonts = test::FixtureFonts();
  TextLayout layout(fonts);
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextRequest request = Request(c.text, c.name[0] == 'T' ? "notoSerifThai" : "mPlus1p");
    request.pixelSize = c.pixelSize;
    request.boxWidth = c.boxWidth;
    request.boxHeight = c.boxHeight;
    request.padding = c.padding;
    request.wrap = c.wrap;
    request.bestFit = true;
    request.minPixelSize = 4;
    int expected = request.minPixelSize;
    for (int size = c.pixelSize; size >= request.minPixelSize; --size) {
      const TextLayoutResult attempt = layout.LayAtSize(request, size);
      if (!attempt.overflow && !attempt.crowded && !attempt.brokeWords) {
        expected = size;
        break;
      }
    }
    EXPECT_EQ(layout.Lay(request).pixelSize, expected);
  }
}

TEST_F(TextRendererTest, BestFitKeepsTheSizeOfTextThatFitsAndStopsAtTheMinimum) {
  TextRequest request = Request("Play");
  request.pixelSize = 30;
  request.boxWidth = 200;
  request.boxHeight = 60;
  request.bestFit = true;
  EXPECT_EQ(renderer_.Render(request)->pixelSize, 30);
  EXPECT_FALSE(renderer_.Render(request)->Overflowed());

  request.text = std::string(400, 'W');
  request.minPixelSize = 10;
  auto rendered = renderer_.Render(request);
  EXPECT_EQ(rendered->pixelSize, 10);
  EXPECT_TRUE(rendered->Overflowed());
}

TEST_F(TextRendererTest, WrappingKeepsLinesWithinTheBox) {
  TextRequest request = Request("The quick brown fox jumps over the lazy dog near the river bank");
  request.boxWidth = 160;
  request.boxHeight = 400;
  const TextLayoutResult layout = renderer_.Measure(request);
  ASSERT_GE(layout.lines.size(), 3u);
  for (const PlacedLine& line : layout.lines) EXPECT_LE(line.width, 160);
  EXPECT_FALSE(layout.brokeWords);
  auto rendered = renderer_.Render(request);
  EXPECT_FALSE(rendered->Overflowed());
  EXPECT_LE(InkOf(rendered->picture).maxX, 159);

  request.wrap = false;
  EXPECT_EQ(renderer_.Measure(request).lines.size(), 1u);
  EXPECT_TRUE(renderer_.Render(request)->Overflowed());
}

TEST_F(TextRendererTest, WordWiderThanTheBoxIsSplitBetweenClusters) {
  TextRequest request = Request("Incomprehensibilities");
  request.boxWidth = 90;
  const TextLayoutResult layout = renderer_.Measure(request);
  EXPECT_TRUE(layout.brokeWords);
  EXPECT_GE(layout.lines.size(), 2u);
  for (const PlacedLine& line : layout.lines) EXPECT_LE(line.width, 90);
}

TEST_F(TextRendererTest, ThaiAndJapaneseWrapWithoutSpaces) {
  struct Case {
    const char* field;
    const char* text;
    std::u32string neverStartsALine;
  };
  for (const Case& c :
       {Case{"notoSerifThai", "ภาษาไทยเป็นภาษาที่สวยงามมากและอ่านง่าย",
             U"\u0E30\u0E32\u0E33\u0E45\u0E31\u0E34\u0E35\u0E36\u0E37\u0E38\u0E39\u0E47\u0E48\u0E49"
             U"\u0E4A\u0E4B"},
        Case{"mPlus1p", "日本語のテキストは、スペースなしで折り返されます。", U"、。ょっ"}}) {
    TextRequest request = Request(c.text, c.field);
    request.boxWidth = 120;
    const TextLayoutResult layout = renderer_.Measure(request);
    EXPECT_GE(layout.lines.size(), 3u) << c.text;
    EXPECT_FALSE(layout.brokeWords) << c.text;
    for (const PlacedLine& line : layout.lines) {
      EXPECT_LE(line.width, 120) << c.text;
      const std::u32string text = test::U32(LineText(line));
      ASSERT_FALSE(text.empty());
      EXPECT_EQ(c.neverStartsALine.find(text.front()), std::u32string::npos) << LineText(line);
    }
  }
}

// Visual right-to-left text is wrapped from its right end: the first line shows the logical
// start (the first word at its right end), the last line the logical end.
// Urdu in display order is drawn by its Nastaliq face exactly as the face itself draws the text
// in reading order, right to left: joined its own way, not back to front, nothing left to the
// Naskh face behind it.
TEST_F(TextRendererTest, UrduIsDrawnByItsNastaliqFaceAsTheFaceShapesItsReadingOrder) {
  for (const std::string logical : {"دونوں تصویروں میں فرق تلاش کریں", "کہانیاں", "(باہر نکلیں)"}) {
    SCOPED_TRACE(logical);
    TextRequest request = Request(UrduForItsFace(logical), "notoNastaliqUrdu");
    request.rightToLeftVisual = true;
    const TextLayoutResult layout = renderer_.Measure(request);
    ASSERT_EQ(layout.lines.size(), 1u);
    for (const PlacedRun& run : layout.lines[0].runs) EXPECT_EQ(run.face->id, "notoNastaliqUrdu") << run.text;
    auto rendered = renderer_.Render(request);
    EXPECT_FALSE(rendered->HasMissingGlyphs());
    EXPECT_FALSE(rendered->Overflowed());

    FontLibrary& fonts = test::FixtureFonts();
    std::shared_ptr<TTF_Font> font = fonts.Open(*fonts.Face("notoNastaliqUrdu"), layout.pixelSize);
    ASSERT_TRUE(font);
    FontLibrary::PrepareForRun(font.get(), "Arab", true);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> reference(
        TTF_RenderUTF8_Blended(font.get(), logical.c_str(), SDL_Color{255, 255, 255, 255}), SDL_FreeSurface);
    ASSERT_TRUE(reference);
    ASSERT_EQ(reference->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(reference->w, rendered->picture.Width());
    // The face's surface stands with its ascent above the line's baseline.
    const int rowOffset = layout.lines[0].runs[0].ascent - layout.lines[0].Baseline();
    long differing = 0;
    long inked = 0;
    for (int sy = 0; sy < reference->h; ++sy) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(reference->pixels) +
                                                               sy * reference->pitch);
      for (int x = 0; x < std::min(reference->w, rendered->picture.Width()); ++x) {
        const int expected = static_cast<int>(row[x] >> 24);
        const int rowFromTop = sy - rowOffset;
        const bool inside = rowFromTop >= 0 && rowFromTop < rendered->picture.Height();
        const int drawn = inside ? rendered->picture.GetPixel(x, rendered->picture.Height() - 1 - rowFromTop).a : 0;
        if (expected > 0) ++inked;
        if (std::abs(expected - drawn) > 1) ++differing;
      }
    }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(differing, 0);
  }
}

// A one-line Nastaliq caption is sized by its ink, not by the face's ascent for its tallest
// stacks: it fills its box about as far as the box lets it.
TEST_F(TextRendererTest, AOneLineNastaliqCaptionFillsTheHeightOfItsBox) {
  for (const char* caption : {"دکان", "معلومات"}) {
    SCOPED_TRACE(caption);
    TextRequest request = Request(UrduForItsFace(caption), "notoNastaliqUrdu");
    request.rightToLeftVisual = true;
    request.pixelSize = 60;
    request.boxWidth = 260;
    request.boxHeight = 68;
    request.padding = 5;
    request.bestFit = true;
    request.horizontal = HorizontalAlignment::Center;
    request.vertical = VerticalAlignment::Middle;
    auto rendered = renderer_.Render(request);
    EXPECT_FALSE(rendered->Overflowed());
    EXPECT_FALSE(rendered->Crowded());
    const Ink ink = InkOf(rendered->picture);
    ASSERT_TRUE(ink.Any());
    EXPECT_GE(ink.maxY - ink.minY + 1, 68 * 0.65) << "drawn at " << rendered->pixelSize << " px";
    // Centred in the box: as much room above the ink as below it.
    EXPECT_NEAR(ink.minY, 68 - 1 - ink.maxY, 3);
  }
}

TEST_F(TextRendererTest, RightToLeftVisualTextFillsLinesFromTheRight) {
  const std::string first = RightToLeftShaper::Shape("مرحبا");
  const std::string last = RightToLeftShaper::Shape("الجميلة");
  TextRequest request =
      Request(RightToLeftShaper::Shape("مرحبا بكم في لعبة الاختلافات الجميلة"), "notoNastaliqUrdu");
  request.boxWidth = 130;
  request.rightToLeftVisual = true;
  request.horizontal = HorizontalAlignment::Right;
  TextLayoutResult layout = renderer_.Measure(request);
  ASSERT_GE(layout.lines.size(), 2u);
  const std::string top = LineText(layout.lines.front());
  const std::string bottom = LineText(layout.lines.back());
  EXPECT_EQ(top.substr(top.size() - first.size()), first);
  EXPECT_EQ(bottom.substr(0, last.size()), last);
  for (const PlacedLine& line : layout.lines) EXPECT_LE(line.width, 130);

  // Read as left-to-right text the same string would start with the logical end.
  request.rightToLeftVisual = false;
  layout = renderer_.Measure(request);
  EXPECT_EQ(LineText(layout.lines.front()).substr(0, last.size()), last);
}

TEST_F(TextRendererTest, AlignmentPlacesTheInk) {
  TextRequest request = Request("Hi");
  request.boxWidth = 300;
  request.boxHeight = 200;

  request.horizontal = HorizontalAlignment::Left;
  request.vertical = VerticalAlignment::Top;
  Ink ink = InkOf(renderer_.Render(request)->picture);
  EXPECT_LT(ink.minX, 10);
  EXPECT_GT(ink.minY, 150);  // the top of the box is the picture's last rows

  request.horizontal = HorizontalAlignment::Right;
  request.vertical = VerticalAlignment::Bottom;
  ink = InkOf(renderer_.Render(request)->picture);
  EXPECT_GE(ink.maxX, 288);
  EXPECT_GT(ink.minX, 250);
  EXPECT_LT(ink.maxY, 40);

  request.horizontal = HorizontalAlignment::Center;
  request.vertical = VerticalAlignment::Middle;
  ink = InkOf(renderer_.Render(request)->picture);
  EXPECT_NEAR(ink.CenterX(), 150, 6);
  EXPECT_NEAR(ink.CenterY(), 100, 12);
}

TEST_F(TextRendererTest, LineBreaksAndLineSpacing) {
  TextRequest request = Request("one\ntwo\r\nthree\rfour\n\nsix");
  TextLayoutResult layout = renderer_.Measure(request);
  ASSERT_EQ(layout.lines.size(), 6u);
  EXPECT_EQ(LineText(layout.lines[2]), "three");
  EXPECT_TRUE(layout.lines[4].runs.empty());
  EXPECT_GT(layout.lines[5].top, layout.lines[3].top);
  const int single = layout.textHeight;

  request.lineSpacing = 2.0f;
  layout = renderer_.Measure(request);
  const int lineHeight = layout.lines[0].ascent + layout.lines[0].descent;
  EXPECT_NEAR(layout.textHeight - single, 5 * lineHeight, 5);
}

// A padded box keeps its margin clear: text is wrapped, aligned and best fitted inside it, and a
// text that cannot shrink into it is reported as crowded.
TEST_F(TextRendererTest, PaddingKeepsAClearMarginInsideTheBox) {
  TextRequest request = Request("Margins around every caption");
  request.pixelSize = 40;
  request.boxWidth = 300;
  request.boxHeight = 60;
  request.padding = 8;
  request.bestFit = true;
  for (HorizontalAlignment horizontal :
       {HorizontalAlignment::Left, HorizontalAlignment::Center, HorizontalAlignment::Right}) {
    request.horizontal = horizontal;
    auto rendered = renderer_.Render(request);
    const Ink ink = InkOf(rendered->picture);
    ASSERT_TRUE(ink.Any());
    EXPECT_FALSE(rendered->Crowded());
    EXPECT_LT(rendered->pixelSize, 40) << "shrunk to leave the margin";
    EXPECT_GE(ink.minX, 8);
    EXPECT_LE(ink.maxX, 300 - 8 - 1);
    EXPECT_GE(ink.minY, 8);
    EXPECT_LE(ink.maxY, 60 - 8 - 1);
  }
  // Without best fit the same text crowds the margin (and is drawn cut).
  request.bestFit = false;
  EXPECT_TRUE(renderer_.Render(request)->Crowded());
  // No padding: the same box fits a larger size.
  request.bestFit = true;
  const int padded = renderer_.Render(request)->pixelSize;
  request.padding = 0;
  EXPECT_GT(renderer_.Render(request)->pixelSize, padded);
}

TEST_F(TextRendererTest, DrawsInTheRequestedColour) {
  TextRequest request = Request("Colour");
  request.color = Color32{200, 30, 10, 128};
  const Picture& picture = renderer_.Render(request)->picture;
  const Ink ink = InkOf(picture);
  ASSERT_TRUE(ink.Any());
  EXPECT_LE(ink.maxAlpha, 128);
  EXPECT_GE(ink.maxAlpha, 120);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const Color32 pixel = picture.GetPixel(x, y);
      if (pixel.a == 0) continue;
      ASSERT_EQ(pixel.r, 200);
      ASSERT_EQ(pixel.g, 30);
      ASSERT_EQ(pixel.b, 10);
    }
  }
}

TEST_F(TextRendererTest, MissingGlyphsAndBadInputAreReportedNotFatal) {
  EXPECT_FALSE(renderer_.Render(Request("Hello"))->HasMissingGlyphs());
  EXPECT_TRUE(renderer_.Render(Request("Hello \U00013000"))->HasMissingGlyphs());

  auto invalid =
      renderer_.Render(Request("ab\xFF\xC0"
                               "cd\t\x01"));
  EXPECT_FALSE(invalid->HasMissingGlyphs());
  EXPECT_TRUE(InkOf(invalid->picture).Any());

  TextRequest empty = Request("");
  empty.boxWidth = 50;
  empty.boxHeight = 20;
  auto blank = renderer_.Render(empty);
  EXPECT_EQ(blank->picture.Width(), 50);
  EXPECT_FALSE(InkOf(blank->picture).Any());
  EXPECT_FALSE(blank->Overflowed());

  TextRequest absurd = Request("Huge");
  absurd.pixelSize = 1000000;
  absurd.boxWidth = 1000000;
  absurd.boxHeight = 1000000;
  absurd.lineSpacing = std::numeric_limits<float>::quiet_NaN();
  auto clamped = renderer_.Render(absurd);
  EXPECT_LE(clamped->picture.Width(), 4096);
  EXPECT_LE(clamped->picture.Height(), 4096);
  EXPECT_TRUE(InkOf(clamped->picture).Any());
}

}  // namespace
}  // namespace glimmer
