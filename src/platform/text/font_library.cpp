#include "platform/text/font_library.h"

#include <SDL2/SDL_ttf.h>
#include <hb.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include <climits>

#include "platform/core/log.h"
#include "platform/core/mapped_file.h"

namespace glimmer {

namespace {

constexpr int kCoverageProbeSize = 16;

std::string OpenFontKey(const FontFace& face, int pixelSize) {
  return face.id + '@' + std::to_string(pixelSize);
}

}  // namespace

FontLibrary& FontLibrary::Instance() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() : FontLibrary(std::filesystem::path(GLIMMER_DEFAULT_RESOURCE_DIR)) {}

FontLibrary::FontLibrary(std::filesystem::path resourceRoot) : root_(std::move(resourceRoot)) {}

FontLibrary::~FontLibrary() {
  Clear();
  if (ttfInitialized_) TTF_Quit();
}

void FontLibrary::SetRoot(std::filesystem::path resourceRoot) {
  Clear();
  root_ = std::move(resourceRoot);
  ++revision_;
}

std::filesystem::path FontLibrary::TablePath() const { return root_ / "Fonts" / "fonts.json"; }

void FontLibrary::Clear() {
  openFonts_.clear();
  openFontIndex_.clear();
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

bool FontLibrary::EnsureLoaded() {
  if (!loadAttempted_) {
    loadAttempted_ = true;
    loaded_ = Load();
  }
  return loaded_;
}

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
        face.index = std::max<long>(0, index->get<long>());
      }
      if (auto script = entry.find("script"); script != entry.end() && script->is_string()) {
        face.script = script->get<std::string>();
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

FontLibrary::FaceState& FontLibrary::StateOf(const FontFace& face) { return states_[face.id]; }

std::shared_ptr<TTF_Font> FontLibrary::OpenUncached(const FontFace& face, int pixelSize) {
  if (!ttfInitialized_) {
    if (TTF_Init() != 0) {
      Log::Error("FontLibrary: TTF_Init failed: ", TTF_GetError());
      return nullptr;
    }
    ttfInitialized_ = true;
  }
  FaceState& state = StateOf(face);
  if (!state.file && !state.fileMapFailed) {
    state.file = MappedFile::Open(face.path);
    state.fileMapFailed = !state.file || state.file->Size() > static_cast<std::size_t>(INT_MAX);
    if (state.fileMapFailed) state.file.reset();
  }
  // SDL_ttf sizes are points at 72 dpi, which makes them pixels per em.
  TTF_Font* font = nullptr;
  if (state.file) {
    SDL_RWops* bytes = SDL_RWFromConstMem(state.file->Data(), static_cast<int>(state.file->Size()));
    if (bytes) font = TTF_OpenFontIndexRW(bytes, 1, pixelSize, face.index);
  } else {
    font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
  }
  if (font == nullptr) {
    if (reportedFaces_.insert(face.id).second) {
      Log::Error("FontLibrary: cannot open face \"", face.id, "\" (", face.path.string(),
                 "): ", TTF_GetError());
    }
    return nullptr;
  }
  // The font reads from the mapping for as long as it lives, wherever it is held.
  return std::shared_ptr<TTF_Font>(font, [file = state.file](TTF_Font* open) { TTF_CloseFont(open); });
}

std::shared_ptr<TTF_Font> FontLibrary::Open(const FontFace& face, int pixelSize) {
  if (pixelSize < 1) pixelSize = 1;
  const std::string key = OpenFontKey(face, pixelSize);
  if (auto found = openFontIndex_.find(key); found != openFontIndex_.end()) {
    openFonts_.splice(openFonts_.begin(), openFonts_, found->second);
    return found->second->font;
  }
  if (reportedFaces_.count(face.id) != 0) return nullptr;
  std::shared_ptr<TTF_Font> font = OpenUncached(face, pixelSize);
  if (!font) return nullptr;
  openFonts_.push_front(OpenFont{key, font});
  openFontIndex_[key] = openFonts_.begin();
  while (openFonts_.size() > kMaxOpenFonts) {
    openFontIndex_.erase(openFonts_.back().key);
    openFonts_.pop_back();
  }
  return font;
}

bool FontLibrary::Covers(const FontFace& face, char32_t codePoint) {
  FaceState& state = StateOf(face);
  if (auto known = state.coverage.find(codePoint); known != state.coverage.end()) {
    return known->second;
  }
  if (!state.coverageFont && !state.coverageOpenFailed) {
    state.coverageFont = OpenUncached(face, kCoverageProbeSize);
    state.coverageOpenFailed = !state.coverageFont;
  }
  const bool covered =
      state.coverageFont && TTF_GlyphIsProvided32(state.coverageFont.get(), codePoint) != 0;
  state.coverage.emplace(codePoint, covered);
  return covered;
}

void FontLibrary::PrepareForRun(TTF_Font* font, std::string_view scriptTag, bool rightToLeft) {
  TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  const std::string tag = scriptTag.size() == 4 ? std::string(scriptTag) : std::string("Zyyy");
  TTF_SetFontScriptName(font, tag.c_str());
}

hb_font_t* FontLibrary::HarfBuzzFont(const FontFace& face) {
  FaceState& state = StateOf(face);
  if (state.harfBuzzFont != nullptr || state.harfBuzzFailed) return state.harfBuzzFont;
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(face.path.c_str());
  if (blob == nullptr) {
    state.harfBuzzFailed = true;
    return nullptr;
  }
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(face.index));
  hb_blob_destroy(blob);
  if (hb_face_get_glyph_count(hbFace) == 0) {
    hb_face_destroy(hbFace);
    state.harfBuzzFailed = true;
    return nullptr;
  }
  state.harfBuzzFont = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  return state.harfBuzzFont;
}

}  // namespace glimmer
