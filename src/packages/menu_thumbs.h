#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/core/component.h"

namespace glimmer {

class PackageManager;
class Button;
class TextLabel;
class Animator;
class Image;
class SceneObject;
struct Sprite;

// The thumbnail menu: 25 screens of eight level buttons of the active package, each with its
// thumbnail, its level number and a star per found difference. The thumbnails exist only
// while the menu is shown, one picture per button.
class MenuThumbs : public Component {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kStars = 5;
  static constexpr int kThumbWidth = 182;
  static constexpr int kThumbHeight = 148;

  PackageManager* pManager = nullptr;
  // Index k - 1 is slot k: its thumbnail button, the level number label (the button's first
  // child label), the state machine that marks the current level, and the overlay image that
  // state machine animates.
  std::array<Button*, kSlots> button{};
  std::array<TextLabel*, kSlots> text{};
  std::array<Animator*, kSlots> anim{};
  std::array<Image*, kSlots> image{};
  int max = 25;
  int min = 1;
  int currentScreen = 1;
  // star[k - 1][s - 1] is star s of slot k ("star11" to "star85").
  std::array<std::array<SceneObject*, kStars>, kSlots> star{};

  void SetCurrentScreen();
  void SetCurrentLevelAnim();
  void ResetButtonsColorAndAnimation();
  void GetLevelNumbersAndThumbs(int screen);
  void SetLevelStars(int cScreen);
  // The found masks of the eight levels of a screen, as stored.
  std::array<int, kSlots> GetLevelsSolvedCount(int menuScreen) const;
  // Stars of a found mask: the set bits among bits 0 to 4.
  static int FindStarPlace(int solved);
  // A fresh 182 x 148 thumbnail cut out of a packaged picture; black where the picture is missing.
  static std::shared_ptr<Sprite> GetSprite(const std::string& sprite);
  void NextScreen();
  void PreviousScreen();
  // A black 182 x 148 thumbnail picture.
  static std::shared_ptr<Sprite> BlankSprite();

 protected:
  void OnDisable() override;

 private:
  Image* ButtonImage(int slot) const;
};

}  // namespace glimmer
