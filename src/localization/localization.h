#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace glimmer {

class PackageManager;
class GameManager;
class TextLabel;

// Selected language, the level texts and the package title table. Sits on the game
// controller's object.
class Localization : public Component {
 public:
  PackageManager* pManager = nullptr;
  GameManager* gManager = nullptr;

  static inline std::string hintInfo;
  static inline int selectedLanguage = 0;
  static inline std::vector<std::string> hints;
  static inline std::vector<std::string> gamenames;
  static inline std::vector<std::string> data;
  std::vector<std::string> translation;

  // Makes the language the selected one, reloads the level texts and stores the choice.
  void UpdateUI(int selectedLang);
  void SetFont(int selectedLaguage);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  void LoadLevelTexts();
};

}  // namespace glimmer
