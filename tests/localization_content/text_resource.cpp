/*
 * Loads a file's bytes unchanged and cuts them at a separator, keeping empty pieces.
 */
#include "text_resource.h"

#include <fstream>
#include <iterator>

namespace glimmer::testing {

std::optional<TextResource> TextResource::Read(const std::filesystem::path& path) {
  // Binary mode stops Windows from translating line endings.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  TextResource resource;
  resource.raw_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  resource.lines_ = Split(resource.raw_, '\r');
  // Split returns at least one piece even for empty text, so back() and pop_back() are valid.
  // "a\rb" gives the line "a" and the trailing piece "b".
  resource.trailing_ = resource.lines_.back();
  resource.lines_.pop_back();
  return resource;
}

std::vector<std::string> TextResource::Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, start)) {
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

}  // namespace glimmer::testing
