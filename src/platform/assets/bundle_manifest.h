#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimmer {

// The "AssetBundles" file beside a package's two bundles on the package server: a small text
//   glimmerdown-bundle-manifest 1
//   <file name> <byte size> <sha-256 in lower-case hex>
// one line per bundle, lines ended by '\n'. It lets a mirror or a later client verify a
// download; the game stores it with the package and does not need to read it.
class BundleManifest {
 public:
  static constexpr std::string_view kHeader = "glimmerdown-bundle-manifest 1";

  struct Entry {
    std::string fileName;
    std::uint64_t size = 0;
    std::string sha256;
    bool operator==(const Entry&) const = default;
  };

  void Add(Entry entry) { entries_.push_back(std::move(entry)); }
  const std::vector<Entry>& Entries() const { return entries_; }
  const Entry* Find(std::string_view fileName) const;

  std::string Format() const;
  // nullopt (and the reason) for a text that is not a manifest of this version.
  static std::optional<BundleManifest> Parse(std::string_view text, std::string* error = nullptr);

  // The entry describing a file as it is on disk; nullopt if it cannot be read.
  static std::optional<Entry> Describe(const std::filesystem::path& file);
  // SHA-256 of a file's bytes in lower-case hex; empty if the file cannot be read.
  static std::string Sha256Hex(const std::filesystem::path& file);

 private:
  std::vector<Entry> entries_;
};

}  // namespace glimmer
