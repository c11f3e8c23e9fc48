/*
 * Builds the dialog box of a message panel and hands its two labels and typing sound to one
 * PanelMessages, which the caller gets back with them.
 */
#include "scene/message_box.h"

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "presentation/panel_messages.h"
#include "scene/scene_kit.h"

namespace glimmer {

MessageBox BuildMessageBox(SceneObject& panel, const std::string& labelName) {
  const Color ink = Color::FromBytes(74, 46, 24);
  MessageBox built;
  built.box = &kit::Node(kit::SafeArea(panel), "box", {0, 0}, {440, 420});
  kit::MakeImage(*built.box, "Sprites/UI/dialog");
  built.rightToLeftText = &kit::MakeLabel(*built.box, labelName, "", {0, 40}, {360, 240}, 28, ink);
  // Only this label is set to right-to-left; both cover the same area, so text in both at once
  // would overlap.
  built.rightToLeftText->rightToLeftVisual = true;
  built.text = &kit::MakeLabel(*built.box, labelName + "1", "", {0, 40}, {360, 240}, 28, ink);
  // The controller and its sound sit outside the box, so hiding the box alone leaves them active.
  built.messages = &panel.AddComponent<PanelMessages>();
  built.messages->messageText = built.rightToLeftText;
  built.messages->messageText1 = built.text;
  SceneObject& typingSound = panel.CreateChild("typingAudio");
  built.messages->sfxAudio = &typingSound.AddComponent<AudioSource>();
  built.messages->typeWriterSfx = AudioClips::Load("Sounds/typing");
  return built;
}

}  // namespace glimmer
