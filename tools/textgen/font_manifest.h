#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace glimmer::textgen {

// One face of content/localization/fonts.json, its source resolved to a path on this machine.
struct FontFaceSource {
  std::string id;
  std::filesystem::path source;  // the font file to copy
  std::string file;              // its name in the game's Fonts folder
  long index = 0;                // face index inside a collection (.ttc)
  std::string script;            // optional OpenType script tag, four letters
  std::string family;            // the family name the face must report
  std::string licence;
  std::filesystem::path licenceText;
};

// The font faces and the per-field fallback chains the game ships. Sources are absolute paths
// or "npm:<path>", resolved under the npm package folder the install script fills.
class FontManifest {
 public:
  // Throws std::runtime_error when the file is unreadable or inconsistent (a chain naming an
  // unknown face, two faces claiming one file name with different sources, ...).
  static FontManifest Load(const std::filesystem::path& manifestPath,
                           const std::filesystem::path& npmRoot);

  const std::map<std::string, FontFaceSource>& Faces() const { return faces_; }
  const std::vector<std::pair<std::string, std::vector<std::string>>>& Fields() const {
    return fields_;
  }

 private:
  std::map<std::string, FontFaceSource> faces_;
  std::vector<std::pair<std::string, std::vector<std::string>>> fields_;  // in file order
};

}  // namespace glimmer::textgen
