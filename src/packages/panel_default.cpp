/*
 * Fills the panel's title with one field of the status text for the selected language. The text
 * and its lines are kept between openings, while the fields are split afresh each time, so a
 * changed language shows at the next opening.
 */
#include "packages/panel_default.h"

#include "game/level_description.h"
#include "localization/flags_values.h"
#include "localization/localization.h"
#include "platform/assets/packaged_resources.h"
#include "platform/text/right_to_left_shaper.h"
#include "platform/ui/text_label.h"

namespace glimmer {

void PanelDefault::OnEnable() {
  // A load that gave nothing is tried again at the next opening.
  if (!status) status = PackagedResources::Instance().LoadText("Localization/Language/status");
  if (data.empty() && status) data = LevelDescription::SplitLines(*status);
  const int language = Localization::selectedLanguage;
  messages = language >= 0 && language < static_cast<int>(data.size()) ? LevelDescription::SplitFields(data[language])
                                                                        : std::vector<std::string>{};
  if (!title) return;
  // The title is the fourth field; a shorter line or an out-of-range language leaves it empty.
  const std::string done = messages.size() > 3 ? messages[3] : "";
  const bool rightToLeft = FlagsValues::IsRightToLeft(language);
  title->text = FlagsValues::ShapeForLanguage(done, language);
  title->rightToLeftVisual = rightToLeft;
}

}  // namespace glimmer
