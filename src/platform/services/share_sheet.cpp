#include "platform/services/share_sheet.h"

#include "platform/services/url_opener.h"

namespace glimmer {

namespace {
// Everything but the unreserved characters is encoded, so no text can add a header or a recipient.
std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
}  // namespace

std::string ShareSheet::MailLink(const std::string& subject, const std::string& body) {
  return "mailto:?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

bool ShareSheet::Share() const { return UrlOpener::Open(MailLink(title_, text_)); }

}  // namespace glimmer
