/*
 * Derives repeatable seeds and maps raw 32-bit draws onto ranges.
 */
#include "level_rng.h"

namespace glimmer::content {
namespace {

std::uint32_t Mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

}  // namespace

// Mixing after each addition makes the order of the inputs count, which a plain sum would lose.
std::uint32_t LevelRng::SeedFor(int package, int level, int attempt) {
  return Mix(Mix(Mix(0x61c88647U + static_cast<std::uint32_t>(package)) +
                 static_cast<std::uint32_t>(level)) +
             static_cast<std::uint32_t>(attempt) * 0x9e3779b9U);
}

int LevelRng::Int(int low, int high) {
  // An empty range returns low without using up a draw.
  if (high <= low) return low;
  const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
  // Scales the draw by its top bits: for 0 to 9, a draw of 0x80000000 gives 5.
  return low + static_cast<int>((static_cast<std::uint64_t>(Next()) * span) >> 32);
}

double LevelRng::Real(double low, double high) {
  return low + (high - low) * (static_cast<double>(Next()) / 4294967296.0);
}

}  // namespace glimmer::content
