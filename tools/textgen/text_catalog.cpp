/*
 * Builds the catalog from a source folder: the order file is read and checked first, then each
 * listed language is parsed and handed to LanguageTexts::FromJson. Any failure throws, so a caller
 * gets either a catalog with every language or none.
 */
#include "text_catalog.h"

#include <fstream>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace glimmer::textgen {

namespace {

nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot be read");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& error) {
    // Parser errors are rethrown with the path in front, since the library's own message does not
    // say which file was being read.
    throw std::runtime_error(path.string() + ": " + error.what());
  }
}

}  // namespace

TextCatalog TextCatalog::Load(const std::filesystem::path& sourceFolder) {
  const std::filesystem::path orderPath = sourceFolder / "languages.json";
  const nlohmann::json order = ReadJson(orderPath);
  auto codes = order.find("order");
  if (codes == order.end() || !codes->is_array() || codes->size() != kLanguageCount) {
    throw std::runtime_error(orderPath.string() + ": \"order\" must list the " +
                             std::to_string(kLanguageCount) + " country codes");
  }

  TextCatalog catalog;
  std::set<std::string> seen;
  for (const nlohmann::json& entry : *codes) {
    if (!entry.is_string()) throw std::runtime_error(orderPath.string() + ": codes are strings");
    const std::string code = entry.get<std::string>();
    // The count check alone would accept a list of 36 that repeats one code and so lacks another.
    if (!seen.insert(code).second) {
      throw std::runtime_error(orderPath.string() + ": \"" + code + "\" is listed twice");
    }
    const std::filesystem::path path = sourceFolder / "texts" / (code + ".json");
    // The position in the list becomes the language's index, and thereby its line in the written
    // tables.
    catalog.languages_.push_back(LanguageTexts::FromJson(ReadJson(path), code, path));
  }
  return catalog;
}

}  // namespace glimmer::textgen
