// Choosing and loading levels, the completion check and the completion panel.
#include "game/game_manager.h"
#include "game/stored_counters.h"
#include "platform/services/rate_prompt.h"
#include "game/level_description.h"
#include "game/pinch_zoom.h"
#include "game/sound_manager.h"
#include "packages/package_manager.h"
#include "packages/package_names.h"
#include "platform/anim/particle_system.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "presentation/character_anim.h"
#include "services/firebase_manager.h"
#include "services/game_services_manager.h"
#include "book/fill_book_page.h"

namespace glimmer {

// Picks a level, loads it, notices when it is complete and shows the completion panel. Play, Next,
// Back, PlayLevelBook and OnClicked only settle currentLevel and raise loadMask; NextLevel does
// the loading, resetting the screen before LoadLevel and setting ready after it. From then on
// OnFrame watches levelFinished, which each find sets, and calls ShowHint once stepFinished
// reaches five.
void GameManager::Play() {
  LogEvent("NEXT_BUTTON");
  PlaySound(SoundManager::SOUND_PLAY_BUTTON);
  if (loadMask) loadMask->SetActive(true);
}

void GameManager::Next() {
  PlaySound(SoundManager::SOUND_PLAY_BUTTON);
  // Wraps round: after level LEVELS_COUNT comes 1, and Back goes from 1 to LEVELS_COUNT.
  currentLevel = currentLevel < LEVELS_COUNT ? currentLevel + 1 : 1;
  SaveSettings();
  if (loadMask) loadMask->SetActive(true);
}

void GameManager::Back() {
  PlaySound(SoundManager::SOUND_PLAY_BUTTON);
  currentLevel = currentLevel >= 2 ? currentLevel - 1 : LEVELS_COUNT;
  SaveSettings();
  if (loadMask) loadMask->SetActive(true);
}

// Takes a level counted from 1, as currentLevel does, and saves it before the mask goes up.
void GameManager::PlayLevelBook(int level) {
  PlaySound(SoundManager::SOUND_PLAY_BUTTON);
  currentLevel = level;
  SaveSettings();
  if (loadMask) loadMask->SetActive(true);
}

void GameManager::OnClicked(Button& button) {
  PlaySound(SoundManager::SOUND_PLAY_BUTTON);
  const TextLabel* label = button.Object().GetComponentInChildren<TextLabel>();
  // The label's text is the only source of the level, so buttons must show a plain number. Without
  // a label or a number, currentLevel and the mask are left alone.
  const auto level = label ? LevelDescription::ParseInt(label->text) : std::nullopt;
  if (!level) {
    Log::Warning("level button ", button.Object().Name(), " shows no level number");
    return;
  }
  currentLevel = *level;
  SaveSettings();
  if (loadMask) loadMask->SetActive(true);
}

// Loads the level already in currentLevel; moving on is the work of Next. BackFromSettings relies
// on this to reopen the same level.
void GameManager::NextLevel() {
  // 1.
  if (magnifierGlass) magnifierGlass->Object().SetActive(false);
  // OnOffUpCircles is a toggle, so clearing the flag first makes the call always end with the
  // markers on and the flag at 1.
  upCirclesOnOff = 0;
  OnOffUpCircles();
  // 2.
  if (panelDownload) panelDownload->SetActive(false);
  if (panelDownloadDefault) panelDownloadDefault->SetActive(false);
  // 3.
  if (pinchZoom_) pinchZoom_->ResetZoom();
  // 4.
  for (int k = 0; k < 5; ++k) {
    if (circleMask[k]) circleMask[k]->SetActive(false);
    if (circleMaskUpper[k]) circleMaskUpper[k]->SetActive(false);
  }
  // 5.
  for (int k = 0; k < 5; ++k) {
    // Puts circles and buttons back at their saved places and sizes, so nothing from the previous
    // level carries over into the set-up below.
    if (circleMaskRectTransform[k]) {
      circleMaskRectTransform[k]->localPosition = circleOriginalPos[k];
      circleMaskRectTransform[k]->sizeDelta = circleOriginalSizeDelta[k];
    }
    if (orgButtonRectTransform[k]) {
      orgButtonRectTransform[k]->localPosition = orgButtonOriginalPos[k];
      orgButtonRectTransform[k]->sizeDelta = orgButtonOriginalSizeDelta[k];
    }
    if (diffButtonRectTransform[k]) {
      diffButtonRectTransform[k]->localPosition = diffButtonOriginalPos[k];
      diffButtonRectTransform[k]->sizeDelta = diffButtonOriginalSizeDelta[k];
    }
  }
  // 6.
  if (panelHint) panelHint->SetActive(false);
  // 7.
  if (psOrg) psOrg->Object().Transform().SetWorldPosition(magicOriginalPosOrg);
  if (psDiff) psDiff->Object().Transform().SetWorldPosition(magicOriginalPosDiff);
  // 8.
  // The third error starts the level's stars over; a stored count beyond two (a kill during the
  // penalty, a damaged store) would otherwise never reach it again.
  errorCount = StoredCounters::Clamped(
      PreferenceStore::Instance().GetInt(PackageNames::ErrorCountKey(LevelSolvedCountForPackage, currentLevel)), 0, 2);
  // Draws the count just read: a stored 1 leaves star1 and star2 showing.
  SetStars();
  // 9.
  PackagedResources::Instance().UnloadUnusedAssets();
  // Drops a completion check still pending from the previous level, which OnFrame would otherwise
  // run against the new one.
  levelFinished = false;
  // 10.
  LoadLevel();
  // 11.
  if (currentLevelText) currentLevelText->text = std::to_string(stepFinished) + "/5";
  // 12.
  ready = true;
  // 13.
  for (SceneObject* panel : {panelMain, panelMenuThumbs, panelSettings, panelStartOver, panelInfo}) {
    if (panel) panel->SetActive(false);
  }
  if (panelGame) panelGame->SetActive(true);
  // 14. The rate prompt at 10 and every 30 completed levels, once per count.
  const int n = totalSolvedImages;
  // True at 10, 30, 60, 90 and so on. The total is the one CalculateSolvedLevels last left and
  // covers all packages, so it can stay the same over many loads; the key stops the prompt from
  // returning each time.
  if (n == 10 || (n > 0 && n % 30 == 0)) {
    PreferenceStore& store = PreferenceStore::Instance();
    const std::string key = "RateBoxCON" + std::to_string(n);
    if (store.GetInt(key) == 0) {
      RatePrompt::Instance().Show();
      store.SetInt(key, 1);
      store.Save();
    }
  }
  // 15.
  solvedDiff = 0;
  if (levelText) levelText->text = std::to_string(currentLevel);
}

// SetVersion goes first: it copies the level's difference lines into imageStepsData and sets
// stepFinished from the stored mask, so SetLevel runs with the new level's data.
void GameManager::LoadLevel() {
  SetVersion(currentLevel);
  SetLevel();
  if (helpCountText) helpCountText->text = std::to_string(coins < 0 ? 0 : coins);
  SaveSettings();
}

void GameManager::OnFrame() {
  // Completion check: wait for the sparkle of the last find to die away.
  if (!levelFinished) return;
  // Returning here keeps levelFinished set, so the check is tried again on the next call. Without
  // a particle system there is no wait.
  if (psDiff && psDiff->IsAlive(true)) return;
  // Cleared before the count is tested, so each find is examined once; with fewer than five found,
  // play simply goes on.
  levelFinished = false;
  if (magicEffectOrg) magicEffectOrg->SetActive(false);
  if (magicEffectDiff) magicEffectDiff->SetActive(false);
  if (stepFinished < 5) return;
  // Stops taps and hints on the finished level; NextLevel sets ready again.
  ready = false;
  SaveSettings();
  if (nextButton) nextButton->Object().SetActive(true);
  ShowHint();
}

void GameManager::ShowHint() {
  PreferenceStore& store = PreferenceStore::Instance();
  const std::string& p = LevelSolvedCountForPackage;
  // 1.
  if (store.GetInt(PackageNames::PackageSolvedKey(p)) == 0) {
    CalculateSolvedLevels();
    // totalSolved counts differences in this package, not levels: 1000 is reached by 200 levels
    // with all five found.
    if (totalSolved >= 1000) {
      store.SetInt(PackageNames::PackageSolvedKey(p), 1);
      store.Save();
      if (panelGame) panelGame->SetActive(false);
      if (panelSettings) panelSettings->SetActive(true);
      // The settings panel takes the game's place, so the completion panel, the animation and the
      // progress post are all skipped this time.
      return;
    }
  }
  // 2.
  if (panelHint) panelHint->SetActive(true);
  // 3.
  const std::string shownKey = PackageNames::CompletionShownKey(p, currentLevel);
  // One key per package and level, so the character animation plays only the first time a level is
  // completed, not on a repeat.
  if (store.GetInt(shownKey) == 0) {
    if (cController) cController->PlayAnimation(CharacterAnim::CHARACTER_PLAY_SCREEN, false);
    store.SetInt(shownKey, 1);
    store.Save();
  }
  // 4.
  for (int k = 0; k < 5; ++k) {
    if (circle[k]) circle[k]->SetActive(false);
  }
  // 5.
  if (servicesManager_) servicesManager_->PostProgress(100, FillBookPage::ACHI);
}

// Works as a toggle: it closes an open panel and opens a closed one, with a different sound for
// each.
void GameManager::CloseHint() {
  if (!panelHint) return;
  if (panelHint->ActiveSelf()) {
    panelHint->SetActive(false);
    PlaySound(SoundManager::SOUND_BUTTON_SELECTION);
  } else {
    panelHint->SetActive(true);
    PlaySound(SoundManager::SOUND_INFO_BUTTON);
  }
}

}  // namespace glimmer
