#include "scene/download_panels.h"

#include "game/game_manager.h"
#include "localization/localization.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scene/message_box.h"
#include "scene/scene_kit.h"

namespace glimmer {

SceneObject& BuildDownloadQuestion(SceneObject& canvas, GameManager& game, Localization& localization) {
  // Shown over the book: the shade keeps the book visible; the modal panel stops taps from reaching it.
  SceneObject& panel = kit::ModalPanel(canvas, "downloadDialog", false);
  kit::MakeImage(panel, "shade", "", {0, 0}, {2000, 3000}).color = {0, 0, 0, 0.45f};
  const MessageBox question = BuildMessageBox(panel, "downloadText");
  localization.downloadText = question.rightToLeftText;
  localization.downloadText1 = question.text;
  SceneObject& box = *question.box;
  kit::MakeIconButton(box, "downloadYesButton", "Sprites/UI/buttonWideGreen", "Sprites/UI/Buttons/yes", {-95, -140},
                      {160, 70}, [&game] { game.DownloadYes(); });
  kit::MakeIconButton(box, "downloadNoButton", "Sprites/UI/buttonWide", "Sprites/UI/Buttons/no", {95, -140},
                      {160, 70}, [&game] { game.DownloadNo(); });
  return panel;
}

}  // namespace glimmer
