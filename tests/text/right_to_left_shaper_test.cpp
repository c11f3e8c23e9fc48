/*
 * Checks the conversion of right-to-left text from reading order into the order in which it is
 * displayed from left to right. Shape takes and returns UTF-8, so results are decoded and compared
 * as code points. The tests cover joined presentation forms, letters left as written, the choice
 * of digits, and ReadingOrder, which turns a displayed stretch back. Fixed tables give the
 * expected output for known strings, and FriBidi's own one-call conversion serves as a second
 * reference for whole phrases.
 */
#include "platform/text/right_to_left_shaper.h"

#include <fribidi/fribidi.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/text/utf8.h"

namespace glimmer {
namespace {

struct ShapeCase {
  const char* name;
  std::string input;
  std::u32string expected;  // visual order, left to right
};

// Makes a failing case print its name instead of the bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class RightToLeftShaperTableTest : public ::testing::TestWithParam<ShapeCase> {};

// Shape is called without options here, so the table also fixes its defaults: joined presentation
// forms and digits from U+06F0 on.
TEST_P(RightToLeftShaperTableTest, GivesPresentationFormsInVisualOrder) {
  EXPECT_EQ(Utf8::Decode(RightToLeftShaper::Shape(GetParam().input)), GetParam().expected);
}

// The first code point expected is the leftmost one shown. With "2024" after a word, the digits
// come first and keep their order, then the space, then the word from its last letter back to its
// first. An opening bracket at the start of the text ends up at the right end as a closing one.
// The case names become test names, so they must be unique and consist of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    KnownStrings, RightToLeftShaperTableTest,
    ::testing::Values(
        // Seen initial, lam-alef ligature final, meem isolated; read from the right.
        ShapeCase{"SalamWithLamAlefLigature", "سلام", {0xFEE1, 0xFEFC, 0xFEB3}},
        ShapeCase{"VowelMarksLeftOut",
                  "\u0633\u064E\u0644\u064E\u0627\u0645\u064C",
                  {0xFEE1, 0xFEFC, 0xFEB3}},
        ShapeCase{"ShaddaSukunAndSuperscriptAlefLeftOut",
                  "\u0628\u0651\u064A\u0652\u062A\u0670",
                  {0xFE96, 0xFEF4, 0xFE91}},
        ShapeCase{"InitialMedialFinal", "محمد", {0xFEAA, 0xFEE4, 0xFEA4, 0xFEE3}},
        // Alef, reh and dal never join the letter after them.
        ShapeCase{"RightJoiningLettersStayIsolated", "اردو", {0xFEED, 0xFEA9, 0xFEAD, 0xFE8D}},
        ShapeCase{"PersianLetters", "پنج", {0xFE9E, 0xFEE8, 0xFB58}},
        ShapeCase{"UrduLetters", "ہے", {0xFBAF, 0xFBA8}},
        ShapeCase{"ArabicIndicDigitsBecomeEastern",
                  "عدد ٣٤",
                  {0x06F3, 0x06F4, U' ', 0xFEA9, 0xFEAA, 0xFECB}},
        ShapeCase{"AsciiDigitsBecomeEasternAndKeepTheirOrder",
                  "سلام 2024",
                  {0x06F2, 0x06F0, 0x06F2, 0x06F4, U' ', 0xFEE1, 0xFEFC, 0xFEB3}},
        ShapeCase{"HebrewReorderedWithDigits",
                  "שלום 123",
                  {0x06F1, 0x06F2, 0x06F3, U' ', 0x05DD, 0x05D5, 0x05DC, 0x05E9}},
        ShapeCase{"HebrewPointsStayAfterTheirLetter",
                  "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD",
                  {0x05DD, 0x05D5, 0x05B9, 0x05DC, 0x05E9, 0x05B8, 0x05C1}},
        ShapeCase{"BracketsMirrored", "(سلام)", {U'(', 0xFEE1, 0xFEFC, 0xFEB3, U')'}},
        ShapeCase{"EachLineOnItsOwnBreaksKept",
                  "سلام\r\nبيت\nمحمد\rسلام",
                  {0xFEE1, 0xFEFC, 0xFEB3, U'\r', U'\n', 0xFE96, 0xFEF4, 0xFE91, U'\n', 0xFEAA,
                   0xFEE4, 0xFEA4, 0xFEE3, U'\r', 0xFEE1, 0xFEFC, 0xFEB3}},
        ShapeCase{"EmptyLinesKept", "\n\n", {U'\n', U'\n'}}, ShapeCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each kind of decimal digit becomes the kind asked for, in reading order of the number.
TEST(RightToLeftShaperTest, DigitsAreWrittenInTheKindAskedFor) {
  using Digits = RightToLeftShaper::Digits;
  struct Case {
    const char* name;
    std::string input;
    Digits digits;
    std::u32string expected;
  };
  // The digits of the input may be of another kind than those asked for; only the requested kind
  // counts. In the third case "34" becomes U+0663 U+0664, still 3 before 4, although the letters
  // around it are reversed.
  const Case cases[] = {
      {"Hebrew keeps Western digits", "שלום 123", Digits::Western, {U'1', U'2', U'3', U' ', 0x05DD, 0x05D5, 0x05DC, 0x05E9}},
      {"Arabic-Indic to Western", "ש ١٢", Digits::Western, {U'1', U'2', U' ', 0x05E9}},
      {"Western to Arabic-Indic", "عدد 34", Digits::ArabicIndic, {0x0663, 0x0664, U' ', 0xFEA9, 0xFEAA, 0xFECB}},
      {"Extended to Arabic-Indic", "عدد ۳۴", Digits::ArabicIndic, {0x0663, 0x0664, U' ', 0xFEA9, 0xFEAA, 0xFECB}},
      {"Western to Extended", "عدد 34", Digits::ExtendedArabicIndic, {0x06F3, 0x06F4, U' ', 0xFEA9, 0xFEAA, 0xFECB}},
  };
  for (const Case& c : cases) {
    // All cases share one test body, so the trace is what names the failing one.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8::Decode(RightToLeftShaper::Shape(c.input, c.digits)), c.expected);
  }
}

// Letters left for the face to join: the same display order, the letters as written.
TEST(RightToLeftShaperTest, LettersAsWrittenKeepTheDisplayOrderUnjoined) {
  using Digits = RightToLeftShaper::Digits;
  struct Case {
    const char* name;
    std::string input;
    std::u32string expected;
  };
  // The expected letters are the ordinary code points, not presentation forms. The first word
  // therefore gives four of them, where the joined form gives three because lam and alef merge.
  // The zero-width non-joiner has to survive, since a face that joins the letters later needs it
  // to keep its two neighbours apart.
  const Case cases[] = {
      {"Salam without a lam-alef ligature", "سلام", {0x0645, 0x0627, 0x0644, 0x0633}},
      {"Urdu letters", "کہانی ہے", {0x06D2, 0x06C1, U' ', 0x06CC, 0x0646, 0x0627, 0x06C1, 0x06A9}},
      {"Vowel marks left out", "\u0633\u064E\u0644\u064E\u0627\u0645\u064C", {0x0645, 0x0627, 0x0644, 0x0633}},
      {"Digits keep their order", "عدد 34", {0x06F3, 0x06F4, U' ', 0x062F, 0x062F, 0x0639}},
      {"Brackets mirrored", "(سلام)", {U'(', 0x0645, 0x0627, 0x0644, 0x0633, U')'}},
      {"Zero-width non-joiner kept between its letters", "می\u200Cخواهم",
       {0x0645, 0x0647, 0x0627, 0x0648, 0x062E, 0x200C, 0x06CC, 0x0645}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u32string shaped = Utf8::Decode(
        RightToLeftShaper::Shape(c.input, Digits::ExtendedArabicIndic, RightToLeftShaper::Letters::AsWritten));
    EXPECT_EQ(shaped, c.expected);
    // Tells the two outputs of Shape apart: letters as written still need joining by the face.
    EXPECT_TRUE(RightToLeftShaper::HasLettersToJoin(shaped));
  }
  EXPECT_FALSE(RightToLeftShaper::HasLettersToJoin(Utf8::Decode(RightToLeftShaper::Shape("سلام ۱۲"))))
      << "presentation forms and digits are joined already";
  // Hebrew letters don't join, so they don't count even though they run from right to left.
  EXPECT_FALSE(RightToLeftShaper::HasLettersToJoin(U"שלום 12"));
}

// A shaped right-to-left stretch turned back for a shaper that lays it out right to left: the
// reading order again, each mark after its letter, brackets as written.
TEST(RightToLeftShaperTest, ReadingOrderUndoesTheDisplayOrderOfARightToLeftStretch) {
  // The phrases run from right to left throughout, without digits or Latin words, as those keep
  // their own direction and a plain turning back would reverse them.
  const std::vector<std::string> phrases = {
      "زبان اردو بہت خوبصورت ہے", "کیا آپ ڈاؤن لوڈ کرنا چاہتے ہیں؟", "بازی را دوباره شروع کنید",
      "(نعم) أو [لا]",            "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD",  // Hebrew with its points
  };
  for (const std::string& phrase : phrases) {
    // AsWritten is needed for the round trip: presentation forms differ from the typed letters, so
    // the result could not equal the phrase.
    const std::u32string shown =
        RightToLeftShaper::ShapeLine(Utf8::Decode(phrase), RightToLeftShaper::Digits::ExtendedArabicIndic,
                                     RightToLeftShaper::Letters::AsWritten);
    EXPECT_EQ(RightToLeftShaper::ReadingOrder(shown), Utf8::Decode(phrase)) << phrase;
  }
  // Traced by hand: the units are a with its accent, b, the bracket and c. Reversed, they give c,
  // the bracket mirrored to a closing one, b, and a with the accent still behind it.
  EXPECT_EQ(RightToLeftShaper::ReadingOrder(U"a\u0301b(c"), U"c)ba\u0301");
  EXPECT_EQ(RightToLeftShaper::ReadingOrder(U""), U"");
}

TEST(RightToLeftShaperTest, LatinInsideArabicStaysReadableLeftToRight) {
  const std::u32string shaped = Utf8::Decode(RightToLeftShaper::Shape("مرحبا Hello World بك"));
  // The Arabic start is at the right end, the Latin words in the middle read left to right.
  const std::size_t latin = shaped.find(U"Hello World");
  // Stops here when the words are not found, as the position is used in the comparisons below.
  ASSERT_NE(latin, std::u32string::npos);
  // The first word shaped alone gives the expected right end. This works because a space follows
  // it in the phrase, so its letters join in the same way there.
  const std::u32string salutation = Utf8::Decode(RightToLeftShaper::Shape("مرحبا"));
  EXPECT_EQ(shaped.substr(shaped.size() - salutation.size()), salutation);
  EXPECT_LT(latin, shaped.size() - salutation.size());
  // Together with the check above, this puts the Latin words strictly between the two Arabic
  // parts.
  EXPECT_GT(latin, 0u);
}

TEST(RightToLeftShaperTest, InvalidUtf8BecomesReplacementCharacters) {
  const std::u32string shaped =
      Utf8::Decode(RightToLeftShaper::Shape("\xD8"
                                            "سلام\xFF"));
  // One for each bad byte: 0xD8 starts a two-byte sequence but is followed by another lead byte,
  // and 0xFF never occurs in UTF-8.
  EXPECT_EQ(std::count(shaped.begin(), shaped.end(), Utf8::kReplacement), 2);
  // The word between the bad bytes is still joined in full, ligature included.
  EXPECT_NE(shaped.find(std::u32string{0xFEE1, 0xFEFC, 0xFEB3}), std::u32string::npos);
}

// FriBidi's own one-call reference (log2vis, right-to-left base) on phrases without vowel
// marks and digits, where our steps must agree with it; its lam-alef fill characters are
// invisible, and we leave them out.
TEST(RightToLeftShaperTest, AgreesWithFriBidiReferenceOrdering) {
  const std::vector<std::string> phrases = {
      "سلام",
      "مرحبا بالعالم",
      "اللغة العربية جميلة",
      "هل تريد تنزيل هذه الحزمة؟",
      "(نعم) أو [لا]",
      "اضغط على OK للمتابعة",
      "كلمة \"مقتبسة\" هنا",
      "زبان اردو بہت خوبصورت ہے",
      "کیا آپ ڈاؤن لوڈ کرنا چاہتے ہیں؟",
      "بازی را دوباره شروع کنید",
      "שלום עולם",
      "האם ברצונך להוריד את החבילה?",
      "Glimmer - لعبة",
      "a-b سلام c.d",
  };
  for (const std::string& phrase : phrases) {
    std::vector<FriBidiChar> logical;
    for (char32_t cp : Utf8::Decode(phrase)) logical.push_back(cp);
    // log2vis writes as many characters as it reads, so the output needs exactly the input's
    // length.
    std::vector<FriBidiChar> visual(logical.size());
    // Passed by pointer and written back by the call with the direction it resolved, so it is set
    // again for each phrase.
    FriBidiParType base = FRIBIDI_PAR_RTL;
    // Zero means failure, in which case the output would be no reference at all. The null
    // arguments are the position maps and embedding levels, which are not needed here.
    ASSERT_NE(fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &base,
                              visual.data(), nullptr, nullptr, nullptr),
              0);
    std::u32string expected;
    for (FriBidiChar cp : visual) {
      // Because the length stays the same, a lam-alef pair becomes one ligature and one fill
      // character. Shape returns the ligature alone, so the fill has to go before comparing.
      if (cp != FRIBIDI_CHAR_FILL) expected.push_back(cp);
    }
    EXPECT_EQ(Utf8::Decode(RightToLeftShaper::Shape(phrase)), expected) << phrase;
  }
}

}  // namespace
}  // namespace glimmer
