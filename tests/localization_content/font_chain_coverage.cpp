/*
 * Loads a table of font faces and fields, opens the faces with FreeType and answers which
 * characters of a text a field's chain cannot draw. The constructor does all the loading and
 * gathers problems as messages, going on past single bad faces. The face map owns the FreeType
 * handles, and the chains only borrow them.
 */
#include "font_chain_coverage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <nlohmann/json.hpp>

namespace glimmer::testing {

FontChainCoverage::FontChainCoverage(const std::filesystem::path& fontsFolder) {
  if (FT_Init_FreeType(&library_) != 0) {
    // A null library tells the destructor that there is nothing to shut down.
    library_ = nullptr;
    errors_.push_back("FreeType does not start");
    return;
  }
  std::ifstream in(fontsFolder / "fonts.json", std::ios::binary);
  // With exceptions off, a missing file or bad syntax gives a discarded value, which is not an
  // object and so is reported just below.
  const nlohmann::json table = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!table.is_object() || !table.contains("faces") || !table.contains("fields")) {
    errors_.push_back((fontsFolder / "fonts.json").string() + " is missing or malformed");
    return;
  }
  for (const auto& [id, entry] : table["faces"].items()) {
    const std::filesystem::path file = fontsFolder / entry.value("file", std::string());
    const long index = entry.value("index", 0L);
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.c_str(), index, &face) != 0) {
      errors_.push_back("face " + id + ": " + file.string() + " index " + std::to_string(index) +
                        " does not open");
      continue;
    }
    faces_.emplace(id, face);
  }
  for (const auto& [field, list] : table["fields"].items()) {
    std::vector<FT_Face> chain;
    for (const auto& faceId : list) {
      auto face = faces_.find(faceId.get<std::string>());
      if (face == faces_.end()) {
        errors_.push_back("field " + field + " names face " + faceId.dump() +
                          ", which is not usable");
        // An unusable face is reported and skipped, while the rest of the chain keeps its order.
        continue;
      }
      chain.push_back(face->second);
    }
    // A field with an empty chain is still stored, so HasField finds it and Uncovered returns all
    // of its text's distinct characters.
    if (chain.empty()) errors_.push_back("field " + field + " has no usable face");
    chains_.emplace(field, std::move(chain));
  }
}

FontChainCoverage::~FontChainCoverage() {
  // Faces are released before the library, because closing the library also destroys the faces
  // still open in it.
  for (auto& [id, face] : faces_) FT_Done_Face(face);
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

bool FontChainCoverage::HasField(std::string_view field) const {
  return chains_.find(field) != chains_.end();
}

std::vector<std::string> FontChainCoverage::FieldNames() const {
  std::vector<std::string> names;
  for (const auto& [field, chain] : chains_) names.push_back(field);
  return names;
}

std::u32string FontChainCoverage::Uncovered(std::string_view field,
                                            std::u32string_view text) const {
  std::u32string missing;
  auto chain = chains_.find(field);
  for (char32_t codePoint : text) {
    if (missing.find(codePoint) != std::u32string::npos) continue;
    bool covered = false;
    // An unknown field covers nothing, so the result is then each distinct character of the text.
    if (chain != chains_.end()) {
      for (FT_Face face : chain->second) {
        // FreeType returns glyph index 0 for a character the face does not map.
        if (FT_Get_Char_Index(face, codePoint) != 0) {
          covered = true;
          break;
        }
      }
    }
    if (!covered) missing.push_back(codePoint);
  }
  return missing;
}

}  // namespace glimmer::testing
