#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimmer::testing {

// A generated text file read the way the game reads it: cut into lines at each carriage
// return only, keeping empty pieces. A well-formed file ends in a carriage return, so its last
// piece is empty; Lines() leaves that piece out and TrailingPiece() shows what was there.
class TextResource {
 public:
  static std::optional<TextResource> Read(const std::filesystem::path& path);

  const std::string& Raw() const { return raw_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& TrailingPiece() const { return trailing_; }

  static std::vector<std::string> Split(std::string_view text, char separator);

 private:
  std::string raw_;
  std::vector<std::string> lines_;
  std::string trailing_;
};

}  // namespace glimmer::testing
