/*
 * Checks the manifest's fonts with FreeType, then copies them and writes the table that describes
 * them. Install makes two passes over the faces: the first compares family names and touches no
 * output, so a mismatch throws before the fonts folder is changed. The second copies files and
 * fills the JSON table, which is written last, once the files it names are in place. Outputs that
 * are already up to date are left alone.
 */
#include "font_installer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace glimmer::textgen {

namespace {

// Owns the FreeType handle for one scope. Copying is disabled because two owners would release the
// same handle.
class FreeTypeLibrary {
 public:
  FreeTypeLibrary() {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType does not start");
  }
  ~FreeTypeLibrary() { FT_Done_FreeType(library_); }
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

  // The face's family name; throws when FreeType cannot open the face.
  std::string FamilyOf(const std::filesystem::path& file, long index) const {
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.c_str(), index, &face) != 0) {
      throw std::runtime_error(file.string() + " face " + std::to_string(index) +
                               " cannot be opened");
    }
    // The name belongs to the face, so it is copied before the face is released. A face without a
    // name yields an empty string, which then fails the family comparison.
    std::string family = face->family_name != nullptr ? face->family_name : "";
    FT_Done_Face(face);
    return family;
  }

 private:
  FT_Library library_ = nullptr;
};

// Copies when the target is missing or differs in size or age, so a rebuild copies nothing.
bool CopyIfChanged(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (!std::filesystem::is_regular_file(from)) {
    throw std::runtime_error(from.string() + " is missing (run scripts/install-deps.sh and "
                             "scripts/install-npm-assets.sh)");
  }
  // An equal or newer target counts as current, since a copy is normally made later than its
  // source was last changed.
  if (std::filesystem::exists(to) &&
      std::filesystem::file_size(to) == std::filesystem::file_size(from) &&
      std::filesystem::last_write_time(to) >= std::filesystem::last_write_time(from)) {
    return false;
  }
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  return true;
}

void WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
  {
    // A missing file fails to open and falls through to the write. The scope closes the reader
    // before the same path is truncated.
    std::ifstream in(path, std::ios::binary);
    if (in && std::string(std::istreambuf_iterator<char>(in), {}) == text) return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error(path.string() + " cannot be written");
}

}  // namespace

FontInstaller::Result FontInstaller::Install(const FontManifest& manifest,
                                             const std::filesystem::path& fontsFolder) {
  const FreeTypeLibrary freeType;
  for (const auto& [id, face] : manifest.Faces()) {
    const std::string family = freeType.FamilyOf(face.source, face.index);
    if (family != face.family) {
      throw std::runtime_error("face \"" + id + "\" (" + face.source.string() + " face " +
                               std::to_string(face.index) + ") is \"" + family +
                               "\", expected \"" + face.family + "\"");
    }
  }

  std::filesystem::create_directories(fontsFolder / "licenses");
  Result result;
  std::set<std::string> copied;
  nlohmann::json table = {{"faces", nlohmann::json::object()},
                          {"fields", nlohmann::json::object()}};
  for (const auto& [id, face] : manifest.Faces()) {
    // Faces of one collection can share a file, so the file, its licence and its bytes are handled
    // at the first face that names it. Three faces in one file add its size once.
    if (copied.insert(face.file).second) {
      if (CopyIfChanged(face.source, fontsFolder / face.file)) ++result.copiedFiles;
      // Counted even when the copy was skipped, so the total describes the installed fonts, not
      // the work done.
      result.fontBytes += std::filesystem::file_size(face.source);
      // The licence is named after the font file: "Sample.ttc" gets "licenses/Sample.txt".
      const std::filesystem::path licence =
          fontsFolder / "licenses" / (std::filesystem::path(face.file).stem().string() + ".txt");
      if (CopyIfChanged(face.licenceText, licence)) ++result.copiedFiles;
    }
    nlohmann::json entry = {{"file", face.file}, {"index", face.index}};
    if (!face.script.empty()) entry["script"] = face.script;
    table["faces"][id] = std::move(entry);
  }
  for (const auto& [field, chain] : manifest.Fields()) table["fields"][field] = chain;
  WriteIfChanged(fontsFolder / "fonts.json", table.dump(2) + "\n");
  return result;
}

}  // namespace glimmer::textgen
