#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/text/font_library.h"
#include "platform/text/utf8.h"

namespace glimmer::test {

// A resource root whose Fonts/fonts.json names the system's Noto, M+ and DejaVu fonts, laid out
// like the game's own table.
inline std::filesystem::path FixtureRoot() {
  return std::filesystem::path(GLIMMER_TEST_SOURCE_DIR) / "fixture";
}

// One library for the whole test program, so that faces are opened once.
inline FontLibrary& FixtureFonts() {
  static FontLibrary library(FixtureRoot());
  return library;
}

// A resource root of its own for a test, removed afterwards.
class TemporaryFontRoot {
 public:
  TemporaryFontRoot() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "glimmer-fonts-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(path_ / "Fonts");
  }
  ~TemporaryFontRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFontRoot(const TemporaryFontRoot&) = delete;
  TemporaryFontRoot& operator=(const TemporaryFontRoot&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  void WriteTable(const std::string& json) const {
    std::ofstream(path_ / "Fonts" / "fonts.json") << json;
  }

 private:
  std::filesystem::path path_;
};

inline std::u32string U32(std::string_view utf8) { return Utf8::Decode(utf8); }

}  // namespace glimmer::test
