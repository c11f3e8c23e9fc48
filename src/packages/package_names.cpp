/*
 * Capitalises package names and joins the download address of a package's files.
 */
#include "packages/package_names.h"

#include <cctype>

namespace glimmer {

std::string PackageNames::Upper(std::string_view packageName) {
  std::string upper(packageName);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// No slash is put after base, so it must end with one.
std::string PackageNames::DownloadAddress(std::string_view base, std::string_view p, std::string_view file) {
  return std::string(base) + "asset_bundles/android/" + std::string(p) + "/" + std::string(file);
}

}  // namespace glimmer
