#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"

namespace glimmer {

class PackageManager;
class GameManager;
class TextLabel;
class Button;

// The selected language: level texts, the captions of the menus and dialogs, their fonts and
// right-to-left shaping. Sits on the game controller's object; the scene sets the references,
// and a label left null is simply skipped.
class Localization : public Component {
 public:
  PackageManager* pManager = nullptr;

  // The eight fonts of the languages, as font fields of "Fonts/fonts.json".
  std::string hind = "hind";
  std::string mPlus1p = "mPlus1p";
  std::string notoSerifBengali = "notoSerifBengali";
  std::string zCoolKuaiLeRegula = "zCoolKuaiLeRegula";
  std::string sunFlower = "sunFlower";
  std::string notoSerifMalayalam = "notoSerifMalayalam";
  std::string notoNastaliqUrdu = "notoNastaliqUrdu";
  std::string notoSerifThai = "notoSerifThai";

  // Captions filled from the language table.
  TextLabel* languageText = nullptr;
  TextLabel* shopText = nullptr;
  TextLabel* infoText = nullptr;
  TextLabel* quitGameText = nullptr;
  TextLabel* resetGameText = nullptr;
  TextLabel* levelsText = nullptr;
  // The titles on the ribbons of the info panel and the shop: the info and shop captions again.
  TextLabel* infoTitle = nullptr;
  TextLabel* shopTitle = nullptr;
  // Message and status labels: other controllers set their texts; here they get their font
  // (and the status labels their shaping).
  TextLabel* welcomeText = nullptr;
  TextLabel* welcomeText1 = nullptr;
  TextLabel* downloadText = nullptr;
  TextLabel* downloadText1 = nullptr;
  TextLabel* introText = nullptr;
  TextLabel* introText1 = nullptr;
  TextLabel* statusText = nullptr;
  TextLabel* statusText1 = nullptr;
  // Yes and no of the quit question, the start-over question and the two rate dialogs.
  TextLabel* yesQuitText = nullptr;
  TextLabel* noQuitText = nullptr;
  TextLabel* yesStartOverText = nullptr;
  TextLabel* noStartOverText = nullptr;
  TextLabel* yesRateStartText = nullptr;
  TextLabel* noRateStartText = nullptr;
  TextLabel* yesRateText = nullptr;
  TextLabel* noRateText = nullptr;
  // The sentences of the quit and start-over questions, from "Localization/Language/questions"
  // (line n: field 1 the quit question, field 2 the start-over question).
  TextLabel* quitQuestionText = nullptr;
  TextLabel* startOverQuestionText = nullptr;
  // Book title and rate dialog labels: font and shaping only.
  TextLabel* settingsTitle = nullptr;
  TextLabel* rateTitle = nullptr;
  TextLabel* rateTitle1 = nullptr;
  TextLabel* rateMessage = nullptr;
  TextLabel* rateMessage1 = nullptr;

  // The language table as loaded by the last UpdateUI.
  std::string languages;
  // Level text labels of the completion panel; they take the font of languageText.
  TextLabel* hintText = nullptr;
  TextLabel* hintText1 = nullptr;

  static inline std::string hintInfo;
  static inline int selectedLanguage = 0;
  // The level texts of the active package in the selected language, index = level - 1.
  static inline std::vector<std::string> hints;
  // Lines of the language table.
  std::vector<std::string> translation;
  // The package title table as loaded at creation.
  std::string gameName;
  // Fields of the selected language's line of the package title table: field p + 1 is the
  // title of package p.
  static inline std::vector<std::string> gamenames;
  // Lines of the package title table.
  static inline std::vector<std::string> data;

  GameManager* gManager = nullptr;

  // Makes the language the selected one; reloads the level texts, captions and fonts and
  // stores the choice.
  void UpdateUI(int selectedLang);
  // Gives every registered label the language's font.
  void SetFont(int selectedLaguage);
  // A language button of the flags panel: its object is named "button" + flag number, and the
  // flag number is the selected language + 1.
  void OnClicked(Button& button);

  // The font of a font field of the languages table ("mPlus1p" for an unknown one).
  const std::string& FontOfField(const std::string& field) const;
  // Every label this controller fills, shapes or gives a font, as registered in the scene.
  std::vector<TextLabel*> RegisteredLabels() const;
  // Puts a text of the selected language into a label: in display order (shaped once, and
  // remembered so a later pass does not shape it again) for a right-to-left language.
  void ShowText(TextLabel* label, const std::string& text);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  void LoadLevelTexts();
  void FillCaptions();
  void FillQuestions();
  void ShapeLabelsRightToLeft();
  void ShapeRightToLeft(TextLabel* label);

  // What ShapeRightToLeft last wrote into each label, so text already in display order is
  // not reordered a second time by a later language refresh.
  std::unordered_map<const TextLabel*, std::string> shapedTexts_;
};

}  // namespace glimmer
