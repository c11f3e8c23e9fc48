#pragma once

#include <filesystem>
#include <vector>

#include "language_texts.h"

namespace glimmer::textgen {

// The 36 languages in selected-language order, read from a localization source folder:
// "languages.json" gives the order of the country codes, "texts/<code>.json" each language.
class TextCatalog {
 public:
  static constexpr std::size_t kLanguageCount = 36;

  // Throws std::runtime_error on a missing, unreadable or incomplete source file.
  static TextCatalog Load(const std::filesystem::path& sourceFolder);

  const std::vector<LanguageTexts>& Languages() const { return languages_; }

 private:
  std::vector<LanguageTexts> languages_;
};

}  // namespace glimmer::textgen
