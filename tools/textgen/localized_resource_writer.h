#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "text_catalog.h"

namespace glimmer::textgen {

// Writes the runtime text resources from a catalog, in the exact line and field layout the
// game's readers expect: lines end in a single carriage return (no line feed), the last one
// too, and fields are separated by ";".
//
// Under the resource folder: "Localization/Language/<table>.txt" and, for the built-in
// package, "Localization/Hints/<code>.txt". Under the content folder: the level texts of every
// package, "hints/<package name>/<code>.txt", for packing into the packages' text bundles.
// Files whose content is unchanged are left untouched, so what depends on them stays current.
class LocalizedResourceWriter {
 public:
  explicit LocalizedResourceWriter(const TextCatalog& catalog) : catalog_(catalog) {}

  // Writes every file; returns how many of them changed.
  int Write(const std::filesystem::path& resourceFolder,
            const std::filesystem::path& contentFolder) const;

 private:
  // Lines of each file, as written (without the carriage returns).
  std::vector<std::string> PackageTitleLines() const;
  std::vector<std::string> LanguageTableLines() const;
  std::vector<std::string> StatusLines() const;
  // Line n: the code, the quit question's sentence, the start-over question's sentence.
  std::vector<std::string> QuestionLines() const;
  std::vector<std::string> MessageLines(std::string LanguageTexts::*message) const;
  std::vector<std::string> RateLines() const;
  std::vector<std::string> RateTitleLines() const;
  std::vector<std::string> LevelTextLines(const LanguageTexts& language, int package) const;

  // False when the file already held exactly these lines.
  static bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

  const TextCatalog& catalog_;
};

}  // namespace glimmer::textgen
