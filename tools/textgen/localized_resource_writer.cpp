/*
 * Turns a loaded catalog into text files, one line per language in the tables and one line per
 * level in the hint files. Write is the entry point: for each file it has a line builder walk the
 * catalog in its order, then passes the lines to WriteLines, which compares them with the file on
 * disk and replaces it only if they differ. The position of a line is what identifies a language
 * or a level, so the builders must keep the catalog's order and may not skip an entry.
 */
#include "localized_resource_writer.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace glimmer::textgen {

namespace {

// Field 0 of every table line and the first three characters of every message line are never
// shown; they carry the country code so a person reading the file knows which line is which.
std::string MessagePrefix(const LanguageTexts& language) { return language.code + ":"; }

// Puts the separator only between parts, so a single part comes back unchanged and an empty list
// gives an empty string. Nothing is escaped: a separator inside a part would shift every later
// field, which is why loading has to reject it.
std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += separator;
    joined += parts[i];
  }
  return joined;
}

// A file that cannot be opened reads as empty. WriteLines relies on this: any text with at least
// one line holds a carriage return, so it differs from a missing file and gets written. Binary
// mode keeps the bytes untranslated for that comparison.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<std::string> LocalizedResourceWriter::PackageTitleLines() const {
  // Field p + 1 holds the title of package p, which is how the package controller reads it.
  std::vector<std::string> lines;
  for (const LanguageTexts& language : catalog_.Languages()) {
    std::vector<std::string> fields{language.code};
    fields.insert(fields.end(), language.packageTitles.begin(), language.packageTitles.end());
    lines.push_back(Join(fields, ";"));
  }
  return lines;
}

std::vector<std::string> LocalizedResourceWriter::LanguageTableLines() const {
  // Line 0 is never read; it names the columns for whoever edits the file.
  std::vector<std::string> lines{"code;language;shop;info;quit;reset;levels;yes;no"};
  // The heading moves the languages down by one: language n is on line n + 1 here, but on line n
  // in the other tables. The fields below must stay in the heading's order.
  for (const LanguageTexts& language : catalog_.Languages()) {
    lines.push_back(Join({language.code, language.language, language.shop, language.info,
                          language.quit, language.reset, language.levels, language.yes,
                          language.no},
                         ";"));
  }
  return lines;
}

std::vector<std::string> LocalizedResourceWriter::StatusLines() const {
  std::vector<std::string> lines;
  for (const LanguageTexts& language : catalog_.Languages()) {
    lines.push_back(
        Join({language.code, language.downloading, language.loading, language.done}, ";"));
  }
  return lines;
}

std::vector<std::string> LocalizedResourceWriter::QuestionLines() const {
  std::vector<std::string> lines;
  for (const LanguageTexts& language : catalog_.Languages()) {
    lines.push_back(Join({language.code, language.quitQuestion, language.startOverQuestion}, ";"));
  }
  return lines;
}

// The member pointer selects which text to write, so one builder serves the welcome, book intro
// and download tables. The prefix is three characters long only while codes have two.
std::vector<std::string> LocalizedResourceWriter::MessageLines(
    std::string LanguageTexts::*message) const {
  std::vector<std::string> lines;
  for (const LanguageTexts& language : catalog_.Languages()) {
    lines.push_back(MessagePrefix(language) + language.*message);
  }
  return lines;
}

std::vector<std::string> LocalizedResourceWriter::RateLines() const {
  std::vector<std::string> lines;
  for (const LanguageTexts& language : catalog_.Languages()) {
    // With the code "xx" and the rate lines "A" and "B", this gives "xx:A#B".
    lines.push_back(MessagePrefix(language) + Join(language.rateLines, "#"));
  }
  return lines;
}

std::vector<std::string> LocalizedResourceWriter::RateTitleLines() const {
  std::vector<std::string> lines;
  for (const LanguageTexts& language : catalog_.Languages()) {
    lines.push_back(MessagePrefix(language) + language.rateTitle);
  }
  return lines;
}

std::vector<std::string> LocalizedResourceWriter::LevelTextLines(const LanguageTexts& language,
                                                                 int package) const {
  std::vector<std::string> lines;
  for (int level = 1; level <= content::kLevelsPerPackage; ++level) {
    lines.push_back(language.LevelText(package, level));
  }
  return lines;
}

int LocalizedResourceWriter::Write(const std::filesystem::path& resourceFolder,
                                   const std::filesystem::path& contentFolder) const {
  // Counts replaced files, not attempted ones. With 36 languages and four packages the highest
  // result is 9 tables + 36 packaged hint files + 144 content files = 189. An exception from
  // WriteLines ends the run, and files already replaced stay replaced.
  int changed = 0;
  const auto write = [&changed](const std::filesystem::path& path,
                                const std::vector<std::string>& lines) {
    if (WriteLines(path, lines)) ++changed;
  };

  const std::filesystem::path tables = resourceFolder / "Localization" / "Language";
  write(tables / "gamename.txt", PackageTitleLines());
  write(tables / "languages.txt", LanguageTableLines());
  write(tables / "status.txt", StatusLines());
  write(tables / "questions.txt", QuestionLines());
  write(tables / "welcome.txt", MessageLines(&LanguageTexts::welcome));
  write(tables / "bookintro.txt", MessageLines(&LanguageTexts::bookIntro));
  write(tables / "download.txt", MessageLines(&LanguageTexts::download));
  write(tables / "rate.txt", RateLines());
  write(tables / "rateus.txt", RateTitleLines());

  // The built-in package's level texts are packaged resources; every package's, the built-in
  // one's included, also go to the content folder for the text bundles.
  const std::filesystem::path hints = resourceFolder / "Localization" / "Hints";
  for (const LanguageTexts& language : catalog_.Languages()) {
    write(hints / (language.code + ".txt"), LevelTextLines(language, 0));
  }
  for (int package = 0; package < content::kPackageCount; ++package) {
    const std::filesystem::path folder =
        contentFolder / "hints" / std::string(content::kPackageNames[package]);
    for (const LanguageTexts& language : catalog_.Languages()) {
      write(folder / (language.code + ".txt"), LevelTextLines(language, package));
    }
  }
  return changed;
}

bool LocalizedResourceWriter::WriteLines(const std::filesystem::path& path,
                                         const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    // Ends each line rather than separating them: "a" and "b" become "a\rb\r".
    text += '\r';
  }
  if (ReadFile(path) == text) return false;

  std::filesystem::create_directories(path.parent_path());
  // Written beside the target and renamed over it, so a reader never sees half a file.
  std::filesystem::path temporary = path;
  // Appends to the file name, giving "rate.txt.tmp" in the same folder, so the rename does not
  // have to cross file systems.
  temporary += ".tmp";
  {
    // The inner block closes the stream before the rename. A failed open is caught by the check
    // after the write too, and the throw leaves the target as it was.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error(temporary.string() + ": cannot be written");
  }
  std::filesystem::rename(temporary, path);
  return true;
}

}  // namespace glimmer::textgen
