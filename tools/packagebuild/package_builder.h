#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "difference_finder.h"
#include "rgb_image.h"

namespace glimmer::content {

// Makes a downloadable package of the game from a folder of picture pairs, each an original
// "<stem>_original.<png|jpg|jpeg>" and its changed copy "<stem>_changed.<...>" of any size.
// Pairs are taken in the order of their stems; the package's 200 levels go round them again
// when there are fewer.
class PackageBuilder {
 public:
  struct Options {
    std::string name;               // one of the downloadable packages' names
    std::filesystem::path pairs;    // the folder of pairs
    std::filesystem::path server;   // the package server tree to write into
    unsigned threads = 0;           // 0: one per core this process may use
  };
  struct Pair {
    std::string stem;
    std::filesystem::path original;
    std::filesystem::path changed;
  };
  // One pair made ready for the game: both pictures fitted to the frame and five rectangles.
  struct Level {
    RgbImage original;
    RgbImage changed;
    std::vector<FoundDifference> differences;
  };

  // The pairs of `folder`, sorted by stem; files that belong to no pair are told in `notes`.
  static std::vector<Pair> FindPairs(const std::filesystem::path& folder,
                                     std::vector<std::string>* notes);
  // Reads, fits and measures one pair; nullopt and the reason when it cannot be a level.
  static std::optional<Level> MakeLevel(const Pair& pair, std::string* refusal);
  // Builds the whole package, telling `log` why each pair was taken or refused. Returns the
  // exit status: 0 when the package was written.
  static int Build(const Options& options, std::FILE* log);
};

}  // namespace glimmer::content
