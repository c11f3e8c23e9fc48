#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace glimmer::testing {

// The font fields of "Fonts/fonts.json" with every face opened through FreeType, to ask which
// characters a field's fallback chain can draw: a character is covered when some face of the
// chain maps it to a glyph.
class FontChainCoverage {
 public:
  explicit FontChainCoverage(const std::filesystem::path& fontsFolder);
  ~FontChainCoverage();
  FontChainCoverage(const FontChainCoverage&) = delete;
  FontChainCoverage& operator=(const FontChainCoverage&) = delete;

  // Problems met while loading: unreadable table, unknown faces, files that do not open.
  const std::vector<std::string>& Errors() const { return errors_; }
  bool HasField(std::string_view field) const;
  std::vector<std::string> FieldNames() const;

  // The distinct code points of `text` that no face of the field's chain covers, in order of
  // first appearance.
  std::u32string Uncovered(std::string_view field, std::u32string_view text) const;

 private:
  FT_Library library_ = nullptr;
  std::map<std::string, FT_Face, std::less<>> faces_;
  std::map<std::string, std::vector<FT_Face>, std::less<>> chains_;
  std::vector<std::string> errors_;
};

}  // namespace glimmer::testing
