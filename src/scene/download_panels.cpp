#include "scene/download_panels.h"

#include "game/game_manager.h"
#include "localization/localization.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "presentation/panel_messages.h"
#include "scene/scene_kit.h"

namespace glimmer {

namespace {
const Color kInk = Color::FromBytes(74, 46, 24);
}  // namespace

SceneObject& BuildDownloadQuestion(SceneObject& canvas, GameManager& game, Localization& localization) {
  SceneObject& panel = kit::Panel(canvas, "downloadDialog", false);
  // Shown over the book: the shade keeps the book visible and stops taps from reaching it.
  kit::MakeImage(panel, "shade", "", {0, 0}, {2000, 3000}).color = {0, 0, 0, 0.45f};
  SceneObject& box = kit::Node(panel, "box", {0, 0}, {440, 420});
  kit::MakeImage(box, "Sprites/UI/dialog");
  TextLabel& rightToLeft = kit::MakeLabel(box, "downloadText", "", {0, 40}, {360, 240}, 28, kInk);
  rightToLeft.rightToLeftVisual = true;
  TextLabel& leftToRight = kit::MakeLabel(box, "downloadText1", "", {0, 40}, {360, 240}, 28, kInk);
  localization.downloadText = &rightToLeft;
  localization.downloadText1 = &leftToRight;
  PanelMessages& messages = panel.AddComponent<PanelMessages>();
  messages.messageText = &rightToLeft;
  messages.messageText1 = &leftToRight;
  SceneObject& typingSound = panel.CreateChild("typingAudio");
  messages.sfxAudio = &typingSound.AddComponent<AudioSource>();
  messages.typeWriterSfx = AudioClips::Load("Sounds/typing");
  kit::MakeIconButton(box, "downloadYesButton", "Sprites/UI/buttonWideGreen", "Sprites/UI/Buttons/yes", {-95, -140},
                      {160, 70}, [&game] { game.DownloadYes(); });
  kit::MakeIconButton(box, "downloadNoButton", "Sprites/UI/buttonWide", "Sprites/UI/Buttons/no", {95, -140},
                      {160, 70}, [&game] { game.DownloadNo(); });
  return panel;
}

}  // namespace glimmer
