#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

namespace glimmer {

// A file's bytes mapped read-only into memory: pages come from the system's file cache as they
// are read, so readers that jump around a big file (a font's tables and glyphs) cost neither
// read calls nor a private copy of the whole file.
class MappedFile {
 public:
  // Null when the file cannot be opened or mapped, or is empty.
  static std::shared_ptr<const MappedFile> Open(const std::filesystem::path& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const unsigned char* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  MappedFile(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  const unsigned char* data_;
  std::size_t size_;
};

}  // namespace glimmer
