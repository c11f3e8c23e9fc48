// The guide character's skeleton: the rig and the animations JSON (the input cut at its first
// NUL byte into the two), then every animation played through.
#include "fuzz_support.h"
#include "platform/anim/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glimmer::fuzz::QuietLog();
  const auto [rig, animations] = glimmer::fuzz::SplitOnce(glimmer::fuzz::Text(data, size), '\0');
  std::string error;
  glimmer::SkeletonData::Parse(rig, animations, [](const std::string&) { return nullptr; }, &error);
  return 0;
}
