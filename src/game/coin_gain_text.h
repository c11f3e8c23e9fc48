#pragma once

#include <string>

namespace glimmer {

// "+" and a number of coins won, as the reward and award labels show it. Appended rather than
// written `"+" + std::to_string(coins)`, whose insert GCC 12 at -O3 takes for an overlapping copy.
inline std::string CoinGainText(int coins) {
  std::string text = "+";
  text += std::to_string(coins);
  return text;
}

}  // namespace glimmer
