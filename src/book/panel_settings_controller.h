#pragma once

#include <array>
#include <memory>
#include <vector>

#include "book/volumina.h"
#include "book/page.h"
#include "platform/core/component.h"

namespace glimmer {

class SceneObject;
class TextLabel;
class Button;
class GameManager;
class SoundManager;
class CameraManager;
class FillBookPage;
struct Material;

// The book panel: shows the book and its camera, titles it with the active package, shows the
// buttons the book's state and page call for, leafs through it, moves the level window as the
// reader turns, starts the level of a page and shows the book introduction once.
class PanelSettingsController : public Component {
 public:
  SceneObject* panelBookIntro = nullptr;
  TextLabel* settingsTitle = nullptr;
  GameManager* gManager = nullptr;
  // The profile camera; its two buttons stay hidden while it is absent.
  CameraManager* cManager = nullptr;
  SoundManager* sManager = nullptr;
  SceneObject* bookCamera = nullptr;
  SceneObject* book = nullptr;
  Volumina* eBook = nullptr;
  std::vector<std::shared_ptr<Material>> pageMaterials;
  Button* openFrontButton = nullptr;
  Button* openFrontButtonSmall = nullptr;
  Button* openBackButton = nullptr;
  Button* openBackButtonSmall = nullptr;
  Button* listNextButton = nullptr;
  Button* listBackButton = nullptr;
  Button* nextButton = nullptr;
  Button* backButton = nullptr;
  Button* playLButton = nullptr;
  Button* playRButton = nullptr;
  Button* cameraSnapshotButton = nullptr;
  Button* tvOnOffButton = nullptr;
  Button* goToProfileButton = nullptr;
  Button* goToAchievemetsButton = nullptr;
  Button* goToActiveLevelsButton = nullptr;
  Button* goToMoreLevelsButton = nullptr;
  Button* goToMoreGamesButton = nullptr;
  Button* getPackage0Button = nullptr;
  Button* getPackage1Button = nullptr;
  Button* getPackage2Button = nullptr;
  Button* getPackage3Button = nullptr;
  FillBookPage* levelFiller = nullptr;
  int lastTurnDirection = 0;
  static inline bool pageTurnEnd = true;
  int lastRightVisible = 0;
  bool bookLeftInLevels = false;

  // The store search the more-games button opens (a setting of the build).
  std::string moreGamesLink = "market://search?q=pub:Vantorel Games";

  void SetState(int state);
  void ListNext();
  void ListBack();
  void Next();
  void Back();
  void GoToProfile();
  void GoToAchievements();
  void GoToActiveLevels();
  void GoToMoreLevels();
  void GoToMoreGames();
  void Play(int side);
  void BookOnPosition();
  void CheckSolved();
  void GoToPage(int level);
  void DisableAllButtons();
  void OnBookStateChanged(Volumina::StateEnum fromState, Volumina::StateEnum toState, int pageNumber);
  void PageTurnDelegateStart(Page* page, int pageNumberFront, int pageNumberBack, int pageNumberFirstVisible,
                             int pageNumberLastVisible, Page::TurnDirectionEnum turnDirection);
  void PageTurnDelegateEnd(Page* page, int pageNumberFront, int pageNumberBack, int pageNumberFirstVisible,
                           int pageNumberLastVisible, Page::TurnDirectionEnum turnDirection);

  // The 21 buttons in the order of their fields.
  std::array<Button*, 21> AllButtons() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowButtons(std::initializer_list<Button*> buttons);
  void ShowFrontSet();
  void ShowBackSet();
  void ShowMiddleSet();
  void ShowLevelSet();
  void ShowPackagesSet();
  void ShowProfileSet(bool onFirstPage);
  void ShowIntroduction();
  void SwitchCameraOff();
  void PlaySound(int sound);
  StateChangedDelegate StateCallback();
  PageTurnDelegate TurnStartCallback();
  PageTurnDelegate TurnEndCallback();
};

}  // namespace glimmer
