#pragma once

#include <string>
#include <string_view>

namespace glimmer {

// UTF-8 <-> UTF-32 conversion that never fails: every ill-formed sequence (stray continuation
// bytes, overlong forms, surrogates, values past U+10FFFF, truncated tails) becomes one U+FFFD per
// maximal invalid subpart, as the Unicode standard recommends.
class Utf8 {
 public:
  static constexpr char32_t kReplacement = U'\uFFFD';

  static std::u32string Decode(std::string_view utf8);
  static std::string Encode(std::u32string_view text);
  // Appends one code point; invalid values (surrogates, > U+10FFFF) are written as U+FFFD.
  static void Append(std::string& out, char32_t codePoint);
};

}  // namespace glimmer
