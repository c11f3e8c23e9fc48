/*
 * Answers from directory listings alone, without creating a GL context: the software override is
 * tested first, then names under the device directory are matched by prefix.
 */
#include "platform/sdl/graphics_hardware.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace glimmer {

namespace {

// A missing or unreadable directory sets the error code instead of throwing, which ends the loop
// and counts as no match. "renderD128" matches "renderD".
bool AnyEntryStartingWith(const std::filesystem::path& directory, std::string_view prefix) {
  std::error_code code;
  for (std::filesystem::directory_iterator entry(directory, code), end; !code && entry != end;
       entry.increment(code)) {
    if (entry->path().filename().string().starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace

bool GraphicsHardwarePresent(const std::filesystem::path& devices, const char* alwaysSoftware) {
  // Mesa reads the variable as a boolean: anything but "0" and "false" asks for software.
  if (alwaysSoftware && *alwaysSoftware && std::string_view(alwaysSoftware) != "0" &&
      std::string_view(alwaysSoftware) != "false") {
    return false;
  }
  return AnyEntryStartingWith(devices / "dri", "renderD") || AnyEntryStartingWith(devices / "dri", "card") ||
         AnyEntryStartingWith(devices, "nvidia");
}

bool GraphicsHardwarePresent() { return GraphicsHardwarePresent("/dev", std::getenv("LIBGL_ALWAYS_SOFTWARE")); }

}  // namespace glimmer
