/*
 * Loads the undecoded bytes of a named PNG from a folder; on failure the message gives the file
 * name without its folder.
 */
#include "folder_picture_source.h"

#include <fstream>
#include <iterator>

namespace glimmer::content {

std::optional<std::string> FolderPictureSource::ReadPng(std::string_view name,
                                                        std::string* error) const {
  const std::string file = std::string(name) + ".png";
  // Binary mode keeps the bytes exact on platforms that translate line ends in text mode.
  std::ifstream stream(folder_ / file, std::ios::binary);
  if (!stream) {
    *error = file + " is missing";
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) {
    *error = file + " cannot be read";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace glimmer::content
