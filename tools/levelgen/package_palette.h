#pragma once

#include <vector>

#include "rgb.h"

namespace glimmer::content {

// The colours that give each package its own look.
struct PackagePalette {
  Rgb frame;        // the strip above the picture and the neutral fill around it
  Rgb frameLight;
  Rgb frameAccent;
  std::vector<Rgb> bright;   // objects' own colours
  std::vector<Rgb> foliage;
  Rgb skyTop, skyBottom;

  static const PackagePalette& Of(int package);
};

}  // namespace glimmer::content
