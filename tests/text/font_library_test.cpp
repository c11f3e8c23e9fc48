/*
 * Checks how a font table becomes faces and fallback chains, which characters a face covers, and
 * what is drawn when the table or a face file is unusable. Tests use either the shared fixture
 * fonts or a temporary root whose table they write themselves before the library first reads it.
 * From there they ask the library directly, or go through a TextRenderer to see the effect on a
 * picture. Replacing the root is tested as well: old fields disappear, while fonts already handed
 * out keep working.
 */
#include "platform/text/font_library.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/right_to_left_shaper.h"
#include "platform/text/text_renderer.h"
#include "text_test_support.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using TemporaryRoot = test::TemporaryFontRoot;

// Turns a chain into ids so that a comparison covers both membership and order, and a failure
// prints names instead of pointers.
std::vector<std::string> ChainIds(FontLibrary& library, std::string_view field) {
  std::vector<std::string> ids;
  for (const FontFace* face : library.Chain(field)) ids.push_back(face->id);
  return ids;
}

TEST(FontLibraryTest, ReadsFacesAndFallbackChainsOfTheTable) {
  FontLibrary& library = test::FixtureFonts();
  ASSERT_TRUE(library.EnsureLoaded());
  for (const char* field : {"mPlus1p", "hind", "notoSerifBengali", "zCoolKuaiLeRegula", "sunFlower",
                            "notoSerifMalayalam", "notoNastaliqUrdu", "notoSerifThai"}) {
    EXPECT_TRUE(library.HasField(field)) << field;
  }
  // The order is part of the expectation: the field's own face comes first, and the later ones are
  // fallbacks.
  EXPECT_EQ(
      ChainIds(library, "notoNastaliqUrdu"),
      (std::vector<std::string>{"notoNastaliqUrdu", "notoNaskhArabic", "notoSans", "dejavuSans"}));
  const FontFace* korean = library.Face("notoSansCjkKr");
  ASSERT_NE(korean, nullptr);
  // The index selects one face within a font file that holds several, so a wrong one would open a
  // different face of the same file.
  EXPECT_EQ(korean->index, 1);
  EXPECT_EQ(korean->script, "Hang");
  EXPECT_TRUE(library.Covers(*korean, U'\uD55C'));
  // Covers answers for the one face given, without looking at the fallbacks behind it in a chain.
  EXPECT_FALSE(library.Covers(*library.Face("notoNastaliqUrdu"), U'A'));
}

TEST(FontLibraryTest, FindsFaceFilesInTheFontsFolderOfTheRoot) {
  TemporaryRoot root;
  // The table below gives only the bare name Body.ttf, so the file must sit in the root's Fonts
  // folder to be found.
  fs::copy_file(kDejaVu, root.Path() / "Fonts" / "Body.ttf");
  root.WriteTable(R"({"faces": {"body": {"file": "Body.ttf", "index": 0}},
                      "fields": {"mPlus1p": ["body"]}})");
  FontLibrary library(root.Path());
  ASSERT_TRUE(library.EnsureLoaded());
  const FontFace* body = library.Face("body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->path, root.Path() / "Fonts" / "Body.ttf");
  EXPECT_TRUE(library.Covers(*body, U'g'));
  EXPECT_NE(library.Open(*body, 20), nullptr);
}

TEST(FontLibraryTest, UnknownFieldFallsBackToTheDefaultField) {
  FontLibrary& library = test::FixtureFonts();
  // Both calls must give the same ids in the same order, which makes mPlus1p the default field.
  EXPECT_EQ(ChainIds(library, "noSuchField"), ChainIds(library, "mPlus1p"));
}

TEST(FontLibraryTest, FaceWhoseFileIsMissingIsPassedOver) {
  TemporaryRoot root;
  // The raw string is split to splice in the absolute path of a real font. The ghost entry comes
  // first in the chain, so a usable face is reached only by passing over it.
  root.WriteTable(std::string(R"({"faces": {"ghost": {"file": "Ghost.ttf"},
                                            "dejavu": {"file": ")") +
                  kDejaVu + R"("}},
                      "fields": {"mPlus1p": ["ghost", "dejavu"]}})");
  FontLibrary library(root.Path());
  // The missing file doesn't remove the face: Face still returns its entry, and the failure shows
  // in Covers and Open, as false and null.
  EXPECT_FALSE(library.Covers(*library.Face("ghost"), U'A'));
  EXPECT_EQ(library.Open(*library.Face("ghost"), 20), nullptr);

  TextRenderer renderer(library);
  TextRequest request;
  request.text = "Still drawn";
  auto rendered = renderer.Render(request);
  EXPECT_FALSE(rendered->HasMissingGlyphs());
  EXPECT_GT(rendered->picture.Width(), 0);
}

TEST(FontLibraryTest, MissingOrBrokenTableDrawsNothingAndSaysSo) {
  TemporaryRoot root;
  FontLibrary library(root.Path());
  // No table has been written to this root yet, so this is the missing case; the broken ones
  // follow below.
  EXPECT_FALSE(library.EnsureLoaded());
  EXPECT_TRUE(library.Chain("mPlus1p").empty());

  TextRenderer renderer(library);
  TextRequest request;
  request.text = "Hello";
  request.boxWidth = 40;
  request.boxHeight = 20;
  // Even without a single face the caller gets a result of the requested 40 x 20 size, with the
  // missing glyphs reported in it.
  auto rendered = renderer.Render(request);
  EXPECT_TRUE(rendered->HasMissingGlyphs());
  EXPECT_EQ(rendered->picture.Width(), 40);
  EXPECT_EQ(rendered->picture.Height(), 20);

  // Three different failures: text that is not JSON, JSON that is not an object, and a field
  // naming a face that the table doesn't declare.
  for (const char* broken : {"{ not json", "[1, 2]", R"({"faces": {}, "fields": {"x": ["y"]}})"}) {
    root.WriteTable(broken);
    // The path is unchanged, but the table behind it is new; setting the root again is what asks
    // for a fresh reading.
    library.SetRoot(root.Path());
    EXPECT_FALSE(library.EnsureLoaded()) << broken;
  }
}

TEST(FontLibraryTest, NewRootIsReadAfresh) {
  TemporaryRoot root;
  root.WriteTable(std::string(R"({"faces": {"dejavu": {"file": ")") + kDejaVu +
                  R"("}}, "fields": {"onlyField": ["dejavu"]}})");
  FontLibrary library(test::FixtureRoot());
  // There is no EnsureLoaded before this, so a query must work on a library that has just been
  // given its root.
  EXPECT_TRUE(library.HasField("hind"));
  const auto revision = library.Revision();
  library.SetRoot(root.Path());
  // The revision has to rise with SetRoot itself, before anything is asked of the new table.
  EXPECT_GT(library.Revision(), revision);
  // The new table replaces the old one and is not merged into it.
  EXPECT_FALSE(library.HasField("hind"));
  EXPECT_TRUE(library.HasField("onlyField"));
}

// A face opened at several sizes shares one reading of its file, and a font still held when the
// library lets go of its faces (a new root) goes on drawing.
TEST(FontLibraryTest, FontsOutliveTheFacesTheyWereOpenedFrom) {
  TemporaryRoot root;
  root.WriteTable(std::string(R"({"faces": {"dejavu": {"file": ")") + kDejaVu +
                  R"("}}, "fields": {"mPlus1p": ["dejavu"]}})");
  FontLibrary library(root.Path());
  std::vector<std::shared_ptr<TTF_Font>> held;
  for (int size : {12, 20, 31}) {
    // The library hands out shared ownership; holding these pointers is what must keep the fonts
    // usable after the root changes.
    held.push_back(library.Open(*library.Face("dejavu"), size));
    ASSERT_TRUE(held.back()) << size;
  }
  library.SetRoot(test::FixtureRoot());
  int previousWidth = 0;
  for (const auto& font : held) {
    int width = 0, height = 0;
    ASSERT_EQ(TTF_SizeUTF8(font.get(), "Still measured", &width, &height), 0);
    // The sizes were opened in rising order, 12, 20 and 31, so the same text must get strictly
    // wider. If the fonts shared one size, the second width would equal the first and fail here.
    EXPECT_GT(width, previousWidth) << "each font keeps its own size";
    previousWidth = width;
    // Measuring alone might be answered from metrics; drawing also needs the glyph outlines from
    // the font's data.
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font.get(), "Still drawn", SDL_Color{255, 255, 255, 255});
    ASSERT_TRUE(drawn);
    EXPECT_GT(drawn->w, 0);
    SDL_FreeSurface(drawn);
  }
}

// Which face draws a character is answered from each face's own character map, without opening
// a font: for every face of the table, asked in turns across faces, the answer is the one the
// face opened on its own gives.
TEST(FontLibraryTest, CoverageIsEachFacesOwnAnswer) {
  FontLibrary library(test::FixtureRoot());
  ASSERT_TRUE(library.EnsureLoaded());
  std::vector<const FontFace*> faces;
  for (const std::string& field : library.FieldNames()) {
    for (const FontFace* face : library.Chain(field)) {
      // Chains share fallback faces, so each face is taken once, compared by pointer. The pointers
      // stay usable because the root is not changed in this test.
      if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
    }
  }
  ASSERT_GE(faces.size(), 10u);
  // Latin, accents, Greek, Cyrillic, Hebrew, Arabic and its presentation forms, Devanagari,
  // Bengali, Thai, Malayalam, kana, Han, Hangul, punctuation, a private-use and an unassigned one.
  const std::u32string samples =
      U"Ag9 \u00E9\u0103\u01B0\u03A9\u0416\u05D0\u05E9\u0627\u06CC\u06F1\uFEFB\u0915\u094D\u0995"
      U"\u0E01\u0E34\u0D2E\u3042\u30AB\u65E5\u4E2D\uD55C\u2014\u00A0\uE000\U0001F600\U000E0100";
  // The test opens fonts by itself and so needs its own initialisation. SDL_ttf counts these
  // calls, so the TTF_Quit at the end takes back only this one.
  ASSERT_EQ(TTF_Init(), 0);
  std::vector<TTF_Font*> own;
  for (const FontFace* face : faces) {
    own.push_back(TTF_OpenFontIndex(face->path.c_str(), 16, face->index));
    ASSERT_NE(own.back(), nullptr) << face->id;
  }
  int covered = 0, uncovered = 0;
  // Characters are the outer loop and faces the inner one, so consecutive questions go to
  // different faces. An answer remembered for the wrong face would show up here.
  for (char32_t cp : samples) {
    for (std::size_t f = 0; f < faces.size(); ++f) {
      const bool expected = TTF_GlyphIsProvided32(own[f], cp) != 0;
      EXPECT_EQ(library.Covers(*faces[f], cp), expected) << faces[f]->id << " U+" << std::hex << std::uint32_t{cp};
      (expected ? covered : uncovered)++;
    }
  }
  // Keeps the comparison from passing emptily: with at least 10 faces, the 31 samples give 310 or
  // more answers, and both yes and no must occur often among them.
  EXPECT_GT(covered, 50);
  EXPECT_GT(uncovered, 50);
  // These are plain pointers without an owner, and they have to be closed before TTF_Quit.
  for (TTF_Font* font : own) TTF_CloseFont(font);
  TTF_Quit();
}

// The game's own table, once the build has installed its fonts: every field draws a sample of
// the languages that use it without a missing glyph.
TEST(FontLibraryTest, GameFontTableCoversItsLanguages) {
  FontLibrary library{fs::path(GLIMMER_DEFAULT_RESOURCE_DIR)};
  // A build without installed fonts skips the test instead of failing it.
  if (!fs::exists(library.TablePath())) GTEST_SKIP() << "no " << library.TablePath();
  ASSERT_TRUE(library.EnsureLoaded());
  // The right-to-left samples are shaped first, so coverage is asked for the presentation forms
  // and not only for the letters as typed.
  const std::vector<std::pair<std::string, std::string>> samples = {
      {"mPlus1p", "Hello Привет Γειά σου Tiếng Việt Dziękuję Türkçe 日本語 ひらがな"},
      {"mPlus1p", RightToLeftShaper::Shape("שלום עולם 123")},
      {"hind", "हिन्दी भाषा 123"},
      {"notoSerifBengali", "বাংলা ক্ষমা"},
      {"zCoolKuaiLeRegula", "简体中文 繁體中文"},
      {"sunFlower", "한국어 시작"},
      {"notoSerifMalayalam", "മലയാളം"},
      {"notoNastaliqUrdu", RightToLeftShaper::Shape("اردو زبان ۱۲۳ العربية")},
      {"notoSerifThai", "ภาษาไทย"},
  };
  TextRenderer renderer(library);
  for (const auto& [field, text] : samples) {
    // An unknown field falls back to the default chain, which could draw the sample and hide a
    // misspelt or missing field.
    EXPECT_TRUE(library.HasField(field)) << field;
    TextRequest request;
    request.font = field;
    request.text = text;
    EXPECT_FALSE(renderer.Render(request)->HasMissingGlyphs()) << field << ": " << text;
  }
}

}  // namespace
}  // namespace glimmer
