#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace glimmer {

class TextLabel;

// Fills a rate dialog's title and message in the selected language when the dialog opens.
class RateLocalization : public Component {
 public:
  TextLabel* title = nullptr;
  TextLabel* message = nullptr;
  std::optional<std::string> tasset;
  std::optional<std::string> tasset1;
  // The lines of "Localization/Language/rate" and "Localization/Language/rateus", loaded once per run.
  static inline std::vector<std::string> data;
  static inline std::vector<std::string> data1;

  // The message line as shown: each "#" a line break, the first three characters dropped.
  static std::string MessageOf(const std::string& line);
  // The title line as shown: the first three characters dropped.
  static std::string TitleOf(const std::string& line);

 protected:
  void OnEnable() override;
};

}  // namespace glimmer
