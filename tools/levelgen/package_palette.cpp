/*
 * Builds the four package palettes once and hands out references to them. MakePalettes fills a
 * local array from hex values, with Colours turning each list into a vector, and Of keeps the
 * result in a static that callers share read-only for the rest of the run.
 */
#include "package_palette.h"

#include <array>

namespace glimmer::content {
namespace {

std::vector<Rgb> Colours(std::initializer_list<std::uint32_t> values) {
  std::vector<Rgb> colours;
  for (std::uint32_t value : values) colours.push_back(Rgb::Hex(value));
  return colours;
}

std::array<PackagePalette, 4> MakePalettes() {
  // The bright list has seven colours in each palette, but foliage has five, three, three and
  // four, so pick from foliage by its size and not by a fixed index.
  std::array<PackagePalette, 4> p;
  // Countryside: meadow greens, barn reds, sunny yellows.
  p[0].frame = Rgb::Hex(0x355e3b);
  p[0].frameLight = Rgb::Hex(0xf3ead2);
  p[0].frameAccent = Rgb::Hex(0xe9b949);
  p[0].bright = Colours({0xd9483b, 0xef8a32, 0xf4c542, 0x4a86c8, 0x9063b8, 0xee7fa7, 0xf7f3ea});
  p[0].foliage = Colours({0x6fae4c, 0x4f8f3a, 0x8cbf4f, 0x3f7a45, 0x9ccf6a});
  p[0].skyTop = Rgb::Hex(0x79c2ea);
  p[0].skyBottom = Rgb::Hex(0xe6f5f8);
  // Home and town: terracotta, teal and mustard, warm wood.
  p[1].frame = Rgb::Hex(0x8e4a34);
  p[1].frameLight = Rgb::Hex(0xf7e7cf);
  p[1].frameAccent = Rgb::Hex(0x2f9c95);
  p[1].bright = Colours({0x2f9c95, 0xe1a93a, 0xc8553d, 0x35508a, 0xd97a8a, 0x8a9a3f, 0x7e5aa6});
  p[1].foliage = Colours({0x5e9e4a, 0x3f8a5a, 0x7bb15a});
  p[1].skyTop = Rgb::Hex(0x8ccbe8);
  p[1].skyBottom = Rgb::Hex(0xf8ecd8);
  // The sea: turquoise, coral and sand.
  p[2].frame = Rgb::Hex(0x1f4e6b);
  p[2].frameLight = Rgb::Hex(0xeaf5f4);
  p[2].frameAccent = Rgb::Hex(0xf26b5b);
  p[2].bright = Colours({0xf26b5b, 0xf7cf4a, 0x4fc1b5, 0x2b4f81, 0xf29a3a, 0xb58ad8, 0xe95f8e});
  p[2].foliage = Colours({0x4fa35a, 0x2f8f6a, 0x7cc46a});
  p[2].skyTop = Rgb::Hex(0x5fb8e6);
  p[2].skyBottom = Rgb::Hex(0xe3f6fb);
  // Far away and make-believe: dusk violets, magenta and gold.
  p[3].frame = Rgb::Hex(0x432a66);
  p[3].frameLight = Rgb::Hex(0xf4ecfa);
  p[3].frameAccent = Rgb::Hex(0xf2c14e);
  p[3].bright = Colours({0xd64f9b, 0xf2c14e, 0x7b5cd6, 0x41c4d8, 0x9fd356, 0xf08a4b, 0xc9374c});
  p[3].foliage = Colours({0x3f9a52, 0x2e7d4f, 0x6cbf5a, 0x88b83a});
  p[3].skyTop = Rgb::Hex(0x6f7fd6);
  p[3].skyBottom = Rgb::Hex(0xf6d7e6);
  return p;
}

}  // namespace

const PackagePalette& PackagePalette::Of(int package) {
  // C++ runs this initialiser once, even when several level threads arrive together.
  static const std::array<PackagePalette, 4> palettes = MakePalettes();
  // Keeps the low two bits, so an index outside 0 to 3 wraps instead of leaving the array: 4 gives
  // 0 and -1 gives 3.
  return palettes[static_cast<std::size_t>(package & 3)];
}

}  // namespace glimmer::content
