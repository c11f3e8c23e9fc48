// The --script parser and its screen check.
#include "app/game_script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  if (const auto script = glimmer::GameScript::Parse(glimmer::fuzz::Text(data, size), error)) {
    script->FitsScreen(1080, 1920, error);
  }
  return 0;
}
