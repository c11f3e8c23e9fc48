#pragma once

#include <cstdint>
#include <filesystem>

#include "font_manifest.h"

namespace glimmer::textgen {

// Puts the manifest's faces into the game's Fonts folder: each source file copied under its
// file name, its licence text into "licenses/", and "fonts.json", the table the text renderer
// reads ({"faces": {id: {file, index, script?}}, "fields": {field: [face ids]}}).
// Every face is opened with FreeType first and must report the manifest's family name, so a
// wrong file or collection index stops the build instead of drawing boxes at run time.
class FontInstaller {
 public:
  struct Result {
    int copiedFiles = 0;
    std::uintmax_t fontBytes = 0;  // total size of the distinct font files
  };

  // Throws std::runtime_error naming the face or file at fault.
  static Result Install(const FontManifest& manifest, const std::filesystem::path& fontsFolder);
};

}  // namespace glimmer::textgen
