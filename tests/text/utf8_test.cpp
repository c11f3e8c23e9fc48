/*
 * Checks the UTF-8 decoder against a table of valid and malformed byte strings, and the encoder by
 * a round trip. Each table row becomes its own test, named after the row, that compares the
 * decoded text with the expected code points.
 */
#include "platform/text/utf8.h"

#include <gtest/gtest.h>

namespace glimmer {
namespace {

struct DecodeCase {
  const char* name;
  std::string input;
  std::u32string expected;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesOrReplacesEachMaximalInvalidSubpart) {
  EXPECT_EQ(Utf8::Decode(GetParam().input), GetParam().expected);
}

constexpr char32_t R = Utf8::kReplacement;

// The number of replacements depends on where a sequence breaks. E2 82 at the end is a good start
// cut short and gives one; ED A0 80 gives three, because A0 cannot follow ED and each byte then
// fails alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTest,
    ::testing::Values(DecodeCase{"Ascii", "abc", U"abc"},
                      DecodeCase{"AllLengths", "a\xC3\xA9\xE0\xA4\xB9\xF0\x9F\x98\x80",
                                 U"a\u00E9\u0939\U0001F600"},
                      DecodeCase{"StrayContinuation",
                                 "a\x80"
                                 "b",
                                 {U'a', R, U'b'}},
                      DecodeCase{"OverlongTwoByte", "\xC0\xAF", {R, R}},
                      DecodeCase{"OverlongThreeByte", "\xE0\x80\x80", {R, R, R}},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", {R, R, R}},
                      DecodeCase{"PastMaximum", "\xF4\x90\x80\x80", {R, R, R, R}},
                      DecodeCase{"TruncatedAtEnd", "x\xE2\x82", {U'x', R}},
                      DecodeCase{"TruncatedBeforeAscii",
                                 "\xF0\x9F\x98"
                                 "z",
                                 {R, U'z'}},
                      DecodeCase{"InvalidLeadBytes", "\xFE\xFF", {R, R}},
                      DecodeCase{"Empty", "", U""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Test, EncodeRoundTripsAndReplacesUnencodableValues) {
  const std::u32string text = U"Gl\u00EFmmer \u05E9\u05DC\u05D5\u05DD \U0001F600";
  EXPECT_EQ(Utf8::Decode(Utf8::Encode(text)), text);
  // A lone surrogate and the first value past U+10FFFF have no UTF-8 form, so each becomes EF BF
  // BD, the bytes of U+FFFD.
  EXPECT_EQ(Utf8::Encode(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace glimmer
