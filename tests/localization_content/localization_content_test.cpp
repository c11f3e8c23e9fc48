// The generated localized texts and fonts, checked the way the game reads them.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

#include "font_chain_coverage.h"
#include "game_languages.h"
#include "platform/text/right_to_left_shaper.h"
#include "platform/text/utf8.h"
#include "shown_texts.h"
#include "text_resource.h"

namespace glimmer::testing {
namespace {

const std::filesystem::path kResources = GLIMMER_TEST_RESOURCE_DIR;
const std::filesystem::path kContent = GLIMMER_TEST_CONTENT_DIR;

std::string CodePointName(char32_t codePoint) {
  // Sixteen bytes are enough: "U+", at most eight hex digits and the terminator make 11. %04X pads
  // but never cuts, so 0x41 gives U+0041 and 0x1F600 gives U+1F600.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

// ---------------------------------------------------------------------------------------------
// Line and field layout of the nine tables under Localization/Language.

enum class LineForm { kFields, kPrefixed };

// Line headerLines + n belongs to language n, so a table must list its languages in the order of
// kGameLanguages. A kPrefixed line is the code, ":" and a message; its `fields` value is not read.
struct TableFormat {
  const char* name;
  std::size_t headerLines;  // lines before language 0's line
  LineForm form;
  std::size_t fields;  // for kFields: fields per language line, field 0 included
};

constexpr TableFormat kTables[] = {
    {"gamename", 0, LineForm::kFields, 5},  {"languages", 1, LineForm::kFields, 9},
    {"status", 0, LineForm::kFields, 4},    {"questions", 0, LineForm::kFields, 3},
    {"welcome", 0, LineForm::kPrefixed, 0},
    {"bookintro", 0, LineForm::kPrefixed, 0}, {"download", 0, LineForm::kPrefixed, 0},
    {"rate", 0, LineForm::kPrefixed, 0},    {"rateus", 0, LineForm::kPrefixed, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in TableFormat's
// namespace. Failures then show the table name and not the struct's raw bytes.
void PrintTo(const TableFormat& format, std::ostream* out) { *out << format.name; }

// Each row of kTables runs as a separate test, so a fatal failure in one table does not hide the
// others.
class LocalizedTableTest : public ::testing::TestWithParam<TableFormat> {};

TEST_P(LocalizedTableTest, HasOneWellFormedLinePerLanguage) {
  const TableFormat& format = GetParam();
  const auto path = kResources / "Localization" / "Language" / (std::string(format.name) + ".txt");
  const auto resource = TextResource::Read(path);
  ASSERT_TRUE(resource.has_value()) << path;

  // Lines are cut at CR only, so with CR LF endings every line after the first would start with an
  // LF.
  EXPECT_EQ(resource->Raw().find('\n'), std::string::npos) << "lines end in CR only";
  EXPECT_EQ(resource->TrailingPiece(), "") << "the last line must end in a CR";
  // Fatal, because the loop below indexes one line per language: languages.txt needs 1 + 36 = 37
  // lines, the other tables 36.
  ASSERT_EQ(resource->Lines().size(), format.headerLines + kGameLanguages.size());

  for (std::size_t n = 0; n < kGameLanguages.size(); ++n) {
    const std::string code(kGameLanguages[n].code);
    const std::string& line = resource->Lines()[format.headerLines + n];
    SCOPED_TRACE(code + ": " + line);
    if (format.form == LineForm::kFields) {
      const auto fields = TextResource::Split(line, ';');
      ASSERT_EQ(fields.size(), format.fields);
      EXPECT_EQ(fields[0], code);
      for (std::size_t k = 1; k < fields.size(); ++k) EXPECT_FALSE(fields[k].empty()) << k;
      continue;
    }
    // The reader drops the first three characters; they must be exactly the code and ":".
    ASSERT_GT(line.size(), 3u);
    EXPECT_EQ(line.substr(0, 3), code + ":");
    // Every ";" is removed from a message when read, so one here would be lost.
    EXPECT_EQ(line.find(';'), std::string::npos);
    // More than three characters were required above, so the body is not empty and front() and
    // back() are defined.
    const std::string body = line.substr(3);
    EXPECT_NE(body.front(), ' ');
    EXPECT_NE(body.back(), ' ');
    // A "#" at either end, or two in a row, gives an empty piece: "a##b" splits into "a", "" and
    // "b".
    for (const std::string& piece : TextResource::Split(body, '#')) {
      EXPECT_FALSE(piece.empty()) << "a \"#\" line break leaves an empty line";
    }
  }
}

// The table name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tables, LocalizedTableTest, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PackageTitles, EachLanguageNamesFourDifferentPackages) {
  const auto resource = TextResource::Read(kResources / "Localization/Language/gamename.txt");
  ASSERT_TRUE(resource.has_value());
  ASSERT_EQ(resource->Lines().size(), kGameLanguages.size());
  for (std::size_t n = 0; n < kGameLanguages.size(); ++n) {
    const auto fields = TextResource::Split(resource->Lines()[n], ';');
    ASSERT_EQ(fields.size(), 5u) << kGameLanguages[n].code;
    // Field 0 is the language code and fields 1 to 4 are the titles; a repeated title leaves fewer
    // than 4 in the set.
    EXPECT_EQ(std::set<std::string>(fields.begin() + 1, fields.end()).size(), 4u)
        << kGameLanguages[n].code << ": " << resource->Lines()[n];
  }
}

// ---------------------------------------------------------------------------------------------
// Level texts: one line per level, line L - 1 for level L.

// The value of a run of decimal digits in any of the scripts the texts use; -1 if `token` is
// not one.
long DecimalValue(std::u32string_view token) {
  // Each entry is the zero of one script. Unicode places a script's ten digits in a row, so the
  // distance from the zero is the digit: 0x0969 is 0x0966 + 3 and counts as 3. The ranges do not
  // overlap, so at most one entry matches.
  static constexpr char32_t kZeros[] = {U'0', 0x0660, 0x06F0, 0x0966, 0x09E6, 0x0D66, 0x0E50};
  if (token.empty()) return -1;
  long value = 0;
  for (char32_t c : token) {
    long digit = -1;
    for (char32_t zero : kZeros) {
      if (c >= zero && c <= zero + 9) digit = static_cast<long>(c - zero);
    }
    // One character that is not a digit rejects the whole token: "12" builds 1, then 1 * 10 + 2 =
    // 12, but "12." gives -1.
    if (digit < 0) return -1;
    value = value * 10 + digit;
  }
  return value;
}

// Cuts the line at spaces and compares the value of each whole token, so 1 is not found inside
// "12" and a number with punctuation attached does not count. The line is decoded first because
// digits outside ASCII take several bytes in UTF-8. `number` must not be -1, which is
// DecimalValue's answer for other tokens.
bool MentionsNumber(const std::string& line, long number) {
  const std::u32string text = Utf8::Decode(line);
  std::size_t start = 0;
  // After a trailing space, start equals the size and the token is empty, which yields -1. Once
  // end reaches the size, start moves past it and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find(U' ', start);
    if (end == std::u32string::npos) end = text.size();
    if (DecimalValue(std::u32string_view(text).substr(start, end - start)) == number) return true;
    start = end + 1;
  }
  return false;
}

TEST(LevelTexts, EveryPackageHasOneNumberedLinePerLevelInEveryLanguage) {
  for (std::string_view package : kPackageNames) {
    for (const GameLanguage& language : kGameLanguages) {
      const auto path =
          kContent / "hints" / std::string(package) / (std::string(language.code) + ".txt");
      SCOPED_TRACE(path.string());
      const auto resource = TextResource::Read(path);
      ASSERT_TRUE(resource.has_value());
      EXPECT_EQ(resource->Raw().find('\n'), std::string::npos);
      EXPECT_EQ(resource->TrailingPiece(), "");
      ASSERT_EQ(resource->Lines().size(), static_cast<std::size_t>(kLevelsPerPackage));
      // MentionsNumber accepts any number in the line, so a line holding both 3 and 7 would pass
      // for both levels; the set exposes such a repeat.
      std::set<std::string> distinct;
      for (int level = 1; level <= kLevelsPerPackage; ++level) {
        const std::string& line = resource->Lines()[level - 1];
        ASSERT_FALSE(line.empty()) << "level " << level;
        EXPECT_NE(line.front(), ' ') << line;
        EXPECT_NE(line.back(), ' ') << line;
        EXPECT_TRUE(MentionsNumber(line, level)) << "level " << level << ": " << line;
        distinct.insert(line);
      }
      EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kLevelsPerPackage));
    }
  }
}

// The raw bytes are compared, so a difference in line endings or trailing data fails as well as
// one in the wording.
TEST(LevelTexts, BuiltInPackageResourcesMatchItsContentFiles) {
  for (const GameLanguage& language : kGameLanguages) {
    const std::string file = std::string(language.code) + ".txt";
    const auto packaged = TextResource::Read(kResources / "Localization" / "Hints" / file);
    const auto content = TextResource::Read(kContent / "hints" / "qx_dravens" / file);
    ASSERT_TRUE(packaged.has_value()) << file;
    ASSERT_TRUE(content.has_value()) << file;
    EXPECT_EQ(packaged->Raw(), content->Raw()) << file;
  }
}

TEST(LevelTexts, PackagesHaveTheirOwnTexts) {
  // Level 1 of each package opens on a different scene, so its text differs.
  for (const GameLanguage& language : kGameLanguages) {
    std::set<std::string> firstLines;
    for (std::string_view package : kPackageNames) {
      const auto resource = TextResource::Read(kContent / "hints" / std::string(package) /
                                               (std::string(language.code) + ".txt"));
      ASSERT_TRUE(resource.has_value() && !resource->Lines().empty()) << language.code;
      firstLines.insert(resource->Lines()[0]);
    }
    EXPECT_EQ(firstLines.size(), kPackageNames.size()) << language.code;
  }
}

// ---------------------------------------------------------------------------------------------
// Translations: no text is a leftover copy of the English one.

// Words that are the right word in that language too; each entry must still be in use.
const std::set<std::tuple<std::string, std::string>> kSameAsEnglish = {
    {"de", "Shop"}, {"de", "Info"}, {"dk", "Info"}, {"nl", "Info"}, {"no", "Info"},
    {"se", "Info"}, {"es", "No"},   {"mx", "No"},   {"it", "No"},
};

// Pairs each translation with the text of language 0 that has the same place name. A place English
// lacks is skipped, such as an additional line of the rate message, while a place the translation
// lacks lowers `compared` and fails.
TEST(Translations, NoTextRepeatsTheEnglishOneUnlessListed) {
  const ShownTexts shown = ShownTexts::Load(kResources, kContent);
  for (const std::string& error : shown.Errors()) ADD_FAILURE() << error;

  std::map<std::string, std::string> english;
  for (const ShownText& text : shown.Of(0)) english[text.where] = text.text;
  // With no English texts every comparison would be skipped and both counts would be 0, so the
  // loop would pass without having checked anything.
  ASSERT_FALSE(english.empty());

  std::set<std::tuple<std::string, std::string>> used;
  for (std::size_t n = 2; n < kGameLanguages.size(); ++n) {  // 1 is American English
    const std::string code(kGameLanguages[n].code);
    std::size_t compared = 0;
    for (const ShownText& text : shown.Of(n)) {
      auto reference = english.find(text.where);
      if (reference == english.end()) continue;
      ++compared;
      if (text.text != reference->second) continue;
      // An exception covers the text wherever that language shows it. It is noted as used so that
      // the last loop can report entries that no longer match.
      if (kSameAsEnglish.count({code, text.text})) {
        used.insert({code, text.text});
        continue;
      }
      ADD_FAILURE() << code << " " << text.where << " is the English text \"" << text.text
                    << "\"";
    }
    EXPECT_EQ(compared, english.size()) << code << " lacks texts English has";
  }
  for (const auto& exception : kSameAsEnglish) {
    EXPECT_TRUE(used.count(exception)) << "unused exception " << std::get<0>(exception) << " \""
                                       << std::get<1>(exception) << "\"";
  }
}

// ---------------------------------------------------------------------------------------------
// Fonts: every field's chain opens and draws every character its languages show.

class FontsTest : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the suite's first test, so the tests share one
  // FontChainCoverage, which TearDownTestSuite deletes after the last.
  static void SetUpTestSuite() { coverage_ = new FontChainCoverage(kResources / "Fonts"); }
  static void TearDownTestSuite() {
    delete coverage_;
    coverage_ = nullptr;
  }
  static FontChainCoverage* coverage_;
};
FontChainCoverage* FontsTest::coverage_ = nullptr;

TEST_F(FontsTest, TableHasTheEightFieldsAndEveryFaceOpens) {
  for (const std::string& error : coverage_->Errors()) ADD_FAILURE() << error;
  for (std::string_view field : kFontFields) {
    EXPECT_TRUE(coverage_->HasField(field)) << field;
  }
  // The loop finds missing names; comparing the counts also catches a field that is not expected.
  EXPECT_EQ(coverage_->FieldNames().size(), kFontFields.size());
}

TEST_F(FontsTest, EveryFieldDrawsPrintableAscii) {
  // Percentages, "...", "DONE!" and "Failed to load!" are shown in whatever font is set.
  std::u32string ascii;
  // 0x20 to 0x7E are the 95 printable ASCII characters; 0x7F is the DEL control character.
  for (char32_t c = 0x20; c < 0x7F; ++c) ascii.push_back(c);
  for (std::string_view field : kFontFields) {
    for (char32_t missing : coverage_->Uncovered(field, ascii)) {
      ADD_FAILURE() << field << " cannot draw " << CodePointName(missing);
    }
  }
}

TEST_F(FontsTest, EveryCharacterOfEveryLanguageHasAGlyph) {
  const ShownTexts shown = ShownTexts::Load(kResources, kContent);
  for (const std::string& error : shown.Errors()) ADD_FAILURE() << error;

  for (std::size_t n = 0; n < kGameLanguages.size(); ++n) {
    const GameLanguage& language = kGameLanguages[n];
    ASSERT_FALSE(shown.Of(n).empty()) << language.code;
    for (const ShownText& text : shown.Of(n)) {
      const std::u32string logical = Utf8::Decode(text.text);
      // A kReplacement in the decoded text is taken as the sign of malformed bytes, so a text that
      // contains that character itself fails too.
      EXPECT_EQ(logical.find(Utf8::kReplacement), std::u32string::npos)
          << language.code << " " << text.where << " is not valid UTF-8";
      std::u32string missing = coverage_->Uncovered(language.fontField, logical);
      // Right-to-left texts are drawn after shaping, as presentation forms and with
      // Eastern Arabic-Indic digits, which the chain must draw as well.
      if (language.rightToLeft) {
        // Adds to the misses of the unshaped text, so a character that is missing in both forms
        // can be reported twice.
        missing += coverage_->Uncovered(language.fontField,
                                        Utf8::Decode(RightToLeftShaper::Shape(text.text)));
      }
      for (char32_t codePoint : missing) {
        ADD_FAILURE() << language.code << " " << text.where << ": " << language.fontField
                      << " cannot draw " << CodePointName(codePoint) << " in \"" << text.text
                      << "\"";
      }
    }
  }
}

}  // namespace
}  // namespace glimmer::testing
