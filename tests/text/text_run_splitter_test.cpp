#include "platform/text/text_run_splitter.h"

#include <gtest/gtest.h>

#include "platform/text/right_to_left_shaper.h"
#include "text_test_support.h"

namespace glimmer {
namespace {

struct ExpectedRun {
  std::string text;
  std::string face;
  std::string script;
  bool operator==(const ExpectedRun&) const = default;
};

void PrintTo(const ExpectedRun& run, std::ostream* out) {
  *out << "{\"" << run.text << "\", " << run.face << ", " << run.script << "}";
}

std::vector<ExpectedRun> SplitInto(std::string_view field, const std::string& text) {
  FontLibrary& library = test::FixtureFonts();
  const std::u32string paragraph = test::U32(text);
  std::vector<ExpectedRun> runs;
  for (const TextRun& run : TextRunSplitter(library).Split(paragraph, library.Chain(field))) {
    runs.push_back(
        {Utf8::Encode(paragraph.substr(run.begin, run.Length())), run.face->id, run.script});
  }
  return runs;
}

TEST(TextRunSplitterTest, SplitsByScriptAndCoverage) {
  const std::string arabic = RightToLeftShaper::Shape("سلام");
  EXPECT_EQ(SplitInto("mPlus1p", "Hello 世界 Привет שלום " + arabic + " 한국어"),
            (std::vector<ExpectedRun>{{"Hello ", "mplus1", "Latn"},
                                      {"世界 ", "mplus1", "Hani"},
                                      {"Привет ", "notoSans", "Cyrl"},
                                      {"שלום ", "notoSansHebrew", "Hebr"},
                                      {arabic + " ", "notoNaskhArabic", "Arab"},
                                      {"한국어", "notoSansCjkJp", "Hang"}}));
}

TEST(TextRunSplitterTest, MarksJoinersAndPunctuationStayWithTheirText) {
  EXPECT_EQ(SplitInto("notoSerifBengali", "(ক্ষমা), 12!"),
            (std::vector<ExpectedRun>{{"(ক্ষমা), 12!", "notoSerifBengali", "Beng"}}));
  // A script-less text takes the script the face is made for.
  EXPECT_EQ(SplitInto("hind", "123"),
            (std::vector<ExpectedRun>{{"123", "notoSansDevanagari", "Deva"}}));
}

// Noto Nastaliq Urdu lacks most of the presentation forms the shaper produces: the whole
// Arabic text, digits and spaces included, falls to the next face that has them all, rather
// than mixing two faces inside a word.
TEST(TextRunSplitterTest, PresentationFormsFallBackFromNastaliqAsAWhole) {
  FontLibrary& library = test::FixtureFonts();
  const std::string phrase = RightToLeftShaper::Shape("کیا آپ اردو زبان ۱۲۳ پڑھ سکتے ہیں؟");
  int uncovered = 0;
  for (char32_t cp : test::U32(phrase)) {
    if (cp != U' ' && !library.Covers(*library.Face("notoNastaliqUrdu"), cp)) ++uncovered;
  }
  ASSERT_GT(uncovered, 0) << "the fallback is not exercised";
  EXPECT_EQ(SplitInto("notoNastaliqUrdu", phrase),
            (std::vector<ExpectedRun>{{phrase, "notoNaskhArabic", "Arab"}}));
}

TEST(TextRunSplitterTest, CharactersNoFaceHasGoToTheLastFaceFlagged) {
  // No face of the Bengali field has Thai.
  FontLibrary& library = test::FixtureFonts();
  const std::u32string text = test::U32("ক্ষমা ภาษา");
  const auto runs = TextRunSplitter(library).Split(text, library.Chain("notoSerifBengali"));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].face->id, "notoSerifBengali");
  EXPECT_FALSE(runs[0].missingGlyphs);
  EXPECT_EQ(runs[1].face->id, "dejavuSans");
  EXPECT_EQ(runs[1].script, "Thai");
  EXPECT_TRUE(runs[1].missingGlyphs);
}

// M+ has the kana punctuation but no dingbats, DejaVu the other way round: no face has the
// whole Latin stretch, so each word gets the first face that has it, and a word with both is
// cut between them.
TEST(TextRunSplitterTest, WordsNoSingleFaceCoversAreCutWhereTheFaceMustChange) {
  test::TemporaryFontRoot root;
  root.WriteTable(R"({"faces": {
      "mplus1": {"file": "/usr/share/fonts/opentype/mplus/Mplus1-Regular.otf"},
      "dejavuSans": {"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}},
    "fields": {"mPlus1p": ["mplus1", "dejavuSans"]}})");
  FontLibrary library(root.Path());
  const std::u32string text = test::U32("abc ★ 。 ★。");
  std::vector<ExpectedRun> runs;
  for (const TextRun& run : TextRunSplitter(library).Split(text, library.Chain("mPlus1p"))) {
    runs.push_back({Utf8::Encode(text.substr(run.begin, run.Length())), run.face->id, run.script});
  }
  EXPECT_EQ(runs, (std::vector<ExpectedRun>{{"abc ", "mplus1", "Latn"},
                                            {"★ ", "dejavuSans", "Latn"},
                                            {"。 ", "mplus1", "Latn"},
                                            {"★", "dejavuSans", "Latn"},
                                            {"。", "mplus1", "Latn"}}));
}

TEST(TextRunSplitterTest, EmptyTextOrChainGivesNoRuns) {
  FontLibrary& library = test::FixtureFonts();
  EXPECT_TRUE(TextRunSplitter(library).Split(U"", library.Chain("mPlus1p")).empty());
  EXPECT_TRUE(TextRunSplitter(library).Split(U"abc", {}).empty());
}

}  // namespace
}  // namespace glimmer
