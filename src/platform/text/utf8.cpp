/*
 * Converts between UTF-8 bytes and code points, putting U+FFFD in place of whatever is invalid
 * instead of reporting an error. Decode reads a lead byte, derives the sequence length and the
 * allowed second byte from it, then gathers six bits from each following byte. Encode passes each
 * code point to Append, which picks one to four bytes by its size.
 */
#include "platform/text/utf8.h"

namespace glimmer {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::u32string Utf8::Decode(std::string_view utf8) {
  std::u32string out;
  // Each code point takes at least one byte, so this is enough for the whole result.
  out.reserve(utf8.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int length = 0;
    char32_t value = 0;
    // The allowed range of the second byte narrows for E0, ED, F0 and F4 so that overlong
    // forms, surrogates and values past U+10FFFF are rejected at the first byte that shows it.
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms; they end in the
    // replacement branch below.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      value = lead & 0x0F;
      if (lead == 0xE0) secondLow = 0xA0;
      if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      value = lead & 0x07;
      if (lead == 0xF0) secondLow = 0x90;
      if (lead == 0xF4) secondHigh = 0x8F;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Counts the lead and the accepted bytes only. A byte that fails is not consumed and is read
    // again as a possible lead: E2 82 41 gives one U+FFFD, then 'A'.
    std::size_t consumed = 1;
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      if (i + consumed >= size) {
        valid = false;
        break;
      }
      const unsigned char byte = bytes[i + consumed];
      const bool inRange =
          k == 1 ? (byte >= secondLow && byte <= secondHigh) : IsContinuation(byte);
      if (!inRange) {
        valid = false;
        break;
      }
      // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
      value = (value << 6) | (byte & 0x3F);
      ++consumed;
    }
    out.push_back(valid ? value : kReplacement);
    i += consumed;
  }
  return out;
}

void Utf8::Append(std::string& out, char32_t cp) {
  // The replacement itself falls in the three-byte branch below.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Utf8::Encode(std::u32string_view text) {
  std::string out;
  // A lower bound only; text beyond ASCII makes the string grow.
  out.reserve(text.size());
  for (char32_t cp : text) Append(out, cp);
  return out;
}

}  // namespace glimmer
