/*
 * Reads a JSON table of font faces and of named fields that list faces in order, then opens those
 * faces on demand for SDL_ttf and HarfBuzz. The first lookup by field or id loads the table; Open
 * and Covers take a face from it and cache what they build in a per-face state found by the face's
 * id. Both sides read one shared mapping of the font file where it can be mapped. Clear drops
 * table and caches together, so face pointers and chains handed out earlier end there, while fonts
 * still held by callers live on. The mutex covers only opening and closing fonts, not the maps.
 */
#include "platform/text/font_library.h"

#include <SDL2/SDL_ttf.h>
#include <hb.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include <climits>

#include "platform/core/log.h"
#include "platform/core/mapped_file.h"

namespace glimmer {

namespace {

// SDL_ttf keeps one FreeType library for the process: faces may be used on several threads, one
// library instance each, but opening and closing them (and the library's start and end) take turns.
// Never destroyed: a worker may close its faces while the program ends.
std::mutex& FaceOpening() {
  static std::mutex* const mutex = new std::mutex;
  return *mutex;
}

}  // namespace

FontLibrary& FontLibrary::Instance() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() : FontLibrary(std::filesystem::path(GLIMMER_DEFAULT_RESOURCE_DIR)) {}

FontLibrary::FontLibrary(std::filesystem::path resourceRoot) : root_(std::move(resourceRoot)) {}

// Clear runs before the lock is taken: closing a cached font locks the same mutex, which is not
// recursive. It also has to come before TTF_Quit, which ends the library those fonts use.
FontLibrary::~FontLibrary() {
  Clear();
  if (ttfInitialized_) {
    std::lock_guard<std::mutex> lock(FaceOpening());
    TTF_Quit();
  }
}

// The revision goes up even when the new root equals the old one; Clear alone leaves it unchanged.
// The new table is read at the next lookup, not here.
void FontLibrary::SetRoot(std::filesystem::path resourceRoot) {
  Clear();
  root_ = std::move(resourceRoot);
  ++revision_;
}

std::filesystem::path FontLibrary::TablePath() const { return root_ / "Fonts" / "fonts.json"; }

// HarfBuzz fonts are raw pointers and must be destroyed by hand before their states go. Chains
// point into faces_, so neither may be kept without the other. Forgetting the reported faces lets
// a face that failed to open be tried again.
void FontLibrary::Clear() {
  for (auto& [id, state] : states_) {
    if (state.harfBuzzFont != nullptr) hb_font_destroy(state.harfBuzzFont);
  }
  states_.clear();
  chains_.clear();
  faces_.clear();
  reportedFields_.clear();
  reportedFaces_.clear();
  loadAttempted_ = false;
  loaded_ = false;
}

// A failed load is remembered too, so a missing table is read and logged once, not at every
// lookup, until Clear resets the flag.
bool FontLibrary::EnsureLoaded() {
  if (!loadAttempted_) {
    loadAttempted_ = true;
    loaded_ = Load();
  }
  return loaded_;
}

// Faces are read in full before fields, because a chain stores the addresses of entries in faces_.
// A bad entry is skipped with a warning; only a table without one usable field fails.
bool FontLibrary::Load() {
  const std::filesystem::path tablePath = TablePath();
  std::ifstream in(tablePath, std::ios::binary);
  if (!in) {
    Log::Warning("FontLibrary: no font table at ", tablePath.string());
    return false;
  }
  const nlohmann::json table = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (table.is_discarded() || !table.is_object()) {
    Log::Warning("FontLibrary: ", tablePath.string(), " is not a JSON object");
    return false;
  }
  const std::filesystem::path fontFolder = root_ / "Fonts";
  if (auto faces = table.find("faces"); faces != table.end() && faces->is_object()) {
    for (const auto& [id, entry] : faces->items()) {
      if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
        Log::Warning("FontLibrary: face \"", id, "\" has no file; skipped");
        continue;
      }
      FontFace face;
      face.id = id;
      face.path = fontFolder / entry["file"].get<std::string>();
      if (auto index = entry.find("index"); index != entry.end() && index->is_number_integer()) {
        // A negative index becomes 0, the first face in the file.
        face.index = std::max<long>(0, index->get<long>());
      }
      if (auto script = entry.find("script"); script != entry.end() && script->is_string()) {
        face.script = script->get<std::string>();
        // The length is counted in bytes: "Latn" is kept, "Latin" is cleared. The face itself
        // stays usable without a script.
        if (face.script.size() != 4) {
          Log::Warning("FontLibrary: face \"", id, "\" has a script tag that is not 4 letters");
          face.script.clear();
        }
      }
      faces_.emplace(id, std::move(face));
    }
  }
  if (auto fields = table.find("fields"); fields != table.end() && fields->is_object()) {
    for (const auto& [field, list] : fields->items()) {
      std::vector<const FontFace*> chain;
      if (list.is_array()) {
        for (const auto& faceId : list) {
          if (!faceId.is_string()) continue;
          auto face = faces_.find(faceId.get<std::string>());
          if (face == faces_.end()) {
            Log::Warning("FontLibrary: field \"", field, "\" names unknown face ", faceId.dump());
            continue;
          }
          chain.push_back(&face->second);
        }
      }
      if (chain.empty()) {
        Log::Warning("FontLibrary: field \"", field, "\" has no usable face");
        continue;
      }
      chains_.emplace(field, std::move(chain));
    }
  }
  if (chains_.empty()) {
    Log::Warning("FontLibrary: ", tablePath.string(), " defines no usable font field");
    return false;
  }
  return true;
}

bool FontLibrary::HasField(std::string_view field) {
  EnsureLoaded();
  return chains_.find(field) != chains_.end();
}

std::vector<std::string> FontLibrary::FieldNames() {
  EnsureLoaded();
  std::vector<std::string> names;
  for (const auto& [field, chain] : chains_) names.push_back(field);
  return names;
}

// An unknown field gets the default field's chain, or the first chain if there is no default, and
// is logged once per name. The result is empty only when no chain was loaded.
const std::vector<const FontFace*>& FontLibrary::Chain(std::string_view field) {
  EnsureLoaded();
  if (auto chain = chains_.find(field); chain != chains_.end()) return chain->second;
  if (chains_.empty()) return emptyChain_;
  auto fallback = chains_.find(kDefaultField);
  if (fallback == chains_.end()) fallback = chains_.begin();
  if (reportedFields_.insert(std::string(field)).second) {
    Log::Warning("FontLibrary: unknown font field \"", field, "\", using \"", fallback->first,
                 "\"");
  }
  return fallback->second;
}

const FontFace* FontLibrary::Face(std::string_view faceId) {
  EnsureLoaded();
  auto face = faces_.find(faceId);
  return face == faces_.end() ? nullptr : &face->second;
}

// Creates an empty state at first use. Callers keep references to it while calling methods that
// look up the same id, which adds no entry.
FontLibrary::FaceState& FontLibrary::StateOf(const FontFace& face) { return states_[face.id]; }

const MappedFile* FontLibrary::FileOf(const FontFace& face, FaceState& state) {
  if (!state.file && !state.fileMapFailed) {
    state.file = MappedFile::Open(face.path);
    // SDL_RWFromConstMem takes the size as an int, so a file of 2147483648 bytes is one too large
    // and counts as not mapped. OpenUncached then opens it by path, while HarfBuzzFont gives up.
    state.fileMapFailed = !state.file || state.file->Size() > static_cast<std::size_t>(INT_MAX);
    if (state.fileMapFailed) state.file.reset();
  }
  return state.file.get();
}

std::shared_ptr<TTF_Font> FontLibrary::OpenUncached(const FontFace& face, int pixelSize) {
  std::unique_lock<std::mutex> lock(FaceOpening());
  if (!ttfInitialized_) {
    if (TTF_Init() != 0) {
      Log::Error("FontLibrary: TTF_Init failed: ", TTF_GetError());
      return nullptr;
    }
    ttfInitialized_ = true;
  }
  FaceState& state = StateOf(face);
  // SDL_ttf sizes are points at 72 dpi, which makes them pixels per em.
  TTF_Font* font = nullptr;
  if (const MappedFile* file = FileOf(face, state)) {
    SDL_RWops* bytes = SDL_RWFromConstMem(file->Data(), static_cast<int>(file->Size()));
    // The 1 hands the SDL_RWops to SDL_ttf, which frees it with the font or on failure. The mapped
    // bytes are not freed by it.
    if (bytes) font = TTF_OpenFontIndexRW(bytes, 1, pixelSize, face.index);
  } else {
    font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
  }
  lock.unlock();
  if (font == nullptr) {
    // Recording the face here also makes Open refuse it at every size until Clear. A failed
    // TTF_Init is not recorded, so that is tried again.
    if (reportedFaces_.insert(face.id).second) {
      Log::Error("FontLibrary: cannot open face \"", face.id, "\" (", face.path.string(),
                 "): ", TTF_GetError());
    }
    return nullptr;
  }
  // The font reads from the mapping for as long as it lives, wherever it is held.
  return std::shared_ptr<TTF_Font>(font, [file = state.file](TTF_Font* open) {
    std::lock_guard<std::mutex> closing(FaceOpening());
    TTF_CloseFont(open);
  });
}

// The fonts of a face are kept with the latest used first. An exact size is shared even while
// others hold it; otherwise an idle font is resized, and only then is a new one opened.
std::shared_ptr<TTF_Font> FontLibrary::Open(const FontFace& face, int pixelSize) {
  if (pixelSize < 1) pixelSize = 1;
  if (reportedFaces_.count(face.id) != 0) return nullptr;
  std::vector<SizedFont>& fonts = StateOf(face).fonts;
  auto bringToFront = [&fonts](std::vector<SizedFont>::iterator it) {
    // With sizes 12, 16, 20 and a request for 20, the order becomes 20, 12, 16.
    std::rotate(fonts.begin(), it, it + 1);
    return fonts.front().font;
  };
  if (auto same = std::find_if(fonts.begin(), fonts.end(), [pixelSize](const SizedFont& f) { return f.pixelSize == pixelSize; });
      same != fonts.end()) {
    return bringToFront(same);
  }
  // A font nobody holds any more is set to the new size: the face's tables stay read.
  for (auto it = fonts.begin(); it != fonts.end(); ++it) {
    // A count of 1 means only this cache holds the font. Resizing one that is held elsewhere would
    // change the size under its user.
    if (it->font.use_count() != 1 || TTF_SetFontSize(it->font.get(), pixelSize) != 0) continue;
    it->pixelSize = pixelSize;
    std::shared_ptr<TTF_Font> font = bringToFront(it);
    // Fonts opened beside it while others were held are not needed now.
    fonts.erase(std::remove_if(fonts.begin() + 1, fonts.end(), [](const SizedFont& f) { return f.font.use_count() == 1; }),
                fonts.end());
    return font;
  }
  std::shared_ptr<TTF_Font> font = OpenUncached(face, pixelSize);
  if (!font) return nullptr;
  fonts.insert(fonts.begin(), SizedFont{font, pixelSize});
  return font;
}

std::size_t FontLibrary::OpenFontCount() const {
  std::size_t count = 0;
  for (const auto& [id, state] : states_) count += state.fonts.size();
  return count;
}

// Both answers are cached per code point, including "no" for a face HarfBuzz cannot read. Glyph 0
// is the missing-glyph shape, so it does not count as covered.
bool FontLibrary::Covers(const FontFace& face, char32_t codePoint) {
  FaceState& state = StateOf(face);
  if (auto known = state.coverage.find(codePoint); known != state.coverage.end()) {
    return known->second;
  }
  hb_font_t* font = HarfBuzzFont(face);
  hb_codepoint_t glyph = 0;
  const bool covered = font != nullptr && hb_font_get_nominal_glyph(font, codePoint, &glyph) && glyph != 0;
  state.coverage.emplace(codePoint, covered);
  return covered;
}

// Direction and script stay set on the font, and Open may hand the same font to several users, so
// this has to be called before each run. A tag that is not 4 bytes becomes "Zyyy", the code for
// common script.
void FontLibrary::PrepareForRun(TTF_Font* font, std::string_view scriptTag, bool rightToLeft) {
  TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  const std::string tag = scriptTag.size() == 4 ? std::string(scriptTag) : std::string("Zyyy");
  TTF_SetFontScriptName(font, tag.c_str());
}

hb_font_t* FontLibrary::HarfBuzzFont(const FontFace& face) {
  FaceState& state = StateOf(face);
  if (state.harfBuzzFont != nullptr || state.harfBuzzFailed) return state.harfBuzzFont;
  const MappedFile* file = FileOf(face, state);
  if (file == nullptr) {
    state.harfBuzzFailed = true;
    return nullptr;
  }
  // HarfBuzz reads the tables it needs straight from the mapping, which the blob keeps alive.
  auto* holder = new std::shared_ptr<const MappedFile>(state.file);
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(file->Data()), static_cast<unsigned>(file->Size()),
                                   HB_MEMORY_MODE_READONLY, holder,
                                   [](void* held) { delete static_cast<std::shared_ptr<const MappedFile>*>(held); });
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(face.index));
  hb_blob_destroy(blob);
  // hb_face_create does not return null for unreadable data; it gives a face without glyphs, so
  // the count is what tells failure.
  if (hb_face_get_glyph_count(hbFace) == 0) {
    hb_face_destroy(hbFace);
    state.harfBuzzFailed = true;
    return nullptr;
  }
  state.harfBuzzFont = hb_font_create(hbFace);
  // The font holds its own reference to the face, and the face to the blob, so destroying the font
  // in Clear releases the whole chain.
  hb_face_destroy(hbFace);
  return state.harfBuzzFont;
}

}  // namespace glimmer
