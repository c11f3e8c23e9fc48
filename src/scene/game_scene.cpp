#include "scene/game_scene.h"

#include <string>

#include "book/fill_book_page.h"
#include "game/game_manager.h"
#include "game/sound_manager.h"
#include "localization/localization.h"
#include "packages/package_manager.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/text_label.h"

namespace glimmer {

namespace {

SceneObject& Panel(SceneObject& parent, const std::string& name, bool shown) {
  SceneObject& panel = parent.CreateChild(name);
  panel.Transform().Stretch();
  panel.SetActive(shown);
  return panel;
}

TextLabel& Label(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size) {
  SceneObject& object = parent.CreateChild(name);
  object.Transform().sizeDelta = size;
  object.Transform().localPosition = {position.x, position.y, 0};
  return object.AddComponent<TextLabel>();
}

Button& MakeButton(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size) {
  SceneObject& object = parent.CreateChild(name);
  object.Transform().sizeDelta = size;
  object.Transform().localPosition = {position.x, position.y, 0};
  Image& image = object.AddComponent<Image>();
  Button& button = object.AddComponent<Button>();
  button.targetGraphic = &image;
  return button;
}

// The twenty effect clips in the order of the sound numbers.
constexpr const char* kEffectClips[SoundManager::kSoundCount] = {
    "Sounds/sfx00_achievement_unlocked", "Sounds/sfx01_back_button",  "Sounds/sfx02_correct_choice",
    "Sounds/sfx03_hint_button",          "Sounds/sfx04_incorrect_choice", "Sounds/sfx05_info_button",
    "Sounds/sfx06_button_selection",     "Sounds/sfx07_level_completed", "Sounds/sfx08_play_button",
    "Sounds/sfx09_shop_button",          "Sounds/sfx10_zoom_in",      "Sounds/sfx11_zoom_out",
    "Sounds/sfx12_background_ui",        "Sounds/sfx13_background_game", "Sounds/sfx14_book_open",
    "Sounds/sfx15_book_close",           "Sounds/sfx16_book_turn",    "Sounds/sfx17_book_flipping",
    "Sounds/sfx18_camera_flash",         "Sounds/sfx19_tv_noise",
};

}  // namespace

GameSceneControllers BuildGameScene(Scene& scene) {
  GameSceneControllers controllers;

  SceneObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  controllers.canvas = &canvasObject;

  // Controllers' objects. The game controller shares its object with the localization.
  SceneObject& gameObject = scene.CreateObject("GameManager");
  SceneObject& packageObject = scene.CreateObject("PackageManager");
  SceneObject& soundObject = scene.CreateObject("SoundManager");
  PackageManager& packageManager = packageObject.AddComponent<PackageManager>();
  SoundManager& soundManager = soundObject.AddComponent<SoundManager>();
  GameManager& game = gameObject.AddComponent<GameManager>();
  Localization& localization = gameObject.AddComponent<Localization>();
  localization.pManager = &packageManager;
  localization.gManager = &game;
  game.pManager = &packageManager;
  game.sManager = &soundManager;

  // Audio: effects and music each on their own object, so hiding the object silences it.
  SceneObject& sfxObject = soundObject.CreateChild("sfxAudio");
  AudioSource& sfx = sfxObject.AddComponent<AudioSource>();
  soundManager.sfx = &sfx;
  for (int i = 0; i < SoundManager::kSoundCount; ++i) soundManager.clips[i] = AudioClips::Load(kEffectClips[i]);
  game.sfxAudio = &sfx;
  SceneObject& musicObject = gameObject.CreateChild("backgroundMusic");
  AudioSource& music = musicObject.AddComponent<AudioSource>();
  music.clip = AudioClips::Load("Sounds/music_menu");
  music.loop = true;
  music.volume = 0.6f;
  game.backgroundMusic = &music;

  auto material = std::make_shared<Material>();
  game.girlMaterial = material;
  packageManager.girlMaterial = material;

  SceneObject& bookObject = scene.CreateObject("Book");
  packageManager.fbPage = &bookObject.AddComponent<FillBookPage>();

  // Panels.
  SceneObject& canvas = canvasObject;
  SceneObject& panelMain = Panel(canvas, "panelMain", true);
  SceneObject& panelGame = Panel(canvas, "panelGame", false);
  game.panelMain = &panelMain;
  game.panelGame = &panelGame;
  game.panelStartOver = &Panel(canvas, "panelStartOver", false);
  game.panelConfirmQuit = &Panel(canvas, "panelConfirmQuit", false);
  game.panelShop = &Panel(canvas, "panelShop", false);
  game.panelInfo = &Panel(canvas, "panelInfo", false);
  game.panelMenuThumbs = &Panel(canvas, "panelMenuThumbs", false);
  game.panelFlags = &Panel(canvas, "panelFlags", false);
  game.panelHint = &Panel(canvas, "panelHint", false);
  game.panelSettings = &Panel(canvas, "panelSettings", false);
  game.panelDownload = &Panel(canvas, "panelDownload", false);
  game.panelDownloadDefault = &Panel(canvas, "panelDownloadDefault", false);
  game.achiAward = &Panel(canvas, "achiAward", false);
  game.welcomeScreen = &Panel(canvas, "welcomeScreen", false);
  game.bookIntro = &Panel(canvas, "bookIntro", false);
  game.downloadDialog = &Panel(canvas, "downloadDialog", false);
  game.loadMask = &Panel(canvas, "loadMask", false);
  game.panelRateBox = &Panel(canvas, "panelRateBox", false);
  game.panelRateBoxStart = &Panel(canvas, "panelRateBoxStart", false);
  game.infoButtons = &game.panelInfo->CreateChild("infoButtons");
  game.infoHelpAnim = &game.panelInfo->CreateChild("infoHelpAnim");
  game.achiAwardText = &Label(*game.achiAward, "achiAwardText", {0, 0}, {200, 60});

  // Main menu.
  SceneObject& startImageObject = panelMain.CreateChild("startImage");
  startImageObject.Transform().sizeDelta = {480, 800};
  game.startImage = &startImageObject.AddComponent<PictureElement>();
  game.coinsStart = &Label(panelMain, "coinsStart", {160, 470}, {120, 50});
  game.soundButton = &MakeButton(panelMain, "soundButton", {-170, -440}, {80, 80});
  game.sfxButton = &MakeButton(panelMain, "sfxButton", {-80, -440}, {80, 80});
  game.coinsInfo = &Label(*game.panelInfo, "coinsInfo", {160, 470}, {120, 50});
  game.coinsShop = &Label(*game.panelShop, "coinsShop", {160, 470}, {120, 50});
  game.coinsLevels = &Label(*game.panelMenuThumbs, "coinsLevels", {160, 470}, {120, 50});
  game.coinsFlags = &Label(*game.panelFlags, "coinsFlags", {160, 470}, {120, 50});
  game.startOverButton = &MakeButton(*game.panelInfo, "startOverButton", {0, -300}, {240, 80});
  game.watchAdButton = &MakeButton(*game.panelShop, "watchAdButton", {0, 0}, {240, 120});
  game.reward = &Label(*game.panelShop, "reward", {0, 90}, {160, 50});

  // Level screen.
  game.coinsGame = &Label(panelGame, "coinsGame", {160, 470}, {120, 50});
  game.helpCountText = &Label(panelGame, "helpCountText", {200, -460}, {60, 40});
  game.currentLevelText = &Label(panelGame, "currentLevelText", {0, 470}, {120, 50});
  game.levelText = &Label(panelGame, "levelText", {-160, 470}, {120, 50});
  game.hintOnOffButton = &MakeButton(panelGame, "hintOnOffButton", {-200, -460}, {70, 70});
  game.smallMenuButton = &MakeButton(panelGame, "smallMenuButton", {-120, -460}, {70, 70});
  game.nextButton = &MakeButton(panelGame, "nextButton", {120, -460}, {70, 70});
  game.coinsButton = &MakeButton(panelGame, "coinsButton", {200, -460}, {70, 70});

  controllers.gameManager = &game;
  controllers.packageManager = &packageManager;
  controllers.soundManager = &soundManager;
  controllers.localization = &localization;
  return controllers;
}

}  // namespace glimmer
