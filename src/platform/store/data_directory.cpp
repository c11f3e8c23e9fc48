/*
 * Picks the data directory from the first usable source: the override, the environment, then a
 * home directory. It only builds the path and creates nothing.
 */
#include "platform/store/data_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace glimmer {

namespace {

constexpr const char* kAppFolder = "glimmerdown";

std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::filesystem::path HomeDirectory() {
  if (auto home = AbsoluteFromEnvironment("HOME")) return *home;
  // The account record may be missing or name no home, so each is tested before use.
  if (const passwd* account = getpwuid(getuid()); account && account->pw_dir && *account->pw_dir) {
    return account->pw_dir;
  }
  std::error_code code;
  // With an error code this returns an empty path on failure instead of throwing.
  return std::filesystem::temp_directory_path(code);
}

}  // namespace

std::filesystem::path DataDirectory::Resolve(std::optional<std::filesystem::path> overrideDir) {
  // Used as given, without the app folder appended.
  if (overrideDir && !overrideDir->empty()) return *overrideDir;
  if (auto data_home = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *data_home / kAppFolder;
  return HomeDirectory() / ".local" / "share" / kAppFolder;
}

}  // namespace glimmer
