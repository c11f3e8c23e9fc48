#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace glimmer::content {

// The generator's only source of chance. std::mt19937's output sequence is fixed by the
// standard; the std:: distributions are not, so the mapping to ranges is done here.
class LevelRng {
 public:
  explicit LevelRng(std::uint32_t seed) : engine_(seed) {}

  // A seed per package, level and attempt (a failed attempt retries with the next one).
  static std::uint32_t SeedFor(int package, int level, int attempt);

  std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }
  // Uniform integer in [low, high].
  int Int(int low, int high);
  // Uniform real in [low, high).
  double Real(double low, double high);
  bool Chance(double probability) { return Real(0.0, 1.0) < probability; }

  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Int(0, static_cast<int>(items.size()) - 1))];
  }
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
      std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(Int(0, i))]);
    }
  }

 private:
  std::mt19937 engine_;
};

}  // namespace glimmer::content
