#include "platform/text/line_breaker.h"

#include <gtest/gtest.h>

#include "text_test_support.h"

namespace glimmer {

// For readable failures; found by argument-dependent lookup.
void PrintTo(const BreakOpportunity& b, std::ostream* out) {
  *out << "[" << b.begin << "," << b.end << ")";
}

namespace {

struct BreakCase {
  const char* name;
  std::string text;
  std::vector<BreakOpportunity> expected;
};

void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.name; }

class LineBreakerTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakerTest, FindsTheBreakOpportunities) {
  EXPECT_EQ(LineBreaker::Opportunities(test::U32(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakerTest,
    ::testing::Values(
        // The spaces between words vanish at a break; the paragraph's own edges never break.
        BreakCase{"SpacesBetweenWords", "ab  cd e", {{2, 4}, {6, 7}}},
        BreakCase{"LeadingAndTrailingSpaces", "  ab ", {}},
        BreakCase{"NoBreakSpaceHolds", "10\u00A0km", {}},
        BreakCase{"ZeroWidthSpace", "ab\u200Bcd", {{2, 3}}},
        BreakCase{"AfterHyphenInsideAWord", "well-known -5", {{5, 5}, {10, 11}}},
        BreakCase{"BetweenIdeographs", "日本語", {{1, 1}, {2, 2}}},
        // Not before a full stop, comma or small kana, not after an opening bracket.
        BreakCase{"KinsokuRules", "本。「語」ちょっと", {{2, 2}, {5, 5}, {8, 8}}},
        BreakCase{"LatinNextToIdeographs", "OK日本", {{2, 2}, {3, 3}}},
        // Thai words, from the dictionary: ภาษา|ไทย, ดาว|และ|รางวัล (never inside รางวัล).
        BreakCase{"ThaiWords", "ภาษาไทย", {{4, 4}}},
        BreakCase{"ThaiWordsInAList", "ดาวและรางวัล", {{3, 3}, {6, 6}}},
        // A Thai word next to Latin text and a space.
        BreakCase{"ThaiBesideLatin", "เล่นเกม OK", {{4, 4}, {7, 8}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineBreakerClusterTest, ClusterBoundariesKeepMarksAndConjunctsWhole) {
  // ক্ষমা: ক + virama + ষ is one conjunct, মা one consonant with its vowel sign.
  EXPECT_EQ(LineBreaker::ClusterBoundaries(test::U32("ক্ষমা"), 0, 5), (std::vector<std::size_t>{3}));
  EXPECT_EQ(LineBreaker::ClusterBoundaries(test::U32("abc"), 0, 3),
            (std::vector<std::size_t>{1, 2}));
}

}  // namespace
}  // namespace glimmer
