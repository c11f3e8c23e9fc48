#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "difference_line.h"

namespace glimmer::content {

// A package's level description: lines each ended by one carriage return, no line feeds.
class LevelDescription {
 public:
  // Parses what it can and appends every format fault to `problems`.
  static LevelDescription Parse(std::string_view text, std::vector<std::string>* problems);
  static std::string Format(const std::vector<DifferenceLine>& lines);

  // The lines of `level` in the order they appear.
  const std::vector<DifferenceLine>& LinesOf(int level) const;
  // Levels that have at least one line, ascending.
  std::vector<int> Levels() const;

 private:
  std::map<int, std::vector<DifferenceLine>> lines_;
};

}  // namespace glimmer::content
