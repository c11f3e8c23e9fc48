#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;
struct hb_font_t;

namespace glimmer {

class MappedFile;

// One font face of "Fonts/fonts.json": a file (a face index inside collections) and, optionally,
// the OpenType script tag its text is shaped with when the text itself has no script of its
// own (digits, punctuation).
struct FontFace {
  std::string id;
  std::filesystem::path path;
  long index = 0;
  std::string script;
};

// The fonts of the game, by font field ("mPlus1p", "hind", ...). Each field names a chain of
// faces: the first that covers a piece of text draws it, the later ones are fallbacks, and the
// last one draws what nothing covers (as boxes).
//
// The table is "<root>/Fonts/fonts.json"; a face's file is looked up in "<root>/Fonts/" (an
// absolute file path is taken as it is). The table is read on first use. A face is opened once
// and set to each pixel size it is asked for: opening one costs a tenth of a millisecond to
// two, and a label fitted to its box tries half a dozen sizes. Only a font still held by a
// caller keeps its size; the face then gets another font for the new size.
// One thread at a time per library: the main thread's, and the one a worker lays labels out
// ahead with (see TextRenderer::RenderAhead).
class FontLibrary {
 public:
  static constexpr std::string_view kDefaultField = "mPlus1p";

  // The process-wide library, rooted at the packaged resources.
  static FontLibrary& Instance();

  FontLibrary();
  explicit FontLibrary(std::filesystem::path resourceRoot);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Points the library at another resource root; everything loaded so far is dropped.
  void SetRoot(std::filesystem::path resourceRoot);
  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path TablePath() const;
  // Grows whenever the root changes, so that caches built on the old fonts can be dropped.
  std::uint64_t Revision() const { return revision_; }

  // Reads the table if it has not been read for this root; false if it is missing or unusable
  // (the reason is logged once).
  bool EnsureLoaded();
  bool HasField(std::string_view field);
  std::vector<std::string> FieldNames();

  // The faces of a field, in fallback order. An unknown field falls back to the default field
  // (or the first field of the table), logged once; empty if the table has no fields at all.
  const std::vector<const FontFace*>& Chain(std::string_view field);
  const FontFace* Face(std::string_view faceId);

  // The face at a pixel size (em size in pixels); nullptr if its file cannot be opened. The font
  // keeps that size while it is held; let go, it may be set to another size by the next call.
  std::shared_ptr<TTF_Font> Open(const FontFace& face, int pixelSize);
  // Whether the face has a glyph for the code point, from its character map (no font opened).
  // A face that cannot be read covers nothing.
  bool Covers(const FontFace& face, char32_t codePoint);
  // HarfBuzz's view of the face at its design units (scale = units per em); nullptr if the file
  // cannot be read.
  hb_font_t* HarfBuzzFont(const FontFace& face);

  // Fonts open over all faces: one per face, more only while callers hold several sizes at once.
  std::size_t OpenFontCount() const;

  // Sets what SDL_ttf shapes the next measurement or rendering with: the run's script tag and
  // direction (left to right unless the run's text is given in reading order of a right-to-left
  // stretch). Open fonts are shared between runs, so this is done before every call.
  static void PrepareForRun(TTF_Font* font, std::string_view scriptTag, bool rightToLeft = false);

 private:
  struct SizedFont {
    std::shared_ptr<TTF_Font> font;
    int pixelSize = 0;
  };
  struct FaceState {
    std::unordered_map<char32_t, bool> coverage;
    hb_font_t* harfBuzzFont = nullptr;
    bool harfBuzzFailed = false;
    // The face's file, mapped once and shared by its fonts and HarfBuzz's view of it.
    std::shared_ptr<const MappedFile> file;
    bool fileMapFailed = false;
    // Most recently used first.
    std::vector<SizedFont> fonts;
  };

  void Clear();
  bool Load();
  FaceState& StateOf(const FontFace& face);
  // The face's file, mapped on first use; null if it cannot be.
  const MappedFile* FileOf(const FontFace& face, FaceState& state);
  std::shared_ptr<TTF_Font> OpenUncached(const FontFace& face, int pixelSize);

  std::filesystem::path root_;
  std::uint64_t revision_ = 0;
  bool loadAttempted_ = false;
  bool loaded_ = false;
  bool ttfInitialized_ = false;
  std::map<std::string, FontFace, std::less<>> faces_;
  std::map<std::string, std::vector<const FontFace*>, std::less<>> chains_;
  std::unordered_map<std::string, FaceState> states_;
  std::set<std::string, std::less<>> reportedFields_;
  std::set<std::string, std::less<>> reportedFaces_;
  std::vector<const FontFace*> emptyChain_;
};

}  // namespace glimmer
