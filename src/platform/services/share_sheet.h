#pragma once

#include <string>

namespace glimmer {

// The system's share sheet. The desktop shares by mail: a mail draft holding the title as its
// subject and the text as its body, opened in the desktop's mail program.
class ShareSheet {
 public:
  void SetTitle(std::string title) { title_ = std::move(title); }
  void SetText(std::string text) { text_ = std::move(text); }
  // Opens the share; false when it could not be started.
  bool Share() const;

  // The mail link that carries the title and the text, each percent-encoded.
  static std::string MailLink(const std::string& subject, const std::string& body);

 private:
  std::string title_;
  std::string text_;
};

}  // namespace glimmer
