#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/picture.h"

namespace glimmer::testing {

enum class TestPngKind { Rgb8, Rgba8, Gray8, Gray1, GrayAlpha8, Rgb16, Gray16, Palette8, PaletteTransparent };

// Writes `top_first` (rows from the TOP of the image, as a person sees it) with libpng itself, in
// the given PNG layout, so decoding is checked against files our own encoder did not make.
std::vector<std::uint8_t> WriteTestPng(int width, int height, const std::vector<Color32>& top_first,
                                       TestPngKind kind, bool interlaced);

// What a decoder should give for `color` stored as `kind` (grey kinds keep only the red channel,
// kinds without alpha read as opaque).
Color32 ExpectedAfterStoring(Color32 color, TestPngKind kind);

// A PNG consisting of the signature and an IHDR with a valid CRC, optionally followed by a tiny
// IDAT and IEND: a header that claims any size without the data to back it.
std::vector<std::uint8_t> PngWithHeaderOnly(std::uint32_t width, std::uint32_t height,
                                            bool with_tiny_data);

}  // namespace glimmer::testing
