#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace glimmer {

// The id of a parameter name (32-bit FNV-1a), stable across runs and platforms.
constexpr int AnimatorParameterId(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

enum class AnimatorParameterType { Float, Bool, Trigger };

// A declared parameter of an animator controller and its value when an animator starts.
struct AnimatorParameter {
  std::string name;
  int id = 0;  // AnimatorParameterId(name)
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  bool defaultBool = false;
};

}  // namespace glimmer
