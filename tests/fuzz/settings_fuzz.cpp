// The settings file (JSON).
#include "app/app_settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  // The result is dropped: refusing the input is fine, crashing on it is not.
  glimmer::AppSettings::FromJson(glimmer::fuzz::Text(data, size), "/base", error);
  return 0;
}
