/*
 * Fills the rate dialog's message and title in the selected language from two packaged text tables
 * with one line per language. OnEnable loads a table only while it is empty but sets the texts on
 * every showing, so a language changed in between is picked up. Each line passes through MessageOf
 * or TitleOf, which strip its prefix, and then through Fill, which shapes it for the label.
 */
#include "services/rate_localization.h"

#include "game/level_description.h"
#include "localization/flags_values.h"
#include "localization/localization.h"
#include "platform/assets/packaged_resources.h"
#include "platform/text/right_to_left_shaper.h"
#include "platform/text/utf8.h"
#include "platform/ui/text_label.h"

namespace glimmer {

namespace {
// Drops the language code in front of a line, counted in characters, not bytes.
std::string DropFirstThree(const std::string& line) {
  // "EN Rate us" becomes "Rate us". Cutting bytes instead could split a multi-byte character; a
  // line of three characters or fewer gives an empty text.
  const std::u32string characters = Utf8::Decode(line);
  return characters.size() > 3 ? Utf8::Encode(characters.substr(3)) : std::string{};
}

void Fill(TextLabel* label, const std::string& text, int language) {
  if (!label) return;
  label->text = FlagsValues::ShapeForLanguage(text, language);
  // Set on every fill, so a label last used for a right-to-left language is reset for a
  // left-to-right one.
  label->rightToLeftVisual = FlagsValues::IsRightToLeft(language);
}
}  // namespace

std::string RateLocalization::MessageOf(const std::string& line) {
  std::string text;
  for (char c : line) {
    // A '#' in the table marks a line break, since a real one would end the entry: "EN
    // Hello#there" shows as two lines.
    if (c == '#') text += "\r\n";
    else text += c;
  }
  return DropFirstThree(text);
}

std::string RateLocalization::TitleOf(const std::string& line) { return DropFirstThree(line); }

void RateLocalization::OnEnable() {
  // 1.
  if (data.empty()) {
    tasset = PackagedResources::Instance().LoadText("Localization/Language/rate");
    if (tasset) data = LevelDescription::SplitLines(*tasset);
  }
  if (data1.empty()) {
    tasset1 = PackagedResources::Instance().LoadText("Localization/Language/rateus");
    if (tasset1) data1 = LevelDescription::SplitLines(*tasset1);
  }
  const int language = Localization::selectedLanguage;
  // 2. and 3. A table without the language keeps the texts the dialog was built with.
  if (language >= 0 && language < static_cast<int>(data.size())) Fill(message, MessageOf(data[language]), language);
  // The language number is the line index, so both tables must list languages in the same order;
  // each is range-checked alone because their lengths may differ.
  if (language >= 0 && language < static_cast<int>(data1.size())) Fill(title, TitleOf(data1[language]), language);
}

}  // namespace glimmer
