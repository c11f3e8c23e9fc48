/*
 * Maps resource paths to files under the output root, and writes pictures and text there by way of
 * a temporary file renamed into place.
 */
#include "art_output.h"

#include <fstream>
#include <stdexcept>

namespace glimmer::art {

void ArtOutput::Save(const ArtSurface& picture, std::string_view resourcePath) {
  const std::filesystem::path file = root_ / (std::string(resourcePath) + ".png");
  if (!picture.SavePng(file)) {
    throw std::runtime_error("cannot write " + file.string());
  }
  // Reached only when SavePng succeeded, and not touched by SaveText, so the count covers saved
  // pictures alone.
  ++saved_;
}

void ArtOutput::SaveText(std::string_view relativeFile, const std::string& content) {
  const std::filesystem::path file = root_ / std::string(relativeFile);
  std::filesystem::create_directories(file.parent_path());
  const std::filesystem::path partial = file.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + partial.string());
  }
  // The stream's block has ended, so the file is closed before it takes its final name.
  std::filesystem::rename(partial, file);
}

}  // namespace glimmer::art
