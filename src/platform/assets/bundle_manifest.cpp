/*
 * Writes and reads a line-based text listing files with their sizes and SHA-256 digests, and
 * computes such a line's data from a file on disk. Describe measures and hashes a file, Add
 * collects the entry, and Format turns the list into the text that Parse accepts. Parse is strict
 * and gives up at the first bad line, so a caller gets a complete manifest or none.
 */
#include "platform/assets/bundle_manifest.h"

#include <charconv>
#include <fstream>
#include <vector>

#include "platform/core/sha256_stream.h"

namespace glimmer {
namespace {

// 64 characters are the 32 bytes of a SHA-256 in hex. Upper case is refused, so equal digests are
// also equal as strings.
bool IsHexDigest(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

const BundleManifest::Entry* BundleManifest::Find(std::string_view fileName) const {
  for (const Entry& entry : entries_) {
    if (entry.fileName == fileName) return &entry;
  }
  return nullptr;
}

// Names are written as they are, so they must hold no space or line end: Parse splits on both.
std::string BundleManifest::Format() const {
  std::string text(kHeader);
  text += '\n';
  for (const Entry& entry : entries_) {
    text += entry.fileName + " " + std::to_string(entry.size) + " " + entry.sha256 + "\n";
  }
  return text;
}

std::optional<BundleManifest> BundleManifest::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string reason) -> std::optional<BundleManifest> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  BundleManifest manifest;
  std::size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // Requiring the final line end catches a text cut off in the middle of its last line.
    if (end == std::string_view::npos) return fail("the last line has no line end");
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (lineNumber++ == 0) {
      if (line != kHeader) return fail("not a bundle manifest of version 1");
      continue;
    }
    const std::size_t first = line.find(' ');
    // Exactly two spaces must be present. In "a.bin 12 <digest>" first is 5 and second is 8, so
    // the size field is the 2 characters from index 6.
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
      return fail("line " + std::to_string(lineNumber) + " does not have three fields");
    }
    Entry entry;
    entry.fileName = std::string(line.substr(0, first));
    const std::string_view size = line.substr(first + 1, second - first - 1);
    // Overflow shows in ec, while trailing characters, as in "12x", leave ptr short of the end;
    // both must be checked.
    const auto parsed = std::from_chars(size.data(), size.data() + size.size(), entry.size);
    if (entry.fileName.empty() || size.empty() || parsed.ec != std::errc() ||
        parsed.ptr != size.data() + size.size()) {
      return fail("line " + std::to_string(lineNumber) + " has no valid name and size");
    }
    entry.sha256 = std::string(line.substr(second + 1));
    if (!IsHexDigest(entry.sha256)) {
      return fail("line " + std::to_string(lineNumber) + " has no SHA-256 digest");
    }
    manifest.Add(std::move(entry));
  }
  // Only an empty text gets here with no line counted; a header alone is a valid manifest without
  // entries.
  if (lineNumber == 0) return fail("empty manifest");
  return manifest;
}

std::string BundleManifest::Sha256Hex(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  Sha256Stream digest;
  std::vector<char> buffer(1 << 16);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last, short read sets the stream's fail state but still delivers bytes, so gcount
    // decides what is hashed before the loop ends.
    const std::streamsize got = in.gcount();
    if (got > 0 && !digest.Update(buffer.data(), static_cast<std::size_t>(got))) return {};
  }
  if (in.bad()) return {};
  return digest.FinishHex();
}

std::optional<BundleManifest::Entry> BundleManifest::Describe(const std::filesystem::path& file) {
  std::error_code code;
  const std::uintmax_t size = std::filesystem::file_size(file, code);
  if (code) return std::nullopt;
  std::string digest = Sha256Hex(file);
  if (digest.empty()) return std::nullopt;
  return Entry{file.filename().string(), static_cast<std::uint64_t>(size), std::move(digest)};
}

}  // namespace glimmer
