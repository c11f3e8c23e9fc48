/*
 * Gathers the texts a player sees, language by language, from the localization tables and the
 * level files of each package. The index into kGameLanguages ties everything together: it selects
 * the vector in texts_, the line of a table after its header, and the code that names a level
 * file. Each text is stored under a place name built the same way for every language, so a caller
 * can match a translation with its counterpart.
 */
#include "shown_texts.h"

#include <algorithm>

#include "game_languages.h"
#include "text_resource.h"

namespace glimmer::testing {

namespace {

// Strips spaces, tabs and LFs from both ends; text made up only of these becomes empty. Every byte
// of a multi-byte UTF-8 character is 0x80 or higher, so none is mistaken for a space.
std::string Trimmed(std::string text) {
  const auto isSpace = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n'; };
  while (!text.empty() && isSpace(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && isSpace(text[start])) ++start;
  return text.substr(start);
}

std::string WithoutSemicolons(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ';'), text.end());
  return text;
}

}  // namespace

ShownTexts ShownTexts::Load(const std::filesystem::path& resourceFolder,
                            const std::filesystem::path& contentFolder) {
  ShownTexts shown;
  // Sized before anything is read, so Of() works for each language even when files are missing.
  shown.texts_.resize(kGameLanguages.size());
  const std::filesystem::path tables = resourceFolder / "Localization" / "Language";

  // The tables: `first` is the line of language 0 (the language table has a header line).
  const auto readLines = [&](const std::string& name,
                             std::size_t first) -> std::vector<std::string> {
    auto resource = TextResource::Read(tables / (name + ".txt"));
    // Guarantees a line for every language from `first` on. There may be more, which is why the
    // loops below stop at the number of languages.
    if (!resource || resource->Lines().size() < first + kGameLanguages.size()) {
      shown.errors_.push_back(name + ".txt is missing or short");
      return {};
    }
    return {resource->Lines().begin() + static_cast<long>(first), resource->Lines().end()};
  };
  const auto addFields = [&](const std::string& name, std::size_t first, std::size_t fields) {
    const auto lines = readLines(name, first);
    for (std::size_t n = 0; n < std::min(lines.size(), kGameLanguages.size()); ++n) {
      const auto parts = TextResource::Split(lines[n], ';');
      // Field 0 is the language code and is not shown. Fields beyond the expected count are
      // ignored: 9 reads fields 1 to 8.
      for (std::size_t k = 1; k < std::min(parts.size(), fields); ++k) {
        shown.texts_[n].push_back({name + " field " + std::to_string(k), parts[k]});
      }
    }
  };
  // These header and field counts have to agree with kTables in localization_content_test.cpp.
  addFields("languages", 1, 9);
  addFields("status", 0, 4);
  addFields("questions", 0, 3);
  addFields("gamename", 0, 5);

  for (const std::string name : {"welcome", "bookintro", "download"}) {
    const auto lines = readLines(name, 0);
    for (std::size_t n = 0; n < std::min(lines.size(), kGameLanguages.size()); ++n) {
      const std::string message = lines[n].size() > 3 ? lines[n].substr(3) : "";
      // Semicolons go first, so that a space next to one at either end is trimmed as well: "; Hi"
      // becomes " Hi", then "Hi".
      shown.texts_[n].push_back({name, Trimmed(WithoutSemicolons(message))});
    }
  }
  {
    // The rate message is shown with each "#" turned into a line break; its lines are what the
    // player reads.
    const auto lines = readLines("rate", 0);
    for (std::size_t n = 0; n < std::min(lines.size(), kGameLanguages.size()); ++n) {
      const auto pieces = TextResource::Split(lines[n].size() > 3 ? lines[n].substr(3) : "", '#');
      for (std::size_t k = 0; k < pieces.size(); ++k) {
        shown.texts_[n].push_back({"rate line " + std::to_string(k + 1), pieces[k]});
      }
    }
    const auto titles = readLines("rateus", 0);
    for (std::size_t n = 0; n < std::min(titles.size(), kGameLanguages.size()); ++n) {
      shown.texts_[n].push_back({"rateus", titles[n].size() > 3 ? titles[n].substr(3) : ""});
    }
  }

  for (std::string_view package : kPackageNames) {
    for (std::size_t n = 0; n < kGameLanguages.size(); ++n) {
      const std::filesystem::path path = contentFolder / "hints" / std::string(package) /
                                         (std::string(kGameLanguages[n].code) + ".txt");
      auto resource = TextResource::Read(path);
      if (!resource) {
        shown.errors_.push_back(path.string() + " is missing");
        continue;
      }
      for (std::size_t line = 0; line < resource->Lines().size(); ++line) {
        shown.texts_[n].push_back({std::string(package) + " level " + std::to_string(line + 1),
                                   Trimmed(resource->Lines()[line])});
      }
    }
  }
  return shown;
}

}  // namespace glimmer::testing
