/*
 * Builds the object tree of the running game in one pass: canvas, controllers, audio sources and
 * panels, with the pointers that tie them together. The local helpers either fill a panel they are
 * given or create one and return it, and BuildGameScene decides the order and stores the results
 * in the game controller and the localization. Order matters: panels made later lie over earlier
 * ones, and shared things such as the character's material and the menu tune must exist before the
 * steps that read them. Button callbacks hold the game controller by reference, so it must outlive
 * the buttons.
 */
#include "scene/game_scene.h"

#include <string>

#include "book/panel_settings_controller.h"
#include "game/achi_award_helper.h"
#include "game/dismiss_dialog.h"
#include "game/game_manager.h"
#include "game/load_level_delayed.h"
#include "game/pinch_zoom.h"
#include "game/sound_manager.h"
#include "localization/localization.h"
#include "packages/package_manager.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_data.h"
#include "platform/assets/packaged_resources.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/text_label.h"
#include "presentation/character_anim.h"
#include "presentation/completion_stars.h"
#include "presentation/notched_devices_support.h"
#include "presentation/panel_game_unloader.h"
#include "presentation/panel_info_unloader.h"
#include "presentation/panel_shop_unloader.h"
#include "presentation/panel_messages.h"
#include "presentation/type_writer.h"
#include "scene/book_art.h"
#include "scene/book_art_ahead.h"
#include "scene/book_panel.h"
#include "scene/download_panels.h"
#include "scene/decorations.h"
#include "scene/flags_panel.h"
#include "scene/level_screen.h"
#include "scene/message_box.h"
#include "scene/scene_kit.h"
#include "scene/service_panels.h"
#include "scene/thumbs_panel.h"

namespace glimmer {

namespace {

// The twenty effect clips in the order of the sound numbers.
constexpr const char* kEffectClips[SoundManager::kSoundCount] = {
    "Sounds/sfx00_achievement_unlocked", "Sounds/sfx01_back_button",      "Sounds/sfx02_correct_choice",
    "Sounds/sfx03_hint_button",          "Sounds/sfx04_incorrect_choice", "Sounds/sfx05_info_button",
    "Sounds/sfx06_button_selection",     "Sounds/sfx07_level_completed",  "Sounds/sfx08_play_button",
    "Sounds/sfx09_shop_button",          "Sounds/sfx10_zoom_in",          "Sounds/sfx11_zoom_out",
    "Sounds/sfx12_background_ui",        "Sounds/sfx13_background_game",  "Sounds/sfx14_book_open",
    "Sounds/sfx15_book_close",           "Sounds/sfx16_book_turn",        "Sounds/sfx17_book_flipping",
    "Sounds/sfx18_camera_flash",         "Sounds/sfx19_tv_noise",
};

const Color kInk = Color::FromBytes(74, 46, 24);
const Color kCream = Color::FromBytes(255, 248, 230);

// Used for the main menu, the level screen, the info and shop panels and the question dialogs; the
// flags panel adds the same component in its own builder.
void AddBackKey(SceneObject& panel, GameManager& game) { panel.AddComponent<DismissDialog>().gManager = &game; }

// A question dialog with a yes and a no button.
SceneObject& BuildQuestion(SceneObject& canvas, const std::string& name, const std::string& tag,
                           const std::string& questionIcon, std::function<void()> yes, std::function<void()> no,
                           GameManager& game, TextLabel** questionText, TextLabel** yesCaption,
                           TextLabel** noCaption) {
  // The two answers and the three label addresses come from the caller, so one layout serves both
  // quitting and starting over. The label pointers are written without a null check and must be
  // valid.
  SceneObject& panel = kit::ModalPanel(canvas, name, false, tag);
  // The panel it replaces is hidden: the menu's picture stays behind the question, darkened.
  kit::Backdrop(panel, "background", "Sprites/UI/menuBackground");
  // Black at 45 per cent opacity. It is made after the backdrop and before the box, so it darkens
  // the picture but not the dialog. Its size is far beyond the 440 units of the box, so its edges
  // stay off the screen.
  kit::MakeImage(panel, "shade", "", {0, 0}, {2000, 3000}).color = {0, 0, 0, 0.45f};
  // From the top: the icon, the question's sentence (up to four lines), the two answers.
  SceneObject& box = kit::Node(kit::SafeArea(panel), "dialog", {0, 20}, {440, 420});
  kit::MakeImage(box, "Sprites/UI/dialog");
  // The rows are spaced by centre and height: the icon covers 88 to 176, the sentence -46 to 82
  // and the answers -163 to -93, all inside a box reaching from -210 to 210. A taller sentence
  // would run into the icon first.
  kit::MakeImage(box, "question", questionIcon, {0, 132}, {88, 88});
  *questionText = &kit::MakeLabel(box, "questionText", "", {0, 18}, {360, 128}, 26, kInk);
  // Yes spans -180 to -16 and No 16 to 180, which leaves 32 units between them.
  kit::MakeCaptionButton(box, "yesButton", "Sprites/UI/buttonWideGreen", "Yes", {-98, -128}, {164, 70}, 28,
                         std::move(yes), yesCaption);
  kit::MakeCaptionButton(box, "noButton", "Sprites/UI/buttonWide", "No", {98, -128}, {164, 70}, 28, std::move(no),
                         noCaption);
  AddBackKey(panel, game);
  return panel;
}

void BuildMainMenu(GameManager& game, Localization& localization, SceneObject& panel) {
  kit::Backdrop(panel, "background", "Sprites/UI/menuBackground");
  // From here panelMain means the area returned by SafeArea, not the panel itself. The language
  // button's builder adds its PanelMainUnloader to this object, while the back key at the end goes
  // on the outer panel.
  SceneObject& panelMain = kit::SafeArea(panel);
  // The start picture: rows 180..554 (from the top) of the 480 x 800 picture hold the level.
  // The frame's gold border (6 of its 480 x 350) is drawn over the picture's edges: at 460 x 363
  // its opening is 448.5 x 350.6, just inside the 450 x 352 picture, so no backdrop shows between.
  SceneObject& frame = kit::Node(panelMain, "startFrame", {0, 110}, {460, 363});
  SceneObject& start = kit::Node(frame, "startImage", {0, 0}, {450, 352});
  PictureElement& startImage = start.AddComponent<PictureElement>();
  // The rectangle is measured from the bottom: 800 - 245 - 375 = 180 rows are left out at the top.
  // The 480 x 375 part shown has nearly the same proportions as the 450 x 352 element (1.280
  // against 1.278), so the picture is not visibly stretched. Change both together.
  startImage.uvRect = {0, 245.0f / 800.0f, 1, 375.0f / 800.0f};
  game.startImage = &startImage;
  // Made after the start picture, because the border has to be drawn over its edges.
  kit::MakeImage(frame, "border", "Sprites/UI/levelFrame", {0, 0}, {460, 363});

  kit::MakeLabel(panelMain, "title", "Glimmerdown", {-30, 360}, {360, 80}, 50, kCream);
  SceneObject& coins = kit::Anchored(panelMain, "coins", {1, 1}, {-80, -50}, {140, 56});
  kit::MakeImage(coins, "Sprites/UI/panel");
  kit::MakeImage(coins, "coin", "Sprites/UI/coin", {-40, 0}, {40, 40});
  // Each panel that shows the balance has its own label, and the game controller keeps a separate
  // pointer to each.
  game.coinsStart = &kit::MakeCoinCount(coins, "coinsStart", {18, 0}, {80, 44}, 28, kInk);

  kit::MakeIconButton(panelMain, "playButton", "Sprites/UI/buttonWideGreen", "Sprites/UI/Buttons/play", {0, -160},
                      {260, 96}, [&game] { game.Play(); });
  kit::MakeButton(panelMain, "bookButton", "Sprites/UI/Buttons/book", {186, -160}, {84, 84},
                  [&game] { game.Settings(0); });
  // Five buttons of 76 units at a pitch of 90 leave gaps of 14; the outer ones end at -218 and
  // 218, within the row's 460.
  SceneObject& row = kit::Node(panelMain, "menuButtons", {0, -290}, {460, 90});
  // The controller keeps both toggle buttons; the argument 1 or 2 tells SoundOnOff which of them
  // was pressed.
  game.soundButton = &kit::MakeButton(row, "soundButton", "Sprites/settingsSoundOn", {-180, 0}, {76, 76},
                                      [&game] { game.SoundOnOff(1); });
  game.sfxButton = &kit::MakeButton(row, "sfxButton", "Sprites/settingsMusicOn", {-90, 0}, {76, 76},
                                    [&game] { game.SoundOnOff(2); });
  kit::MakeButton(row, "shopButton", "Sprites/UI/Buttons/shop", {0, 0}, {76, 76}, [&game] { game.Shop(0); });
  kit::MakeButton(row, "infoButton", "Sprites/UI/Buttons/info", {90, 0}, {76, 76}, [&game] { game.Info(); });
  kit::MakeButton(row, "quitButton", "Sprites/UI/Buttons/quit", {180, 0}, {76, 76}, [&game] { game.Quit(); });
  // Captions are 88 wide under a pitch of 90, so neighbours cannot overlap, and their top at -39
  // lies just below the buttons' lower edge at -38.
  localization.shopText = &kit::MakeLabel(row, "shopText", "Shop", {0, -54}, {88, 30}, 20, kCream);
  localization.infoText = &kit::MakeLabel(row, "infoText", "Info", {90, -54}, {88, 30}, 20, kCream);
  localization.quitGameText = &kit::MakeLabel(row, "quitGameText", "Quit", {180, -54}, {88, 30}, 20, kCream);
  BuildLanguageButton(game, localization, panelMain);
  AddBackKey(panel, game);
}

// Expects game.girlMaterial to be set already, since the guide character is built with it. The
// typewriter added here receives the two hint labels, which the caller then reads back for the
// localization.
void BuildCompletionPanel(Scene& scene, GameManager& game, SceneObject& panelHint) {
  kit::MakeImage(panelHint, "shade", "", {0, 0}, {2000, 3000}).color = {0, 0, 0, 0.35f};
  // The shade covers the screen; the rest keeps clear of a notch and a gesture bar.
  SceneObject& content = kit::SafeArea(panelHint);
  SceneObject& papyrus = kit::Node(content, "papyrus", {0, 40}, {440, 420});
  // The papyrus picture depends on whether the game is built with hints; the layout on top of it
  // is the same for both.
  Image& papyrusImage = kit::MakeImage(papyrus, GameManager::HAS_HINTS ? "Sprites/papirus" : "Sprites/papirusNoHints");
  kit::MakeLabel(papyrus, "wellDone", "5/5", {0, 120}, {300, 80}, 54, kInk);
  // Two labels share one place and size. They differ only in direction: hintText is set right to
  // left below, hintText1 keeps the default.
  SceneObject& textHint = kit::Node(papyrus, "textHint", {0, 20}, {340, 120});
  SceneObject& textHint1 = kit::Node(papyrus, "textHint1", {0, 20}, {340, 120});
  TextLabel& hintText = textHint.AddComponent<TextLabel>();
  TextLabel& hintText1 = textHint1.AddComponent<TextLabel>();
  for (TextLabel* label : {&hintText, &hintText1}) {
    label->fontSize = 28;
    label->color = kInk;
  }
  hintText.rightToLeftVisual = true;
  // The stars kept, inside the laurel drawn on the papyrus: the middle one higher and larger.
  SceneObject& stars = kit::Node(papyrus, "stars", {0, 0}, {240, 120});
  CompletionStars& kept = panelHint.AddComponent<CompletionStars>();
  kept.gManager = &game;
  kept.fullStar = kit::LoadSprite("Sprites/UI/star");
  kept.emptyStar = kit::LoadSprite("Sprites/UI/starEmpty");
  // The order is left, middle, right, and braced elements are evaluated in that order, so the
  // stars are also created in it. The middle star spans -44 to 44 and overlaps each neighbour by
  // 17 units, so the creation order decides which one lies on top.
  kept.stars = {&kit::MakeImage(stars, "star1", "", {-62, -6}, {70, 70}),
                &kit::MakeImage(stars, "star2", "", {0, 26}, {88, 88}),
                &kit::MakeImage(stars, "star3", "", {62, -6}, {70, 70})};
  // The panel takes every tap, so the way home is on the papyrus too, beside the next level.
  kit::MakeButton(papyrus, "homeButton", "Sprites/UI/Buttons/home", {-160, -120}, {64, 64}, [&game] { game.ShowMenu(); });
  // Spans -110 to 110, which leaves 18 units to the home button's right edge at -128.
  kit::MakeIconButton(papyrus, "nextLevel", "Sprites/UI/buttonWideGreen", "Sprites/UI/Buttons/next", {0, -120},
                      {220, 84}, [&game] { game.Next(); });

  // Fireworks behind the papyrus.
  SceneObject& fireworks = kit::Node(content, "fireworks", {0, 260}, {10, 10});
  ParticleSystem& burst = fireworks.AddComponent<ParticleSystem>();
  // If the sprite cannot be loaded the burst simply keeps its default picture.
  if (auto sprite = kit::LoadSprite("Sprites/UI/firework")) burst.picture = sprite->picture;
  burst.additive = true;
  burst.duration = 1.6f;
  // With no steady rate, sparks come only from the two bursts of 40, at the start and at 0.8
  // seconds. The longest-lived of the second burst fade out at 0.8 + 1.4 = 2.2 seconds, after the
  // 1.6 seconds of emission have ended, so hiding the object at 1.6 would cut them off.
  burst.rateOverTime = 0;
  burst.bursts = {{0.0f, 40}, {0.8f, 40}};
  burst.startLifetime = {0.8f, 1.4f};
  burst.startSpeed = {80, 220};
  burst.startSize = {14, 30};
  burst.startColorMin = Color::FromBytes(255, 120, 90);
  burst.startColorMax = Color::FromBytes(255, 230, 110);
  burst.gravity = {0, -120};
  burst.shape = ParticleShape::Circle;
  // Only the alpha changes, from 1 to 0, so each spark keeps its own start colour while it fades.
  burst.colorOverLifetime = ColorGradient::Between(Color::White(), Color{1, 1, 1, 0});
  burst.playOnAwake = false;
  // Hidden and not playing on its own: the typewriter is given the object and its sound below.
  fireworks.SetActive(false);
  AudioSource& fireworksAudio = fireworks.AddComponent<AudioSource>();
  fireworksAudio.clip = AudioClips::Load("Sounds/fireworks");
  // The typing sound needs an object of its own. On the fireworks object it would be silent for as
  // long as the fireworks are hidden.
  SceneObject& typing = panelHint.CreateChild("typingAudio");
  AudioSource& typingAudio = typing.AddComponent<AudioSource>();
  TypeWriter& writer = panelHint.AddComponent<TypeWriter>();
  writer.fireworks = &fireworks;
  writer.fireworksAudio = &fireworksAudio;
  writer.sfxAudio = &typingAudio;
  writer.typingClip = AudioClips::Load("Sounds/typing");
  writer.textHint = &textHint;
  writer.textHint1 = &textHint1;
  writer.hintText = &hintText;
  writer.hintText1 = &hintText1;
  writer.papirus = &papyrusImage;

  // The guide character cheers at the side, her arms on the screen when she throws them up.
  SkeletonAnimation& skeleton = kit::GuideCharacter(content, game.girlMaterial, {136, -440}, 0.65f);
  SceneObject& character = skeleton.Object();
  CharacterAnim& anim = character.AddComponent<CharacterAnim>();
  anim.sGraphics = &skeleton;
  game.cController = &anim;
  (void)scene;
}

// One animation drives the level change: the cover fades in, the load event fires behind it, the
// cover fades out and the close event ends it. LoadLevelDelayed holds the animator and the game
// controller for this.
SceneObject& BuildLoadMask(SceneObject& canvas, GameManager& game) {
  SceneObject& mask = kit::Panel(canvas, "loadMask", false);
  Image& cover = kit::MakeImage(mask, "Sprites/UI/menuBackground");
  // Starts fully transparent, matching the first key of the curve, so showing the mask causes no
  // flash.
  cover.color = {1, 1, 1, 0};
  cover.raycastTarget = true;  // nothing behind is tapped while loading
  auto clip = std::make_shared<AnimationClip>("LoadMask", 0.7f);
  // Opaque from 0.25 to 0.45 seconds. The load event at 0.3 falls inside that window, so the
  // change of level is not seen; if the times are altered, keep it there. The close event sits at
  // 0.7, where the alpha is back at 0.
  clip->AddCurve("", AnimatedProperty::ColorA, {{0, 0}, {0.25f, 1}, {0.45f, 1}, {0.7f, 0}});
  clip->AddEvent(0.3f, LoadLevelDelayed::kLoadEvent).AddEvent(0.7f, LoadLevelDelayed::kCloseEvent);
  auto controller = std::make_shared<AnimatorController>();
  // The default state has no clip, so the fade does not run until the LoadMask state is entered.
  controller->AddState("Idle");
  controller->AddState("LoadMask", clip);
  controller->SetDefaultState("Idle");
  Animator& animator = mask.AddComponent<Animator>(controller);
  LoadLevelDelayed& loader = mask.AddComponent<LoadLevelDelayed>();
  loader.gManager = &game;
  loader.anim = &animator;
  return mask;
}

}  // namespace

// Builds everything before it returns, but calls startScreenBuilt, if one is given, as soon as the
// main menu is complete. The returned pointers refer to components on objects of the scene and do
// not own them.
GameSceneControllers BuildGameScene(Scene& scene, const std::function<void()>& startScreenBuilt) {
  GameSceneControllers controllers;

  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>().FitToScreen(static_cast<int>(Camera::ScreenSize().x),
                                             static_cast<int>(Camera::ScreenSize().y));
  controllers.canvas = &canvas;
  // Created first, so it watches the screen for every panel.
  canvas.AddComponent<NotchedDevicesSupport>();

  // Controllers' objects. The game controller shares its object with the localization.
  SceneObject& gameObject = scene.CreateObject("GameManager");
  SceneObject& packageObject = scene.CreateObject("PackageManager");
  SceneObject& soundObject = scene.CreateObject("SoundManager");
  // The three controllers are created first and linked afterwards, because their pointers refer to
  // each other's components.
  PackageManager& packageManager = packageObject.AddComponent<PackageManager>();
  SoundManager& soundManager = soundObject.AddComponent<SoundManager>();
  GameManager& game = gameObject.AddComponent<GameManager>();
  // Called before pManager and sManager are assigned, so it must not depend on either of them.
  game.PrefetchStartPicture();
  Localization& localization = gameObject.AddComponent<Localization>();
  localization.pManager = &packageManager;
  localization.gManager = &game;
  game.pManager = &packageManager;
  game.sManager = &soundManager;

  // Audio: effects and music each on their own object, so hiding the object silences it.
  SceneObject& sfxObject = soundObject.CreateChild("sfxAudio");
  AudioSource& sfx = sfxObject.AddComponent<AudioSource>();
  soundManager.sfx = &sfx;
  // The index is the sound number, so reordering the table changes which sound a number plays. A
  // table with fewer names than kSoundCount would end in null pointers, which would be passed to
  // Load here.
  for (int i = 0; i < SoundManager::kSoundCount; ++i) soundManager.clips[i] = AudioClips::Load(kEffectClips[i]);
  // The same source serves the sound manager, the game controller and, further down, the main
  // menu's decorations.
  game.sfxAudio = &sfx;
  SceneObject& musicObject = gameObject.CreateChild("backgroundMusic");
  AudioSource& music = musicObject.AddComponent<AudioSource>();
  // The level screen's PanelGameUnloader takes its menu tune from this clip later, so it has to be
  // loaded before that component is set up.
  music.clip = AudioClips::Load("Sounds/music_menu");
  music.loop = true;
  music.volume = 0.6f;
  game.backgroundMusic = &music;

  // One material shared by the game controller and the package manager: a change made through
  // either pointer is seen by both. It must be set before the completion panel is built, which
  // hands it to the guide character.
  auto material = std::make_shared<Material>();
  game.girlMaterial = material;
  packageManager.girlMaterial = material;

  // Panels, back to front.
  // The main menu draws over the level screen: going back to the menu leaves the level screen
  // shown behind it.
  SceneObject& panelGame = kit::Panel(canvas, "panelGame", false, "PanelGame");
  SceneObject& panelMain = kit::Panel(canvas, "panelMain", true, "PanelMain");
  // Set before the builders run, so the controller's panel pointers are in place while they fill
  // the panels.
  game.panelMain = &panelMain;
  game.panelGame = &panelGame;
  BuildMainMenu(game, localization, panelMain);
  AddMainMenuDecorations(kit::SafeArea(panelMain), sfx);
  // At this point the level screen is still empty and the later panels do not exist, so the
  // callback may rely on the main menu only. An empty function is skipped.
  if (startScreenBuilt) startScreenBuilt();
  AddScreenshotKey(gameObject);

  AddBackKey(panelGame, game);
  PanelGameUnloader& tunes = panelGame.AddComponent<PanelGameUnloader>();
  // This component gets the music source with both tunes: the menu clip already in the source and
  // the level clip loaded here.
  tunes.aSource = &music;
  tunes.clipUI = music.clip;
  tunes.clipGame = AudioClips::Load("Sounds/music_game");
  BuildLevelScreen(scene, game, panelGame);

  // These five panels are created together and filled afterwards, which fixes their drawing order
  // whatever order the builders run in. The settings panel is filled last, much further down,
  // because the book's builder also needs the introduction panel.
  game.panelMenuThumbs = &kit::Panel(canvas, "panelMenuThumbs", false, "PanelThumbs");
  game.panelSettings = &kit::Panel(canvas, "panelSettings", false, "PanelOptions");
  game.panelFlags = &kit::Panel(canvas, "panelFlags", false, "PanelFlags");
  game.panelDownload = &kit::Panel(canvas, "panelDownload", false, "PanelDownload");
  game.panelDownloadDefault = &kit::Panel(canvas, "panelDownloadDefault", false, "PanelDownloadDefault");
  BuildThumbsPanel(game, packageManager, localization, *game.panelMenuThumbs);
  BuildDownloadPanel(game, packageManager, localization, *game.panelDownload);
  BuildFirstPackagePanel(game, packageManager, localization, *game.panelDownloadDefault);
  BuildFlagsPanel(game, localization, *game.panelFlags);

  // Info panel with its start-over button.
  SceneObject& panelInfo = kit::Panel(canvas, "panelInfo", false, "PanelInfo");
  game.panelInfo = &panelInfo;
  kit::Backdrop(panelInfo, "background", "Sprites/UI/menuBackground");
  SceneObject& infoContent = kit::SafeArea(panelInfo);
  // Its two large pictures are loaded while the panel is shown.
  Image& infoMask = kit::MakeImage(infoContent, "infoMask", "", {0, 60}, {440, 727});
  Image& infoHelp = kit::MakeImage(infoContent, "infoHelp", "", {0, 80}, {400, 520});
  // The ribbon across the top of the info picture carries the panel's name.
  localization.infoTitle = &kit::MakeLabel(infoContent, "infoTitle", "Info", {0, 371}, {230, 48}, 30, kCream);
  // Holds the two pictures declared above, which have no artwork until this component supplies it.
  PanelInfoUnloader& infoPictures = panelInfo.AddComponent<PanelInfoUnloader>();
  infoPictures.imageMask = &infoMask;
  infoPictures.image = &infoHelp;
  SceneObject& infoCoins = kit::Anchored(infoContent, "coins", {1, 1}, {-80, -50}, {140, 56});
  kit::MakeImage(infoCoins, "Sprites/UI/panel");
  kit::MakeImage(infoCoins, "coin", "Sprites/UI/coin", {-40, 0}, {40, 40});
  game.coinsInfo = &kit::MakeCoinCount(infoCoins, "coinsInfo", {18, 0}, {80, 44}, 28, kInk);
  SceneObject& infoButtons = kit::Anchored(infoContent, "infoButtons", {0.5f, 0}, {0, 70}, {460, 100});
  // The whole button row is kept by the controller, besides the start-over button inside it.
  game.infoButtons = &infoButtons;
  kit::MakeButton(infoButtons, "backButton", "Sprites/UI/Buttons/back", {-150, 0}, {80, 80},
                  [&game] { game.BackFromInfo(); });
  // The caption's label goes straight into the localization, so the English text given here is
  // only its starting value.
  game.startOverButton = &kit::MakeCaptionButton(infoButtons, "startOverButton", "Sprites/UI/buttonWide", "Start over",
                                                 {60, 0}, {240, 80}, 28, [&game] { game.StartOver(); },
                                                 &localization.resetGameText);
  game.infoHelpAnim = &kit::Node(infoContent, "infoHelpAnim", {0, 0}, {10, 10});
  AddInfoDemonstration(game, infoContent, infoHelp.Object());
  AddBackKey(panelInfo, game);

  // Shop: the coin balance and the watch-video button, hidden until a video is loaded.
  SceneObject& panelShop = kit::Panel(canvas, "panelShop", false, "PanelShop");
  game.panelShop = &panelShop;
  kit::Backdrop(panelShop, "background", "Sprites/UI/menuBackground");
  SceneObject& shopContent = kit::SafeArea(panelShop);
  Image& shopMask = kit::MakeImage(shopContent, "shopMask", "", {0, 40}, {460, 640});
  // Sits on the mask picture's object rather than on the panel, unlike the info panel's
  // counterpart.
  PanelShopUnloader& shopPictures = shopMask.Object().AddComponent<PanelShopUnloader>();
  // Its ribbon carries the shop's name.
  localization.shopTitle = &kit::MakeLabel(shopContent, "shopTitle", "Shop", {0, 305}, {240, 48}, 30, kCream);
  SceneObject& shopBox = kit::Node(shopContent, "box", {0, 40}, {420, 420});
  kit::MakeImage(shopBox, "Sprites/UI/dialog");
  AddShopSparkles(kit::MakeImage(shopBox, "coinPile", "Sprites/UI/coinPile", {0, 80}, {160, 120}).Object());
  game.coinsShop = &kit::MakeLabel(shopBox, "coinsShop", "0", {0, -10}, {200, 60}, 44, kInk);
  game.watchAdButton = &kit::MakeButton(shopBox, "watchAdButton", "Sprites/shopVideoButton", {0, -110}, {240, 90},
                                        [&game] { game.ShowAdRewardVideo(); });
  // The reward label added below is a child of this button, so it is hidden and shown together
  // with it.
  game.watchAdButton->Object().SetActive(false);
  shopPictures.buttonWatch = game.watchAdButton->Object().GetComponent<Image>();

  // The reward stands in the button picture's room between the arrow and the coin, against the coin.
  game.reward = &kit::MakeLabel(game.watchAdButton->Object(), "reward", "+5", {22, 0}, {70, 50}, 28, kCream,
                                TextAnchor::MiddleRight);
  SceneObject& shopBar = kit::Anchored(shopContent, "bottomBar", {0.5f, 0}, {0, 70}, {460, 100});
  kit::MakeButton(shopBar, "backButton", "Sprites/UI/Buttons/back", {-180, 0}, {80, 80},
                  [&game] { game.BackFromShop(); });
  AddBackKey(panelShop, game);

  // The question and both captions are written directly into the localization's members. Both
  // question panels are made after the panels above, so they lie over them.
  game.panelConfirmQuit = &BuildQuestion(canvas, "panelConfirmQuit", "PanelQuit", "Sprites/UI/Buttons/quit",
                                         [&game] { game.QuitConfirmed(); }, [&game] { game.QuitCanceled(); }, game,
                                         &localization.quitQuestionText, &localization.yesQuitText,
                                         &localization.noQuitText);
  game.panelStartOver = &BuildQuestion(canvas, "panelStartOver", "PanelStartOver",
                                       "Sprites/UI/Buttons/restart", [&game] { game.YesConfirm(); },
                                       [&game] { game.NoConfirm(); }, game, &localization.startOverQuestionText,
                                       &localization.yesStartOverText, &localization.noStartOverText);

  // The completion panel belongs to the level screen: whatever hides or covers the level screen
  // (the main menu, the thumbnail menu, a question) takes the papyrus and the character with it.
  SceneObject& panelHint = kit::ModalPanel(panelGame, "panelHint", false);
  game.panelHint = &panelHint;
  BuildCompletionPanel(scene, game, panelHint);
  // The hint labels are local to the completion panel's builder; the typewriter is the way to
  // reach them from here. The localization and the typewriter then work on the same two labels.
  if (TypeWriter* writer = panelHint.GetComponent<TypeWriter>()) {
    localization.hintText = writer->hintText;
    localization.hintText1 = writer->hintText1;
  }

  // Award popup.
  SceneObject& award = kit::ModalPanel(canvas, "achiAward", false);
  game.achiAward = &award;
  SceneObject& awardBox = kit::Node(kit::SafeArea(award), "popup", {0, 120}, {320, 220});
  kit::MakeImage(awardBox, "Sprites/UI/awardPopup");
  game.achiAwardText = &kit::MakeLabel(awardBox, "achiAwardText", "+10", {0, -20}, {200, 70}, 48, kInk);
  // The helper is on the award panel itself and also gets that panel as its parent.
  AchiAwardHelper& awardHelper = award.AddComponent<AchiAwardHelper>();
  awardHelper.parent = &award;
  // A child of the popup, so hiding the popup silences the award sound as well.
  SceneObject& awardSound = award.CreateChild("achiAudio");
  AudioSource& awardAudio = awardSound.AddComponent<AudioSource>();
  awardAudio.clip = AudioClips::Load("Sounds/award");
  awardHelper.achiAudio = &awardAudio;

  // Message panels: their typed-out texts come with the localized messages.
  game.welcomeScreen = &kit::ModalPanel(canvas, "welcomeScreen", false);
  const MessageBox welcome = BuildMessageBox(*game.welcomeScreen, "welcomeText");
  localization.welcomeText = welcome.rightToLeftText;
  localization.welcomeText1 = welcome.text;
  // The reference is to the component, not to the local welcome structure. The button's callback
  // captures it and runs long after this function has returned, when welcome no longer exists.
  PanelMessages& messages = *welcome.messages;
  kit::MakeIconButton(*welcome.box, "okButton", "Sprites/UI/buttonWideGreen", "Sprites/UI/Buttons/yes", {0, -140},
                      {180, 70}, [&messages] { messages.ClosePanel(); });
  game.downloadDialog = &BuildDownloadQuestion(canvas, game, localization);
  // Must exist before the call below, which fills both this panel and the settings panel.
  game.bookIntro = &kit::ModalPanel(canvas, "bookIntro", false);
  // The book's title and its introduction follow the language's font and shaping like the other labels.
  localization.settingsTitle =
      BuildBookPanel(scene, game, packageManager, soundManager, *game.panelSettings, *game.bookIntro).settingsTitle;
  // Each pair joins the address of a localization member with the path of its label. The first
  // pair is spelled out so that the element type can be deduced for the second. If a path is not
  // found, that member keeps its earlier value.
  for (auto [label, name] : {std::pair{&localization.introText, "box/introText"}, {&localization.introText1, "box/introText1"}}) {
    if (SceneObject* object = game.bookIntro->Find(name)) *label = object->GetComponent<TextLabel>();
  }
  // Opening the book from the menu finds its pictures decoded.
  panelMain.AddComponent<BookArtAhead>().art = game.panelSettings->GetComponent<BookArt>();

  // Created after the game's own panels so that it covers them during a change of level. Whatever
  // the service panels add to the canvas comes later and lies above it.
  game.loadMask = &BuildLoadMask(canvas, game);
  const ServicePanels services = BuildServicePanels(canvas, gameObject, game, localization);
  controllers.adMobManager = services.adMobManager;
  controllers.firebaseManager = services.firebaseManager;
  controllers.gameServicesManager = services.gameServicesManager;
  controllers.shareAndRate = services.shareAndRate;

  controllers.gameManager = &game;
  controllers.packageManager = &packageManager;
  controllers.soundManager = &soundManager;
  controllers.localization = &localization;
  return controllers;
}

}  // namespace glimmer
