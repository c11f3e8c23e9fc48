/*
 * Reads the font manifest from JSON and turns it into checked faces and fallback chains. Load
 * works in a fixed order: parse the file, build the faces, then read the fields, whose chains are
 * checked against the faces already stored. The first problem throws, so a caller gets a complete
 * manifest or none.
 */
#include "font_manifest.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace glimmer::textgen {

namespace {

constexpr std::string_view kNpmPrefix = "npm:";

std::filesystem::path Resolve(const std::string& source, const std::filesystem::path& npmRoot) {
  // Searching backwards from position 0 tests for a prefix. With the root "node_modules",
  // "npm:a/b.ttf" becomes "node_modules/a/b.ttf"; other sources pass through unchanged.
  if (source.rfind(kNpmPrefix, 0) == 0) return npmRoot / source.substr(kNpmPrefix.size());
  return source;
}

std::string RequiredString(const nlohmann::json& entry, const std::string& faceId,
                           const char* key) {
  auto found = entry.find(key);
  // The type is tested before the value is read, so a number or null gives this message naming the
  // face instead of a JSON type error.
  if (found == entry.end() || !found->is_string() || found->get<std::string>().empty()) {
    throw std::runtime_error("face \"" + faceId + "\" needs a non-empty \"" + key + "\"");
  }
  return found->get<std::string>();
}

}  // namespace

FontManifest FontManifest::Load(const std::filesystem::path& manifestPath,
                                const std::filesystem::path& npmRoot) {
  std::ifstream in(manifestPath, std::ios::binary);
  if (!in) throw std::runtime_error(manifestPath.string() + ": cannot be read");
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(manifestPath.string() + ": " + error.what());
  }

  FontManifest manifest;
  const auto faces = json.find("faces");
  // A document that is not an object ends up here too, because find then returns end().
  if (faces == json.end() || !faces->is_object() || faces->empty()) {
    throw std::runtime_error("\"faces\" must be a non-empty object");
  }
  std::map<std::string, std::filesystem::path> sourceOfFile;
  for (const auto& [id, entry] : faces->items()) {
    if (!entry.is_object()) throw std::runtime_error("face \"" + id + "\" must be an object");
    FontFaceSource face;
    face.id = id;
    face.source = Resolve(RequiredString(entry, id, "source"), npmRoot);
    face.file = RequiredString(entry, id, "file");
    // The installer joins this name to the fonts folder, so a separator could place the file in
    // another folder.
    if (face.file.find('/') != std::string::npos || face.file.find('\\') != std::string::npos) {
      throw std::runtime_error("face \"" + id + "\": \"file\" must be a plain file name");
    }
    face.family = RequiredString(entry, id, "family");
    face.licence = RequiredString(entry, id, "licence");
    face.licenceText = Resolve(RequiredString(entry, id, "licenceText"), npmRoot);
    // Optional; without it the index stays 0, the first face of the file.
    if (auto index = entry.find("index"); index != entry.end()) {
      if (!index->is_number_integer() || index->get<long>() < 0) {
        throw std::runtime_error("face \"" + id + "\": \"index\" must be a whole number >= 0");
      }
      face.index = index->get<long>();
    }
    if (auto script = entry.find("script"); script != entry.end()) {
      // The size is counted in bytes, which equals letters for an ASCII tag.
      if (!script->is_string() || script->get<std::string>().size() != 4) {
        throw std::runtime_error("face \"" + id + "\": \"script\" must be a 4-letter tag");
      }
      face.script = script->get<std::string>();
    }
    // Several faces may share a file name if their resolved sources are equal, as with a
    // collection. This must precede the move below, which empties the face.
    auto [known, inserted] = sourceOfFile.emplace(face.file, face.source);
    if (!inserted && known->second != face.source) {
      throw std::runtime_error("file name " + face.file + " is used for two different sources");
    }
    manifest.faces_.emplace(id, std::move(face));
  }

  const auto fields = json.find("fields");
  if (fields == json.end() || !fields->is_object() || fields->empty()) {
    throw std::runtime_error("\"fields\" must be a non-empty object");
  }
  for (const auto& [field, chain] : fields->items()) {
    if (!chain.is_array() || chain.empty()) {
      throw std::runtime_error("field \"" + field + "\" needs a non-empty list of faces");
    }
    std::vector<std::string> faceIds;
    for (const nlohmann::json& faceId : chain) {
      // The entry may not be a string at all, so the message uses dump(), which can print whatever
      // JSON value was found.
      if (!faceId.is_string() || !manifest.faces_.count(faceId.get<std::string>())) {
        throw std::runtime_error("field \"" + field + "\" names unknown face " + faceId.dump());
      }
      // The order of the list is kept, as it is the fallback order.
      faceIds.push_back(faceId.get<std::string>());
    }
    manifest.fields_.emplace_back(field, std::move(faceIds));
  }
  return manifest;
}

}  // namespace glimmer::textgen
