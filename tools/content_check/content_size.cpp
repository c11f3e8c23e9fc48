/*
 * Adds up file sizes below a folder and words the total. Failures never throw from the walk: an
 * entry whose size cannot be read is skipped, while an error of the iterator ends the walk with
 * the sum so far.
 */
#include "content_size.h"

#include <cstdio>
#include <system_error>

namespace glimmer::content {

ContentSize ContentSize::Of(const std::filesystem::path& folder) {
  ContentSize size;
  std::error_code error;
  std::filesystem::recursive_directory_iterator it(folder, error);
  for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::error_code entryError;
    // The link test comes first because is_regular_file follows links and would accept a link to a
    // file.
    if (it->is_symlink(entryError) || !it->is_regular_file(entryError)) continue;
    const std::uintmax_t bytes = it->file_size(entryError);
    if (entryError) continue;
    size.bytes += bytes;
    ++size.files;
  }
  return size;
}

std::string ContentSize::Describe() const {
  char text[96];
  std::snprintf(text, sizeof text, "%ju bytes (%.1f MB) in %zu files", bytes, static_cast<double>(bytes) / 1e6,
                files);
  return text;
}

}  // namespace glimmer::content
