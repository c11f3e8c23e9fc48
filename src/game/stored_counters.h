#pragma once

#include <algorithm>
#include <cstdint>

namespace glimmer {

// Counters read from the preference store may hold anything a damaged or edited file gives; they
// are clamped to what the game can reach on read, and additions saturate instead of wrapping.
namespace StoredCounters {

// Far more coins than play can earn, and still shown in full by every coin label.
inline constexpr int kMaxCoins = 999'999'999;

constexpr int Clamped(int value, int low, int high) { return std::clamp(value, low, high); }

constexpr int SaturatingAdd(int value, int amount, int low, int high) {
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{value} + amount, low, high));
}

}  // namespace StoredCounters
}  // namespace glimmer
