#pragma once

#include <string_view>

namespace glimmer {

// A byte below 0x20 or DEL: nothing a path or an address of ours holds. A NUL in a path would
// cut it short where the system reads it, so that it names another file than the one checked.
constexpr bool HasControlCharacter(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  }
  return false;
}

}  // namespace glimmer
