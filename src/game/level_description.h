#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimmer {

// Pictures keep their origin at the lower-left corner; level rules count rows from the top.
// The bottom-up row of the lowest of `rowCount` rows that start `topRow` rows from the top.
constexpr int BottomUpRow(int pictureHeight, int topRow, int rowCount) { return pictureHeight - topRow - rowCount; }

// One difference line of a level description: "level;unused;x;y;w;h". The rectangle is in
// pixels of the double picture, y counted from its top edge.
struct DifferenceLine {
  std::string level;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The text format of level descriptions: lines end with a carriage return alone, fields are
// separated by ";".
class LevelDescription {
 public:
  // The double picture's frame: 480 columns, the original picture in rows 25 to 374 from the top.
  static constexpr int kDoubleWidth = 480;
  static constexpr int kOriginalTop = 25;
  static constexpr int kOriginalHeight = 350;

  // Every piece between carriage returns, empty ones included; a line feed is an ordinary character.
  static std::vector<std::string> SplitLines(std::string_view text);
  static std::vector<std::string> SplitFields(std::string_view line);
  // A 32-bit signed decimal with optional surrounding blanks and a leading sign; nullopt when
  // it is not a number or does not fit.
  static std::optional<std::int32_t> ParseInt(std::string_view field);
  // Fields 1 and 3 to 6; nullopt (and a reason) when a field is missing or not a number, or the
  // rectangle does not lie inside the original picture: 0 <= x, x + w <= 480, 25 <= y,
  // y + h <= 375, w >= 1 and h >= 1.
  static std::optional<DifferenceLine> ParseLine(std::string_view line, std::string* error = nullptr);
};

}  // namespace glimmer
