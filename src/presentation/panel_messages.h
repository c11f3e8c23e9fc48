#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace glimmer {

class AudioSource;
class AudioClip;
class TextLabel;

// The welcome, book-introduction and download messages: picks the text for the message kind
// and types it out with a looping typing sound.
class PanelMessages : public Component {
 public:
  AudioSource* sfxAudio = nullptr;
  std::shared_ptr<AudioClip> typeWriterSfx;
  TextLabel* messageText = nullptr;   // right-to-left languages, shaped into display order
  TextLabel* messageText1 = nullptr;  // all others
  static inline std::string message;
  static inline bool TypeWriterEnabled = true;
  std::vector<std::string> data;
  // 0 welcome, 1 book introduction, 2 download invitation.
  static inline int TYPE = 0;
  // 1 from the first start until the player has closed the welcome message, which is shown again
  // at every start meanwhile.
  static constexpr const char* kWelcomePendingKey = "WelcomePending";

  void ClosePanel();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine AnimateText();
  // Puts text (in reading order) into the label of the selected language's direction.
  void ShowText(const std::string& logicalText);
  void ShowWhole() { ShowText(message); }
  void StopTypingSound();
  static std::string TextResourceFor(int type);
};

}  // namespace glimmer
