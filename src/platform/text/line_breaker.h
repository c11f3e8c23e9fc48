#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace glimmer {

// A place where a line may end. The code points [begin, end) vanish when the line breaks
// there (the spaces between two words, a zero-width space); begin == end for a break between
// two characters (CJK, Thai).
struct BreakOpportunity {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const BreakOpportunity&) const = default;
};

// Where the lines of one paragraph may break. Thai, written without spaces, breaks between the
// words of libthai's dictionary (between clusters, never after a leading vowel or before a
// following vowel or mark, should the dictionary be missing); CJK between characters with the
// common line-start and line-end rules for punctuation and small kana.
class LineBreaker {
 public:
  // In increasing order; never at the start or end of the paragraph.
  static std::vector<BreakOpportunity> Opportunities(std::u32string_view paragraph);
  // Cluster boundaries inside [begin, end), for splitting a word wider than the line.
  static std::vector<std::size_t> ClusterBoundaries(std::u32string_view paragraph,
                                                    std::size_t begin, std::size_t end);
};

}  // namespace glimmer
