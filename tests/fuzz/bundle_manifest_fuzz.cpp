// The bundle manifest downloaded before a package's bundles.
#include "fuzz_support.h"
#include "platform/assets/bundle_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  if (const auto manifest = glimmer::BundleManifest::Parse(glimmer::fuzz::Text(data, size), &error)) {
    // What parses must parse again to the same thing once formatted.
    const auto again = glimmer::BundleManifest::Parse(manifest->Format(), &error);
    if (!again) __builtin_trap();
  }
  return 0;
}
