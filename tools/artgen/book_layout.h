#pragma once

#include <array>

namespace glimmer::art::book_layout {

// Where the book's drawing code copies its pieces, in pixels from a page picture's lower-left
// corner. The page backgrounds are drawn so that every piece lands on a matching background.
struct Block {
  int x, y, w, h;
};

inline constexpr int kLevelPageWidth = 206;
inline constexpr int kLevelPageHeight = 256;
inline constexpr Block kLevelPicture = {31, 88, 144, 117};
inline constexpr Block kNumClear = {27, 205, 152, 32};
inline constexpr Block kStarClear = {31, 45, 144, 40};
inline constexpr int kDigitWidth = 8, kDigitHeight = 9;
inline constexpr int kStarSize = 18;
inline constexpr int kTapeWidth = 32, kTapeHeight = 12;
inline constexpr Block kProfilePhoto = {33, 113, 138, 100};

// The package grid and the chapter page.
inline constexpr int kSelectorWidth = 380, kSelectorHeight = 472;
inline constexpr int kIconWidth = 150, kIconHeight = 172;
inline constexpr int kHighlightWidth = 146, kHighlightHeight = 186;
// Package order 0..3 (dravens, bexons, corvils, ambrels).
inline constexpr std::array<std::array<int, 2>, 4> kIconPositions = {{{35, 250}, {194, 250}, {35, 68}, {194, 68}}};
inline constexpr std::array<std::array<int, 2>, 4> kHighlightPositions = {{{41, 239}, {201, 239}, {42, 56}, {201, 56}}};
inline constexpr int kChapterX = 80, kChapterY = 127;
inline constexpr int kChapterWidth = 220, kChapterHeight = 300;

// The two achievements pages: five award rows each.
inline constexpr int kAchiWidth = 412, kAchiHeight = 512;
inline constexpr int kAchiTitleX = 30;
inline constexpr std::array<int, 5> kAchiTitleY = {374, 294, 214, 134, 58};
inline constexpr int kAchiTitleWidth = 352, kAchiTitleHeight = 70;

}  // namespace glimmer::art::book_layout
