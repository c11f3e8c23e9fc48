/*
 * Drives the book panel: it shows the buttons that fit the book's state and turns presses into
 * state changes and page turns. A navigation press hides the buttons and starts the movement on
 * eBook; the turn callbacks record where the last leaf landed and in which direction, and
 * OnBookStateChanged uses that record to redraw the level window before it shows the matching
 * buttons. BOOK_BUTTONS_READY gates the press handlers, and bookLeftInLevels remembers whether the
 * next opening should return to the level pages.
 */
#include "book/panel_settings_controller.h"

#include <string>

#include "book/book_position.h"
#include "book/fill_book_page.h"
#include "game/game_manager.h"
#include "game/level_description.h"
#include "game/sound_manager.h"
#include "localization/localization.h"
#include "packages/package_manager.h"
#include "packages/package_names.h"
#include "photo/camera_manager.h"
#include "platform/core/log.h"
#include "platform/services/url_opener.h"
#include "platform/core/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "presentation/panel_messages.h"

namespace glimmer {

namespace {

using State = Volumina::StateEnum;
constexpr float kBookTime = 0.5f;
// Page 6 is the package selector's right page; page 1 the profile's left page.
constexpr int kSelectorRightPage = 6;
constexpr int kProfilePage = 1;


// Callers number the states one above the enum values, so 3 becomes value 2. 0 or 6 returns false
// and leaves out untouched.
bool StateFromNumber(int state, State& out) {
  if (state < 1 || state > 5) return false;
  out = static_cast<State>(state - 1);
  return true;
}

void SetShown(Button* button, bool shown) {
  if (button) button->Object().SetActive(shown);
}

}  // namespace

// DisableAllButtons works from this list, so a button left out of it stays visible while the book
// moves. Unassigned buttons may be null here, since SetShown skips them.
std::array<Button*, 21> PanelSettingsController::AllButtons() const {
  return {openFrontButton,     openFrontButtonSmall,  openBackButton,         openBackButtonSmall,
          listNextButton,      listBackButton,        nextButton,             backButton,
          playLButton,         playRButton,           cameraSnapshotButton,   tvOnOffButton,
          goToProfileButton,   goToAchievemetsButton, goToActiveLevelsButton, goToMoreLevelsButton,
          goToMoreGamesButton, getPackage0Button,     getPackage1Button,      getPackage2Button,
          getPackage3Button};
}

void PanelSettingsController::DisableAllButtons() {
  for (Button* button : AllButtons()) SetShown(button, false);
}

void PanelSettingsController::ShowButtons(std::initializer_list<Button*> buttons) {
  for (Button* button : buttons) SetShown(button, true);
}

void PanelSettingsController::ShowFrontSet() {
  ShowButtons({nextButton, openBackButton, goToProfileButton, goToAchievemetsButton, goToActiveLevelsButton,
               goToMoreLevelsButton});
}
void PanelSettingsController::ShowBackSet() { ShowButtons({backButton, openFrontButton, goToMoreGamesButton}); }
void PanelSettingsController::ShowMiddleSet() {
  ShowButtons({listNextButton, openBackButtonSmall, listBackButton, openFrontButtonSmall});
}
void PanelSettingsController::ShowLevelSet() { ShowButtons({playLButton, playRButton}); }
void PanelSettingsController::ShowPackagesSet() {
  ShowButtons({getPackage0Button, getPackage1Button, getPackage2Button, getPackage3Button});
}

void PanelSettingsController::ShowProfileSet(bool onFirstPage) {
  // The camera buttons need the profile camera.
  const bool shown = onFirstPage && cManager != nullptr;
  SetShown(cameraSnapshotButton, shown);
  SetShown(tvOnOffButton, shown);
}

void PanelSettingsController::SwitchCameraOff() {
  // The call is made only at tvState 1, so leaving a page with the camera in another state does
  // not switch it.
  if (cManager && cManager->tvState == 1) cManager->TVOnOff();
}

void PanelSettingsController::PlaySound(int sound) {
  if (sManager) sManager->Play(sound);
}

StateChangedDelegate PanelSettingsController::StateCallback() {
  // This lambda and those of the two methods below keep a plain this, so the controller has to
  // outlive the movement that calls them.
  return [this](State from, State to, int page) { OnBookStateChanged(from, to, page); };
}

PageTurnDelegate PanelSettingsController::TurnStartCallback() {
  return [this](Page* p, int f, int b, int first, int last, Page::TurnDirectionEnum d) {
    PageTurnDelegateStart(p, f, b, first, last, d);
  };
}

PageTurnDelegate PanelSettingsController::TurnEndCallback() {
  return [this](Page* p, int f, int b, int first, int last, Page::TurnDirectionEnum d) {
    PageTurnDelegateEnd(p, f, b, first, last, d);
  };
}

// A solved active package forces the selector spread, an unsolved one returns to the level pages
// if the book was left there, and otherwise the buttons follow the book's state. On page 7 the
// level pictures are drawn again with levels 1 to 6, because they were let go when the book closed
// and the level pages come next.
void PanelSettingsController::OnEnable() {
  const int active = PackageManager::ACTIVE_PACKAGE;
  // 1.
  if (levelFiller) levelFiller->SetSelector(active);
  // 2. Field p + 1 of the language's line names package p, as everywhere else in the game.
  const int language = Localization::selectedLanguage;
  if (language >= 0 && language < static_cast<int>(Localization::data.size())) {
    Localization::gamenames = LevelDescription::SplitFields(Localization::data[static_cast<std::size_t>(language)]);
  }
  const std::size_t field = static_cast<std::size_t>(active) + 1;
  if (settingsTitle && field < Localization::gamenames.size()) {
    Localization* localization = GameManager::instance ? GameManager::instance->Object().GetComponent<Localization>() : nullptr;
    if (localization) localization->ShowText(settingsTitle, Localization::gamenames[field]);
    else settingsTitle->text = Localization::gamenames[field];
  }
  // 3.
  DisableAllButtons();
  // With direction 0 and lastRightVisible 0, the redraw tests in OnBookStateChanged fail, so a
  // state change before the first landing leaves the window alone.
  lastTurnDirection = 0;
  pageTurnEnd = true;
  if (book) book->SetActive(true);
  lastRightVisible = 0;
  if (bookCamera) bookCamera->SetActive(true);
  if (!eBook) return;
  // 4.
  const std::string& name = PackageManager::packages[static_cast<std::size_t>(active)];
  const int solved = PreferenceStore::Instance().GetInt(PackageNames::PackageSolvedKey(name));
  if (solved == 1) eBook->SetPageNumber(kSelectorRightPage);
  // 5.
  if (BookPosition::RUNNED_ONCE && solved == 0 && bookLeftInLevels) {
    GoToPage(GameManager::currentLevel + FillBookPage::PAGES_BEFORE_LEVELS);
  } else {
    switch (eBook->CurrentState()) {
      case State::OpenFront:
        ShowFrontSet();
        break;
      case State::ClosedFront:
        // The first visit of a run opens the closed book by itself (BookPosition); its front set
        // comes with the open book (BookOnPosition) instead of riding over the closed cover.
        if (BookPosition::RUNNED_ONCE) ShowFrontSet();
        break;
      case State::OpenBack:
        ShowBackSet();
        break;
      case State::OpenMiddle:
        ShowMiddleSet();
        if (eBook->CurrentRightPageNumber() == kSelectorRightPage) {
          ShowIntroduction();
          ShowPackagesSet();
        }
        ShowProfileSet(eBook->CurrentLeftPageNumber() == kProfilePage);
        break;
      case State::ClosedBack:
        break;
    }
  }
  // 6.
  if (eBook->CurrentPageNumber() == 7 && levelFiller) levelFiller->SetFirstSixPages();
}

void PanelSettingsController::OnDisable() {
  if (book) book->SetActive(false);
  if (bookCamera) bookCamera->SetActive(false);
}

void PanelSettingsController::ShowIntroduction() {
  PreferenceStore& store = PreferenceStore::Instance();
  if (store.GetInt("BookIntroOpen") != 0) return;
  // Both settings are written before the panel is activated, so code run by the activation finds
  // them.
  PanelMessages::TYPE = 1;
  PanelMessages::TypeWriterEnabled = true;
  store.SetInt("BookIntroOpen", 1);
  store.Save();
  if (panelBookIntro) panelBookIntro->SetActive(true);
}

// The buttons stay hidden while the book moves; OnBookStateChanged shows the new set when the
// change ends.
void PanelSettingsController::SetState(int state) {
  if (!BookPosition::BOOK_BUTTONS_READY) return;
  DisableAllButtons();
  SwitchCameraOff();
  State target{};
  if (!StateFromNumber(state, target) || !eBook) return;
  eBook->SetState(target, kBookTime, StateCallback());
}

void PanelSettingsController::ListNext() {
  if (!BookPosition::BOOK_BUTTONS_READY || !eBook) return;
  DisableAllButtons();
  // With the last page already on the right there is no sheet to turn, so the press becomes a
  // change to state 4.
  if (eBook->CurrentRightPageNumber() >= eBook->LastPageNumber()) {
    SetState(4);
    return;
  }
  SwitchCameraOff();
  eBook->TurnForward(kBookTime, StateCallback(), TurnStartCallback(), TurnEndCallback());
}

void PanelSettingsController::ListBack() {
  if (!BookPosition::BOOK_BUTTONS_READY || !eBook) return;
  DisableAllButtons();
  if (eBook->CurrentLeftPageNumber() < 2) {
    SetState(2);
    return;
  }
  SwitchCameraOff();
  eBook->TurnBackward(kBookTime, StateCallback(), TurnStartCallback(), TurnEndCallback());
}

void PanelSettingsController::Next() {
  if (!BookPosition::BOOK_BUTTONS_READY) return;
  DisableAllButtons();
  SetState(3);
}

void PanelSettingsController::Back() {
  if (!BookPosition::BOOK_BUTTONS_READY) return;
  DisableAllButtons();
  SetState(3);
}

void PanelSettingsController::GoToProfile() {
  if (!BookPosition::BOOK_BUTTONS_READY || !eBook) return;
  DisableAllButtons();
  // The page is chosen before the state change so that the book opens there; the next two methods
  // do the same with pages 3 and 5.
  eBook->SetPageNumber(1);
  SetState(3);
}

void PanelSettingsController::GoToAchievements() {
  if (!BookPosition::BOOK_BUTTONS_READY || !eBook) return;
  DisableAllButtons();
  eBook->SetPageNumber(3);
  SetState(3);
}

void PanelSettingsController::GoToActiveLevels() {
  if (!BookPosition::BOOK_BUTTONS_READY || !eBook) return;
  DisableAllButtons();
  eBook->SetPageNumber(5);
  SetState(3);
}

void PanelSettingsController::GoToMoreLevels() {
  if (!BookPosition::BOOK_BUTTONS_READY) return;
  DisableAllButtons();
  SetState(4);
}

void PanelSettingsController::GoToMoreGames() {
  if (!BookPosition::BOOK_BUTTONS_READY) return;
  // A store link the desktop cannot open gives way to the more-games page, its web stand-in.
  const std::string& link =
      UrlOpener::MayOpen(moreGamesLink) || !gManager ? moreGamesLink : gManager->moreGamesAddress;
  UrlOpener::Open(link);
}

void PanelSettingsController::Play(int side) {
  if (!BookPosition::BOOK_BUTTONS_READY || !eBook) return;
  // Cleared before the level starts, so a second press returns at once. Side 1 is the left page,
  // and page 14 gives level 6.
  BookPosition::BOOK_BUTTONS_READY = false;
  const int page = side == 1 ? eBook->CurrentLeftPageNumber() : eBook->CurrentRightPageNumber();
  if (gManager) gManager->PlayLevelBook(page - FillBookPage::PAGES_BEFORE_LEVELS);
}

void PanelSettingsController::BookOnPosition() {
  // The end of the first opening of a run: the book lies open at the front now.
  if (eBook && eBook->CurrentState() == State::OpenFront) ShowFrontSet();
  CheckSolved();
}

// One package whose stored value is not 1 ends the check. The OpenBack test avoids asking for a
// state the book is already in.
void PanelSettingsController::CheckSolved() {
  PreferenceStore& store = PreferenceStore::Instance();
  for (const std::string& name : PackageManager::packages) {
    if (store.GetInt(PackageNames::PackageSolvedKey(name)) != 1) return;
  }
  if (eBook && eBook->CurrentState() != State::OpenBack) SetState(4);
}

// The argument is a page number, not a level: OnEnable adds PAGES_BEFORE_LEVELS. No callbacks are
// passed to the book here, so the method sets the window and buttons itself.
void PanelSettingsController::GoToPage(int level) {
  if (!eBook) return;
  // 1.
  DisableAllButtons();
  const int p = Volumina::RightPage(level);
  eBook->SetPageNumber(p);
  const int lv = p - FillBookPage::PAGES_BEFORE_LEVELS;
  // 2. Centred on the spread shown, except at the two ends of the levels.
  const int levels = GameManager::LEVELS_COUNT;
  if (levelFiller) {
    // The shifts keep the six-page window inside the levels. With 100 levels, p = 14 gives lv 6
    // and stays centred; p = 10 gives lv 2, moved to 4 to cover levels 1 to 6; p = 108 gives lv
    // 100, moved to 98 to cover 95 to 100.
    if (p > 11 && p < 8 + levels - 2) {
      levelFiller->SetLevelsInBook(lv);
    } else if (p > 8 && p <= 11) {
      levelFiller->SetLevelsInBook(lv + 2);
    } else if (p > 8 + levels - 2) {
      levelFiller->SetLevelsInBook(lv - 2);
    } else {
      levelFiller->SetLevelsInBook(lv);
    }
  }
  // 3.
  ShowMiddleSet();
  ShowLevelSet();
  if (p == kSelectorRightPage) ShowPackagesSet();
}

void PanelSettingsController::PageTurnDelegateStart(Page*, int, int, int, int, Page::TurnDirectionEnum) {
  // Keeps OnBookStateChanged from redrawing around an old position while a leaf is in the air.
  pageTurnEnd = false;
  PlaySound(SoundManager::SOUND_BOOK_TURN);
}

void PanelSettingsController::PageTurnDelegateEnd(Page*, int, int, int, int pageNumberLastVisible,
                                                  Page::TurnDirectionEnum turnDirection) {
  pageTurnEnd = true;
  // In a run of several leaves the last landing wins. It has to be stored before the state
  // callback reads it; last visible page 14 stores 6.
  lastRightVisible = pageNumberLastVisible - FillBookPage::PAGES_BEFORE_LEVELS;
  lastTurnDirection = turnDirection == Page::TurnDirectionEnum::TurnForward ? 1 : 0;
}

// A forward turn onto page 7 with page 8 last visible gives lv 0, which the first tests reject;
// step 2 then draws around level 4, so levels 1 to 6 are ready before their pages are reached.
void PanelSettingsController::OnBookStateChanged(State fromState, State toState, int /*pageNumber*/) {
  const int lv = lastRightVisible;
  const int d = lastTurnDirection;
  const int levels = GameManager::LEVELS_COUNT;
  // 1.
  if (pageTurnEnd && levelFiller) {
    // Landings near the ends need no redraw: going back to lv 2 stays within the window drawn for
    // 4, and with 100 levels, going forward to 100 stays within the one drawn for 98.
    if (d == 0 && lv >= 4) {
      levelFiller->SetLevelsInBook(lv);
    } else if (d == 1 && lv >= 4 && lv <= levels - 2) {
      levelFiller->SetLevelsInBook(lv);
    }
  }
  // 2.
  if (d == 1 && eBook && eBook->CurrentPageNumber() == 7 && levelFiller) levelFiller->SetLevelsInBook(lv + 4);
  // 3.
  switch (toState) {
    case State::OpenFront:
      bookLeftInLevels = false;
      ShowFrontSet();
      break;
    case State::OpenBack:
      bookLeftInLevels = false;
      ShowBackSet();
      break;
    case State::OpenMiddle: {
      const int left = eBook ? eBook->CurrentLeftPageNumber() : 0;
      if (left > FillBookPage::PAGES_BEFORE_LEVELS) {
        bookLeftInLevels = true;
        ShowLevelSet();
      } else {
        bookLeftInLevels = false;
      }
      ShowProfileSet(left == kProfilePage);
      ShowMiddleSet();
      if (eBook && eBook->CurrentRightPageNumber() == kSelectorRightPage) {
        ShowIntroduction();
        ShowPackagesSet();
      }
      // A page turn within the open book already played its own sound when the leaf started, so
      // the opening sound is skipped.
      if (fromState == State::OpenMiddle) return;
      break;
    }
    case State::ClosedFront:
    case State::ClosedBack:
      return;
  }
  // 4.
  PlaySound(SoundManager::SOUND_BOOK_OPEN);
}

}  // namespace glimmer
