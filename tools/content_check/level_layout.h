#pragma once

// Geometry every level picture and thumbnail shares. Image rows here count from the TOP of the
// image file (as PNG stores them); the game reads the same blocks with a lower-left origin.

namespace glimmer::content {

inline constexpr int kLevelPictureWidth = 496;
inline constexpr int kLevelPictureHeight = 912;
// The 480 x 800 double picture sits at (16, 112) from the lower-left corner, so its top row is
// image row 912 - 112 - 800 = 0.
inline constexpr int kDoublePictureLeft = 16;
inline constexpr int kDoublePictureTop = kLevelPictureHeight - 112 - 800;
inline constexpr int kDoublePictureWidth = 480;
inline constexpr int kDoublePictureHeight = 800;

// Rows of the double picture, counted from its top.
inline constexpr int kMarginRows = 25;
inline constexpr int kOriginalTop = 25;
inline constexpr int kChangedTop = 375;
inline constexpr int kPictureWidth = 480;
inline constexpr int kPictureHeight = 350;

inline constexpr int kThumbnailPictureWidth = 219;
inline constexpr int kThumbnailPictureHeight = 202;
// The 182 x 148 thumbnail at (37, 54) from the lower-left corner: top row 202 - 54 - 148 = 0.
inline constexpr int kThumbnailLeft = 37;
inline constexpr int kThumbnailTop = kThumbnailPictureHeight - 54 - 148;
inline constexpr int kThumbnailWidth = 182;
inline constexpr int kThumbnailHeight = 148;

inline constexpr int kDifferencesPerLevel = 5;

static_assert(kDoublePictureTop == 0);
static_assert(kThumbnailTop == 0);
static_assert(kDoublePictureLeft + kDoublePictureWidth == kLevelPictureWidth);
static_assert(kThumbnailLeft + kThumbnailWidth == kThumbnailPictureWidth);

}  // namespace glimmer::content
