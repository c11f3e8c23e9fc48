#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace glimmer::content {

// Writes a content bundle: pictures stored as they are (PNG is compressed already), texts
// deflated. The archive is written beside the target and renamed over it, and entries carry a
// fixed time stamp, so the same assets always give the same bytes.
class BundleWriter {
 public:
  void AddPictureFile(std::string name, std::filesystem::path pngFile);
  void AddPicture(std::string name, std::string pngBytes);
  void AddText(std::string name, std::string utf8);
  // Raw entry, for tests that craft bundles; `store` skips compression.
  void AddEntry(std::string entryName, std::string bytes, bool store);

  bool Write(const std::filesystem::path& path, std::string* error) const;

 private:
  struct Entry {
    std::string entryName;
    std::filesystem::path file;  // read from here when set, else `bytes`
    std::string bytes;
    bool store = true;
  };
  std::vector<Entry> entries_;
};

}  // namespace glimmer::content
