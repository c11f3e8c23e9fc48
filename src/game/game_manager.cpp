/*
 * Brings the controller up and carries its settings between the preference store, the fields and
 * the screen. OnCreate settles the active package first, because LoadSettings builds its level and
 * mask keys from the package name; OnFirstFrame then sets the package on its manager, finds the
 * sparkle effects and subscribes to deep links. LoadSettings and SaveSettings both end by
 * refreshing the coin labels. The music position is kept in musicTime, which the music switch and
 * the pause handling share.
 */
#include "game/game_manager.h"
#include "game/coin_gain_text.h"
#include "game/stored_counters.h"

#include "game/sound_manager.h"
#include "localization/flags_values.h"
#include "localization/localization.h"
#include "packages/package_manager.h"
#include "platform/assets/picture_prefetch.h"
#include "platform/anim/particle_system.h"
#include "packages/package_names.h"
#include "platform/assets/packaged_resources.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/device/device_language.h"
#include "platform/services/game_services_client.h"
#include "platform/services/messaging_client.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/text_label.h"
#include "presentation/panel_messages.h"
#include "presentation/panel_pictures.h"
#include "book/fill_book_page.h"

namespace glimmer {

GameManager::GameManager() = default;
GameManager::~GameManager() {
  // Only the registered controller clears the pointer, so destroying a duplicate leaves the live
  // one in place.
  if (instance == this) instance = nullptr;
}

void GameManager::OnCreate() {
  // 1. Exactly one controller for the whole run.
  if (instance == nullptr) {
    instance = this;
  } else if (instance != this) {
    // A duplicate leaves before it reads the store or changes the shared statics below.
    Object().OwnerScene().Destroy(Object());
    return;
  }
  // 2.
  CAN_DEEP_LINK = true;
  // 3.
  PreferenceStore& store = PreferenceStore::Instance();
  PackageManager::ACTIVE_PACKAGE = store.GetInt("ACTIVE_PACKAGE");
  // Has to come before the value indexes the package list: a stored 7 or -1 becomes 0.
  if (PackageManager::ACTIVE_PACKAGE < 0 || PackageManager::ACTIVE_PACKAGE > 3) {
    // Only 0 to 3 are package numbers; anything else in the store is damage.
    Log::Warning("stored ACTIVE_PACKAGE ", PackageManager::ACTIVE_PACKAGE, " is no package; using the first");
    PackageManager::ACTIVE_PACKAGE = 0;
  }
  // LoadSettings reads this name, so it must be set before that call.
  LevelSolvedCountForPackage = PackageManager::packages[PackageManager::ACTIVE_PACKAGE];
  // 4. The character's clothes: the first package's unless a downloaded one is active.
  const int clothesPackage = PackageManager::ACTIVE_PACKAGE >= 1 && PackageManager::ACTIVE_PACKAGE <= 3
                                 ? PackageManager::ACTIVE_PACKAGE
                                 : 0;
  if (girlMaterial) {
    girlMaterial->mainTexture = PackagedResources::Instance().LoadPicture(
        PackageNames::ClothesPicturePath(PackageManager::packages[clothesPackage]));
  }
  // 5.
  LoadSettings();
  // 6.
  if (firstRun == 0) {
    const int language = FlagsValues::SystemLanguageToSelectedLanguage(DeviceLanguage::Current()) - 1;
    if (auto* localization = Object().GetComponent<Localization>()) {
      localization->SetFont(language);
      localization->UpdateUI(language);
    } else {
      Localization::selectedLanguage = language;
    }
    // Until the player closes it, the welcome comes back at every start.
    store.SetInt(PanelMessages::kWelcomePendingKey, 1);
    ShowWelcome();
    // Saved as 1 below, so that the next start takes the stored sound switches and skips this
    // branch with its opening values.
    firstRun = 1;
    coins = 50;
    currentLevel = 1;
    errorCount = 0;
    adMobReward = 5;
    SaveSettings();
  } else if (store.GetInt(PanelMessages::kWelcomePendingKey) == 1) {
    ShowWelcome();  // closing it offers the sign-in
  } else if (GameServicesClient* services = GameServicesClient::Installed()) {
    if (!services->IsSignedIn()) services->SignIn();
  }
  // 7. Creation-time placement, restored before every level.
  for (int k = 0; k < 5; ++k) {
    // Slots without an object are skipped and keep the default placement of their array entry.
    if (circleMaskRectTransform[k]) {
      circleOriginalPos[k] = circleMaskRectTransform[k]->localPosition;
      circleOriginalSizeDelta[k] = circleMaskRectTransform[k]->sizeDelta;
    }
    if (orgButtonRectTransform[k]) {
      orgButtonOriginalPos[k] = orgButtonRectTransform[k]->localPosition;
      orgButtonOriginalSizeDelta[k] = orgButtonRectTransform[k]->sizeDelta;
    }
    if (diffButtonRectTransform[k]) {
      diffButtonOriginalPos[k] = diffButtonRectTransform[k]->localPosition;
      diffButtonOriginalSizeDelta[k] = diffButtonRectTransform[k]->sizeDelta;
    }
  }
}

void GameManager::ShowWelcome() {
  // Set before the panel is activated, so that code run by the activation already sees the kind.
  PanelMessages::TYPE = 0;
  if (welcomeScreen) welcomeScreen->SetActive(true);
}

void GameManager::OnFirstFrame() {
  // 1.
  if (pManager) pManager->SetPackage(PackageManager::ACTIVE_PACKAGE, true);
  // 2.
  levelFinished = false;
  currentDiff = 0;
  // 3.
  if (magicEffectOrg) {
    psOrg = magicEffectOrg->GetComponentInChildren<ParticleSystem>();
    magicOriginalPosOrg = magicEffectOrg->Transform().WorldPosition();
  }
  if (magicEffectDiff) {
    psDiff = magicEffectDiff->GetComponentInChildren<ParticleSystem>();
    magicOriginalPosDiff = magicEffectDiff->Transform().WorldPosition();
  }
  // 4.
  if (reward) reward->text = CoinGainText(adMobReward);
  // 5.
  FillBookPage::ACHI = PreferenceStore::Instance().GetInt("ACHI");
  // 6.
  if (MessagingClient* messaging = MessagingClient::Installed()) {
    // The callback captures this object, so the subscription is held in a member and released in
    // OnDestroy.
    dynamicLinkSubscription_ = messaging->SubscribeDynamicLinks([this](const std::string& url) { OnDynamicLink(url); });
  }
}

// Reads the values of the package named in LevelSolvedCountForPackage, then applies them to the
// switches and labels. The order matters twice: the found mask is looked up by the level just
// read, counted from zero (level 7 uses index 6), and firstRun decides whether the stored sound
// switches count, since both come up on unless it is 1.
void GameManager::LoadSettings() {
  PreferenceStore& store = PreferenceStore::Instance();
  const std::string& p = LevelSolvedCountForPackage;
  // 1.
  currentLevel = store.GetInt(PackageNames::CurrentLevelKey(p));
  // Levels count from 1, so a stored 0 or negative value becomes level 1.
  if (currentLevel < 1) currentLevel = 1;
  // 2.
  firstRun = store.GetInt("FirstRun");
  // 3.
  SOUND_ON = firstRun == 1 ? store.GetInt("SoundState") : 1;
  // 4.
  Localization::selectedLanguage = store.GetInt("SelectedLanguage");
  // 5.
  coins = StoredCounters::Clamped(store.GetInt("Coins"), 0, StoredCounters::kMaxCoins);
  // Held between 0 and the coin maximum, as the balance is, so a stored -20 comes in as 0.
  adMobReward = StoredCounters::Clamped(store.GetInt("AdMobReward"), 0, StoredCounters::kMaxCoins);
  // 6.
  solvedDiff = store.GetInt(PackageNames::FoundMaskKey(p, currentLevel - 1));
  // 7.
  cursorShown = store.GetInt("CursorShown");
  // 8.
  ApplyMusicSwitch();
  // 9.
  SFX_ON = firstRun == 1 ? store.GetInt("SFXState") : 1;
  // 10.
  ApplyEffectsSwitch();
  // 11.
  UpdateUIValues();
}

// Makes the button picture and the music source agree with SOUND_ON. Switching on activates the
// source, seeks to musicTime and then plays, so the music goes on from the kept position instead
// of the beginning.
void GameManager::ApplyMusicSwitch() {
  if (SOUND_ON != 0) {
    SetButtonSprite(soundButton, "Sprites/settingsSoundOn");
    if (backgroundMusic) {
      backgroundMusic->Object().SetActive(true);
      backgroundMusic->SetTime(musicTime);
      backgroundMusic->Play();
    }
  } else {
    SetButtonSprite(soundButton, "Sprites/settingsSoundOff");
    if (backgroundMusic) {
      backgroundMusic->Object().SetActive(false);
      backgroundMusic->SetTime(musicTime);
    }
  }
}

void GameManager::ApplyEffectsSwitch() {
  // The effects button takes the settingsMusic pictures, while the settingsSound pair belongs to
  // the music button.
  SetButtonSprite(sfxButton, SFX_ON != 0 ? "Sprites/settingsMusicOn" : "Sprites/settingsMusicOff");
  if (sfxAudio) sfxAudio->Object().SetActive(SFX_ON != 0);
}

void GameManager::SetButtonSprite(Button* button, const char* path) {
  if (!button) return;
  PanelPictures::Show(button->Object().GetComponent<Image>(), path);
}

// The level is stored under a key of the active package, the other values under keys that all
// packages share. The selected language is not written here, which is why YesConfirm stores it
// itself.
void GameManager::SaveSettings() {
  PreferenceStore& store = PreferenceStore::Instance();
  store.SetInt(PackageNames::CurrentLevelKey(LevelSolvedCountForPackage), currentLevel);
  store.SetInt("SoundState", SOUND_ON);
  store.SetInt("SFXState", SFX_ON);
  store.SetInt("FirstRun", firstRun);
  store.SetInt("Coins", coins);
  store.SetInt("AdMobReward", adMobReward);
  store.SetInt("CursorShown", cursorShown);
  store.Save();
  UpdateUIValues();
}

void GameManager::UpdateUIValues() {
  const std::string balance = std::to_string(coins);
  for (TextLabel* label : {coinsStart, coinsInfo, coinsShop, coinsGame, coinsLevels, coinsFlags}) {
    if (label) label->text = balance;
  }
  // The help count stops at zero, while the balance labels above show the number as it is.
  if (helpCountText) helpCountText->text = std::to_string(coins < 0 ? 0 : coins);
}

void GameManager::ResetUserSettings() { PreferenceStore::Instance().DeleteAll(); }

// Starts the game over but keeps the coins, both sound switches and the language. They are set
// aside in locals, the store is wiped, LoadSettings refills the fields from what is left, and the
// kept values are then put back and saved.
void GameManager::YesConfirm() {
  // 1.
  if (sManager) sManager->Play(SoundManager::SOUND_BUTTON_SELECTION);
  if (magicEffectOrg) magicEffectOrg->SetActive(false);
  if (magicEffectDiff) magicEffectDiff->SetActive(false);
  levelFinished = false;
  // 2.
  const int keptCoins = coins;
  const int keptMusic = SOUND_ON;
  const int keptEffects = SFX_ON;
  const int keptLanguage = Localization::selectedLanguage;
  // 3.
  PreferenceStore& store = PreferenceStore::Instance();
  store.DeleteAll();
  // Written back before LoadSettings runs, because that call takes the language from the store.
  store.SetInt("SelectedLanguage", keptLanguage);
  store.Save();
  // 4.
  LoadSettings();
  // 5.
  if (pManager) pManager->SetPackage(0, true);
  // 6.
  SOUND_ON = keptMusic;
  SFX_ON = keptEffects;
  // LoadSettings has already applied the switches as it found them after the wipe, so the kept
  // values must be applied again.
  ApplyMusicSwitch();
  ApplyEffectsSwitch();
  // 7.
  firstRun = 1;
  coins = keptCoins;
  adMobReward = 5;
  // Also stores firstRun as 1, without which the next start would count as the first and set the
  // coins to 50.
  SaveSettings();
  // 8.
  if (loadMask) loadMask->SetActive(true);
  if (startOverButton) startOverButton->Object().SetActive(true);
  if (infoButtons) infoButtons->SetActive(true);
  if (infoHelpAnim) infoHelpAnim->SetActive(true);
}

void GameManager::OnAppPause(bool paused) {
  if (paused) CAN_DEEP_LINK = false;
  PauseBackgroundMusic(paused);
}

void GameManager::PauseBackgroundMusic(bool pause) {
  if (!backgroundMusic) return;
  if (pause) {
    // Read before the source is switched off, so that resuming can seek back: paused at 12.5
    // seconds, the music goes on from 12.5.
    musicTime = static_cast<float>(backgroundMusic->Time());
    backgroundMusic->Object().SetActive(false);
  } else if (SOUND_ON == 1) {
    // Reached only with the music switched on, so returning to the app does not start music the
    // player turned off.
    backgroundMusic->Object().SetActive(true);
    backgroundMusic->SetTime(musicTime);
    backgroundMusic->Play();
  }
}

void GameManager::OnDisable() { StopAllRoutines(); }

void GameManager::OnDestroy() {
  dynamicLinkSubscription_.reset();
  if (instance == this) instance = nullptr;
}

}  // namespace glimmer
