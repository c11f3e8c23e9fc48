/*
 * Checks how the text describing the levels becomes numbers: splitting it into lines, parsing and
 * bounding a line's fields, turning top-down rows into bottom-up ones, and picking out one level's
 * five lines. The parsing tests need no game, while the SetVersion tests start one, because lines
 * and found masks end up in GameManager's fields. There, coordinates must be set before
 * LoadLevesData, and that must run before SetVersion looks for a level.
 */
#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "game/level_description.h"
#include "game_fixture.h"

namespace glimmer {
namespace {

TEST(LevelDescriptionTest, SplitsAtCarriageReturnsOnlyAndKeepsEmptyPieces) {
  EXPECT_EQ(LevelDescription::SplitLines("a\rb\r"), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(LevelDescription::SplitLines("a\r\rb"), (std::vector<std::string>{"a", "", "b"}));
  // A line feed stays at the start of the next line.
  EXPECT_EQ(LevelDescription::SplitLines("a\r\nb\r"), (std::vector<std::string>{"a", "\nb", ""}));
  // Splitting gives one piece more than there are carriage returns, so even an empty text yields
  // one empty piece, not an empty list.
  EXPECT_EQ(LevelDescription::SplitLines(""), (std::vector<std::string>{""}));
}

TEST(LevelDescriptionTest, ParsesIntegersTheWayTheFormatAllows) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // Spaces around the number, a sign and leading zeros are accepted. A space inside, a sign alone,
  // trailing letters or a value outside 32 bits gives nullopt instead of a partial number.
  const Case cases[] = {
      {"40", 40},          {" 40 ", 40},  {"+7", 7},       {"-3", -3},
      {"07", 7},           {"", std::nullopt}, {"4 0", std::nullopt}, {"x", std::nullopt},
      {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt},
      {"+", std::nullopt}, {"12a", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LevelDescription::ParseInt(c.text), c.value);
  }
}

TEST(LevelDescriptionTest, ABrokenLineIsReportedNotGuessed) {
  std::string error;
  EXPECT_FALSE(LevelDescription::ParseLine("7;0;40;sixty;30;20", &error));
  // Fields are numbered from 1 in the message, so the bad word is field 4.
  EXPECT_NE(error.find("field 4"), std::string::npos) << error;
  EXPECT_FALSE(LevelDescription::ParseLine("7;0;40;60;30", &error));
  // Six fields are needed. The second one is not checked, and what follows the sixth is ignored.
  const auto line = LevelDescription::ParseLine("7;anything;40;60;30;20;extra");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->level, "7");
  EXPECT_EQ(line->x, 40);
  EXPECT_EQ(line->y, 60);
  EXPECT_EQ(line->w, 30);
  EXPECT_EQ(line->h, 20);
}

// The rectangle must lie in the original picture (its patch 350 rows lower): values near the
// integer limits used to overflow in the set-up's row arithmetic.
TEST(LevelDescriptionTest, RectanglesOutsideTheOriginalPictureAreRefused) {
  struct Case {
    const char* line;
    bool accepted;
  };
  // Columns run from 0 to 479 and rows from 25 to 374, so x + w may reach 480 and y + h 375. 451 +
  // 30 = 481 and 356 + 20 = 376 are each one too far.
  for (const Case& c : {Case{"1;0;0;25;480;350", true}, Case{"1;0;479;374;1;1", true},
                        Case{"1;0;-1;60;30;20", false}, Case{"1;0;451;60;30;20", false},
                        Case{"1;0;40;24;30;20", false}, Case{"1;0;40;356;30;20", false},
                        Case{"1;0;40;60;0;20", false}, Case{"1;0;40;60;30;0", false},
                        Case{"1;0;2147483647;60;30;20", false}, Case{"1;0;40;60;2147483647;20", false},
                        Case{"1;0;40;-2147483648;30;20", false}, Case{"1;0;40;60;30;2147483647", false},
                        Case{"1;0;2147483600;60;2147483600;20", false}}) {
    std::string error;
    // The last case needs care: in 32 bits 2147483600 + 2147483600 wraps to -96, which would pass
    // a plain check against 480.
    EXPECT_EQ(LevelDescription::ParseLine(c.line, &error).has_value(), c.accepted) << c.line;
    if (!c.accepted) {
      EXPECT_NE(error.find("outside the original picture"), std::string::npos) << error;
    }
  }
}

TEST(LevelDescriptionTest, RowsCountedFromTheTopBecomeBottomUpRows) {
  EXPECT_EQ(BottomUpRow(800, 0, 375), 425);
  // The result is the height minus the top row minus the block's height: 800 - 180 - 375 = 245,
  // the block's lowest row counted from the bottom.
  EXPECT_EQ(BottomUpRow(800, 180, 375), 245);
  EXPECT_EQ(BottomUpRow(350, 0, 350), 0);
}

class SetVersionTest : public GameFixture {};

TEST_F(SetVersionTest, CollectsTheFiveLinesOfALevelInTextOrder) {
  StartGame();
  // Level 7's lines are spread among lines of levels 17 and 70, which must not match.
  GameManager::coordinates =
      "7;0;40;60;30;20\r17;0;1;30;2;2\r7;0;200;150;50;40\r70;0;1;30;2;2\r7;0;10;300;25;25\r"
      "7;0;400;30;60;35\r07;0;5;30;5;5\r7;0;300;320;40;30\r";
  game().LoadLevesData();
  // Key 6 belongs to level 7. Mask 5 has two bits set, so stepFinished is 2, while
  // currentLevelSolvedCount holds the mask itself, 5, despite its name.
  store().SetInt("qx_dravens6", 5);
  game().SetVersion(7);
  EXPECT_EQ(game().imageStepsData[0], "7;0;40;60;30;20");
  EXPECT_EQ(game().imageStepsData[1], "7;0;200;150;50;40");
  EXPECT_EQ(game().imageStepsData[2], "7;0;10;300;25;25");
  EXPECT_EQ(game().imageStepsData[3], "7;0;400;30;60;35");
  EXPECT_EQ(game().imageStepsData[4], "7;0;300;320;40;30");
  EXPECT_EQ(game().currentLevelSolvedCount, 5);
  EXPECT_EQ(game().stepFinished, 2);
}

TEST_F(SetVersionTest, TheLastLineWithoutCarriageReturnIsNeverMatchedAndSlotsAreNotCleared) {
  StartGame();
  GameManager::coordinates = "3;0;1;30;2;2\r3;0;2;30;2;2\r3;0;3;30;2;2\r3;0;4;30;2;2\r3;0;5;30;2;2";
  game().LoadLevesData();
  // A marker value shows whether the slot is written. The fifth line lacks its closing carriage
  // return, so four slots are filled and this one keeps its old content; a text must end in a
  // carriage return for its last line to count.
  game().imageStepsData[4] = "previous";
  game().SetVersion(3);
  EXPECT_EQ(game().imageStepsData[3], "3;0;4;30;2;2");
  EXPECT_EQ(game().imageStepsData[4], "previous");
  game().SetVersion(7);  // "07" is no level 7; nothing matches
  EXPECT_EQ(game().imageStepsData[0], "3;0;1;30;2;2");
}

TEST(FoundMaskTest, CountsTheFiveLowBits) {
  struct Case {
    int mask;
    int count;
  };
  // Bits above the fifth do not count: 32 gives 0, and 63 and -1 give 5, the same as 31.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{5, 2}, Case{16, 1}, Case{31, 5}, Case{32, 0}, Case{63, 5},
                        Case{-1, 5}}) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(GameManager::FindStepsFinished(c.mask), c.count);
  }
}

}  // namespace
}  // namespace glimmer
