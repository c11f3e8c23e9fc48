#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <cctype>
#include <sstream>

#include "platform/text/harfbuzz_run_shaper.h"
#include "platform/text/text_renderer.h"
#include "platform/text/text_run_splitter.h"
#include "text_test_support.h"

namespace glimmer {
namespace {

constexpr int kPixelSize = 64;

struct HbShapeOutput {
  std::vector<std::uint32_t> glyphs;
  int advance = 0;  // pixels at kPixelSize
};

// What HarfBuzz's own command-line shaper gives for the text in that face, with its own
// guess of script and direction.
HbShapeOutput RunHbShape(const FontFace& face, const std::string& text) {
  std::ostringstream command;
  command << "hb-shape --no-glyph-names --font-size=" << kPixelSize
          << " --face-index=" << face.index << " '" << face.path.string() << "' '" << text
          << "' 2>&1";
  HbShapeOutput output;
  FILE* pipe = popen(command.str().c_str(), "r");
  if (pipe == nullptr) return output;
  std::string line;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) line += buffer;
  pclose(pipe);
  // [225=0+48|292=3+35|175=0@-14,0+0]
  std::istringstream in(line);
  char open = 0;
  in >> open;
  if (open != '[') {
    ADD_FAILURE() << "hb-shape said: " << line;
    return output;
  }
  while (in) {
    std::uint32_t glyph = 0;
    in >> glyph;
    std::string rest;
    std::getline(in, rest, '|');
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
    output.glyphs.push_back(glyph);
    const std::size_t plus = rest.find('+');
    if (plus != std::string::npos) output.advance += std::stoi(rest.substr(plus + 1));
    if (!rest.empty() && rest.back() == ']') break;
  }
  return output;
}

std::vector<std::uint32_t> GlyphIds(const std::vector<ShapedGlyph>& glyphs) {
  std::vector<std::uint32_t> ids;
  for (const ShapedGlyph& glyph : glyphs) ids.push_back(glyph.glyphId);
  return ids;
}

struct ScriptCase {
  const char* name;
  const char* field;
  const char* word;
  const char* script;
  // Shaped as Latin, the word comes apart (a broken conjunct, a misplaced vowel sign).
  bool breaksWithoutScript;
};

void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

class ScriptShapingTest : public ::testing::TestWithParam<ScriptCase> {};

// Our run for the word carries the face and script that make HarfBuzz produce the glyphs its
// own tool produces, and SDL_ttf, given the same run, lays out exactly that glyph sequence:
// its width is HarfBuzz's advance sum (within hinting rounding), far from the Latin-shaped one.
TEST_P(ScriptShapingTest, RunShapesLikeHarfBuzzItself) {
  const ScriptCase& c = GetParam();
  FontLibrary& library = test::FixtureFonts();
  const auto& chain = library.Chain(c.field);
  const auto runs = TextRunSplitter(library).Split(test::U32(c.word), chain);
  ASSERT_EQ(runs.size(), 1u);
  const TextRun& run = runs.front();
  EXPECT_EQ(run.face, chain.front());
  EXPECT_EQ(run.script, c.script);

  const HbShapeOutput reference = RunHbShape(*run.face, c.word);
  ASSERT_FALSE(reference.glyphs.empty());
  hb_font_t* font = library.HarfBuzzFont(*run.face);
  EXPECT_EQ(GlyphIds(HarfBuzzRunShaper::Shape(font, c.word, run.script)), reference.glyphs);

  TextRequest request;
  request.text = c.word;
  request.font = c.field;
  request.pixelSize = kPixelSize;
  TextRenderer renderer(library);
  const TextLayoutResult layout = renderer.Measure(request);
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.lines[0].runs.size(), 1u);
  EXPECT_EQ(layout.lines[0].runs[0].script, c.script);
  EXPECT_NEAR(layout.textWidth, reference.advance, 4);

  if (c.breaksWithoutScript) {
    // Both comparisons above tell a wrong script apart.
    EXPECT_NE(GlyphIds(HarfBuzzRunShaper::Shape(font, c.word, "Latn")), reference.glyphs);
    std::shared_ptr<TTF_Font> ttf = library.Open(*run.face, kPixelSize);
    ASSERT_NE(ttf, nullptr);
    FontLibrary::PrepareForRun(ttf.get(), "Latn");
    int latinWidth = 0;
    int height = 0;
    ASSERT_EQ(TTF_SizeUTF8(ttf.get(), c.word, &latinWidth, &height), 0);
    EXPECT_GT(std::abs(latinWidth - reference.advance), 8);
  }
  EXPECT_FALSE(renderer.Render(request)->HasMissingGlyphs());
}

INSTANTIATE_TEST_SUITE_P(
    Words, ScriptShapingTest,
    ::testing::Values(ScriptCase{"BengaliConjunct", "notoSerifBengali", "ক্ষমা", "Beng", true},
                      ScriptCase{"HindiConjunctAndVowelSign", "hind", "हिन्दी", "Deva", true},
                      ScriptCase{"Malayalam", "notoSerifMalayalam", "മലയാളം", "Mlym", false},
                      ScriptCase{"Thai", "notoSerifThai", "ภาษาไทย", "Thai", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glimmer
