// Showing and hiding panels, and routing deep links to them.
#include "game/game_manager.h"
#include "book/panel_settings_controller.h"
#include "game/sound_manager.h"
#include "book/fill_book_page.h"
#include "packages/menu_thumbs.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/services/url_opener.h"
#include "presentation/panel_messages.h"
#include "services/firebase_manager.h"
#include "services/game_services_manager.h"

namespace glimmer {

namespace {
// Switches panels on and off for the menu, shop, settings, book and dialogs, and sends deep links
// to the same methods the buttons use. A panel that is not set is skipped, so a screen change
// still completes without it. Shop and Settings remember in shopFrom and settingsFrom where they
// were opened, and their Back methods use that to return. Opening a screen that covers play clears
// ready, which the tap and hint methods test before they act.
void Show(SceneObject* panel, bool show) {
  if (panel) panel->SetActive(show);
}
}  // namespace

void GameManager::ShowPanelMain(bool show) { Show(panelMain, show); }
void GameManager::ShowPanelGame(bool show) { Show(panelGame, show); }
void GameManager::ShowPanelSettings(bool show) { Show(panelSettings, show); }
void GameManager::ShowPanelStartOver(bool show) { Show(panelStartOver, show); }
void GameManager::ShowPanelConfirmQuit(bool show) { Show(panelConfirmQuit, show); }
void GameManager::ShowPanelShop(bool show) { Show(panelShop, show); }
void GameManager::ShowPanelInfo(bool show) { Show(panelInfo, show); }
void GameManager::ShowPanelMenuThumbs(bool show) { Show(panelMenuThumbs, show); }

void GameManager::ShowMenu() {
  PlaySound(SoundManager::SOUND_BUTTON_SELECTION);
  ReleaseMemory();
  Show(magicEffectOrg, false);
  Show(magicEffectDiff, false);
  // Taps and hints stay off until NextLevel sets ready again.
  ready = false;
  // Rebuilds the menu picture from currentLevel, which may have changed since the menu was last
  // seen.
  SetStartImage(currentLevel);
  ShowPanelMain(true);
  ShowPanelSettings(false);
  if (firebaseManager_ && firebaseManager_->NOTIFICATION_READY) firebaseManager_->ShowNotification();
  LogEvent("MENU_OPEN");
}

void GameManager::BackFromGameScreen() {
  ShowPanelMain(true);
  ShowPanelGame(false);
}

void GameManager::Info() {
  PlaySound(SoundManager::SOUND_INFO_BUTTON);
  ready = false;
  ShowPanelInfo(true);
  ShowPanelMain(false);
  LogEvent("INFO_OPEN");
}

void GameManager::BackFromInfo() {
  PlaySound(SoundManager::SOUND_BACK_BUTTON);
  ShowPanelMain(true);
  ShowPanelInfo(false);
}

namespace {
// Maps the number given to Shop to the panel it covers. Shop hides that panel and BackFromShop
// shows it again, so both must use this one table. An unknown number gives nullptr, which Show
// ignores: the shop then opens and closes without touching another panel.
SceneObject* ShopSource(const GameManager& g, int from) {
  switch (from) {
    case 0: return g.panelMain;
    case 1: return g.panelInfo;
    case 2: return g.panelFlags;
    case 3: return g.panelSettings;
    case 4: return g.panelGame;
    case 5: return g.panelMenuThumbs;
    default: return nullptr;
  }
}
}  // namespace

void GameManager::Shop(int from) {
  PlaySound(SoundManager::SOUND_SHOP_BUTTON);
  shopFrom = from;
  ready = false;
  Show(ShopSource(*this, from), false);
  ShowPanelShop(true);
  LogEvent("SHOP_OPEN");
}

void GameManager::BackFromShop() {
  PlaySound(SoundManager::SOUND_BACK_BUTTON);
  Show(ShopSource(*this, shopFrom), true);
  // Shop cleared ready, and only a return to the game panel (4) gives it back here; the other
  // sources are not in play.
  if (shopFrom == 4) ready = true;
  // The level thumbnails (5) are opened through their own method so that the current page and
  // level marker are set afresh, as coins or progress may have moved on.
  if (shopFrom == 5) ShowMenuThumbs();
  ShowPanelShop(false);
}

void GameManager::Quit() {
  PlaySound(SoundManager::SOUND_BUTTON_SELECTION);
  ready = false;
  ShowPanelMain(false);
  ShowPanelConfirmQuit(true);
}

void GameManager::QuitCanceled() {
  PlaySound(SoundManager::SOUND_BACK_BUTTON);
  ShowPanelConfirmQuit(false);
  ShowPanelMain(true);
}

// Only raises a flag; nothing is shut down inside the button's own call.
void GameManager::QuitConfirmed() {
  PlaySound(SoundManager::SOUND_BUTTON_SELECTION);
  quitRequested_ = true;
}

void GameManager::StartOver() {
  PlaySound(SoundManager::SOUND_BUTTON_SELECTION);
  ShowPanelInfo(false);
  ShowPanelStartOver(true);
}

void GameManager::NoConfirm() {
  PlaySound(SoundManager::SOUND_BACK_BUTTON);
  ShowPanelStartOver(false);
  ShowPanelInfo(true);
}

// A from of 1 means the game and 0 the main menu; the home button is offered only from the game.
// With another value no panel is hidden, and BackFromSettings later just closes the settings.
void GameManager::Settings(int from) {
  PlaySound(SoundManager::SOUND_BUTTON_SELECTION);
  settingsFrom = from;
  if (from == 1) {
    Show(homeButton, true);
    ShowPanelGame(false);
  } else if (from == 0) {
    Show(homeButton, false);
    ShowPanelMain(false);
  }
  ShowPanelSettings(true);
}

void GameManager::BackFromSettings() {
  // Leaving in the middle of a page turn would strand the leaf in the air.
  if (!PanelSettingsController::pageTurnEnd) return;
  PlaySound(SoundManager::SOUND_BACK_BUTTON);
  if (settingsFrom == 1) {
    // NextLevel reloads currentLevel rather than advancing it, so the game resumes with the
    // package and level now chosen. It also shows the game panel and sets ready.
    NextLevel();
  } else if (settingsFrom == 0) {
    SetStartImage(currentLevel);
    ShowPanelMain(true);
  }
  ShowPanelSettings(false);
}

void GameManager::ShowPanelFlags() {
  PlaySound(SoundManager::SOUND_BUTTON_SELECTION);
  Show(panelFlags, true);
  ShowPanelMain(false);
}

void GameManager::BackFromPanelFlags() {
  PlaySound(SoundManager::SOUND_BACK_BUTTON);
  Show(panelFlags, false);
  ShowPanelMain(true);
}

// Refused during a page turn, before ready or any panel is touched. The page and the level marker
// are set before the panel becomes visible.
void GameManager::ShowMenuThumbs() {
  if (!PanelSettingsController::pageTurnEnd) return;
  PlaySound(SoundManager::SOUND_BUTTON_SELECTION);
  ready = false;
  if (menuThumbs) {
    menuThumbs->SetCurrentScreen();
    menuThumbs->SetCurrentLevelAnim();
  }
  ShowPanelMenuThumbs(true);
  ShowPanelGame(false);
  LogEvent("MENU_THUMBS_OPEN");
}

// Returns to the game whichever way the thumbnails were reached, and undoes the cleared ready of
// ShowMenuThumbs.
void GameManager::BackFromMenuThumbs() {
  PlaySound(SoundManager::SOUND_BACK_BUTTON);
  ShowPanelMenuThumbs(false);
  ready = true;
  ShowPanelGame(true);
}

void GameManager::BackFromDownload() {
  Show(panelDownload, false);
  ShowPanelSettings(true);
}

void GameManager::BackFromDownloadDefault() {
  Show(panelDownloadDefault, false);
  ShowPanelSettings(true);
}

// Takes back the message type 2 that ShowPanelDownload set for the question.
void GameManager::DownloadNo() {
  PanelMessages::TYPE = 0;
  Show(downloadDialog, false);
}

void GameManager::CloseRateBox() { Show(panelRateBox, false); }
void GameManager::ShowRateBoxStart() { Show(panelRateBoxStart, true); }
void GameManager::CloseRateBoxStart() { Show(panelRateBoxStart, false); }

void GameManager::Stats() {
  PlaySound(SoundManager::SOUND_BUTTON_SELECTION);
  if (servicesManager_) {
    if (servicesManager_->IsAuthenticated()) {
      // The recount comes first because it refreshes totalSolvedImages and may also pay an award,
      // and the score is built from both that total and the coins.
      CalculateSolvedLevels();
      servicesManager_->PostScore(GameServicesManager::Score(totalSolvedImages, coins));
      servicesManager_->ShowSpecLeaderboard();
    } else {
      servicesManager_->LogInPostScore();
    }
  }
  LogEvent("STATS_OPEN");
}

void GameManager::Achievements() {
  PlaySound(SoundManager::SOUND_BUTTON_SELECTION);
  if (servicesManager_) {
    if (servicesManager_->IsAuthenticated()) {
      CalculateSolvedLevels();
      // CalculateSolvedLevels has just refreshed ACHI through SetAchievementType. Tier 0 means
      // fewer than 10 finished levels, and then nothing is posted.
      if (totalSolvedImages > 0 && FillBookPage::ACHI > 0) servicesManager_->PostProgress(100, FillBookPage::ACHI);
      servicesManager_->ShowSpecAchievement();
    } else {
      servicesManager_->LogInAchievements();
    }
  }
  LogEvent("ACHIEVEMENTS_OPEN");
}

void GameManager::Games() {
  UrlOpener::Open(moreGamesAddress);
  LogEvent("GAMES_LINK_OPEN");
}

void GameManager::OnDynamicLink(const std::string& url) {
  if (!CAN_DEEP_LINK) return;
  StartRoutine(DeepLink(url));
}

// The address is taken by value because the routine is suspended until the end of the frame, when
// the caller's string may be gone. Each address must match in full; one with an extra slash or
// query matches no branch and is ignored.
Routine GameManager::DeepLink(std::string url) {
  co_await EndOfFrame();
  if (url == deepLinkBaseAddress + "/playgame") {
    Play();
  } else if (url == deepLinkBaseAddress + "/book") {
    Settings(0);
  } else if (url == deepLinkBaseAddress + "/rate") {
    ShowRateBoxStart();
  } else if (url == deepLinkBaseAddress + "/shop") {
    Shop(0);
  }
}

}  // namespace glimmer
