// The level description text: split into lines, a level's five lines found and each parsed.
#include "fuzz_support.h"
#include "game/level_description.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using glimmer::LevelDescription;
  const auto lines = LevelDescription::SplitLines(glimmer::fuzz::Text(data, size));
  for (std::size_t j = 0; j + 1 < lines.size(); ++j) {
    const auto fields = LevelDescription::SplitFields(lines[j]);
    if (const auto level = LevelDescription::ParseInt(fields[0]); level && *level >= 1 && *level <= 200) {
      if (const auto line = LevelDescription::ParseLine(lines[j])) {
        // Accepted rectangles must lie in the original picture: the set-up relies on it.
        if (line->x < 0 || line->x + line->w > 480 || line->y < 25 || line->y + line->h > 375 || line->w < 1 ||
            line->h < 1) {
          __builtin_trap();
        }
        (void)glimmer::BottomUpRow(800, line->y + 350, line->h);
      }
    }
  }
  return 0;
}
