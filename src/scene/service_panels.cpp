/*
 * Puts the service components on a "Services" child of the game object and builds the panels
 * through which they meet the player: two rate dialogs, a notification, sign-in, score and award
 * screens, and the rewarded video. BuildServicePanels creates the services first, because the
 * button listeners made afterwards hold references to them. Each builder then writes its panel and
 * label pointers into the manager that will drive them. The panels all start hidden, and nothing
 * here shows them. The managers and the scene objects point at each other without owning, so they
 * have to live equally long.
 */
#include "scene/service_panels.h"

#include <string>

#include "game/dismiss_dialog.h"
#include "game/game_manager.h"
#include "localization/localization.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_data.h"
#include "platform/assets/packaged_resources.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/services/game_services_screen.h"
#include "platform/services/rate_prompt.h"
#include "platform/services/rewarded_video_player.h"
#include "platform/services/service_notifications.h"
#include "platform/services/service_screen_back_key.h"
#include "platform/services/url_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/text_label.h"
#include "presentation/notification_unloader.h"
#include "presentation/rate_character_anim.h"
#include "scene/scene_kit.h"
#include "services/ad_mob_manager.h"
#include "services/firebase_manager.h"
#include "services/game_services_manager.h"
#include "services/rate_box_handler.h"
#include "services/rate_close.h"
#include "services/rate_localization.h"
#include "services/share_and_rate.h"

namespace glimmer {

namespace {

// The same brown that MakeLabel uses when no colour is given.
const Color kInk = Color::FromBytes(74, 46, 24);
const Color kCream = Color::FromBytes(255, 248, 230);
// The solved-level counts of the ten awards, shown on the achievement list.
constexpr int kAwardCounts[GameServicesManager::kAchievementCount] = {10, 30, 70, 140, 240, 440, 840, 1440, 2240, 3240};

// Called right after the panel is made, so that the shade lies behind the content added later.
void Shade(SceneObject& panel, float alpha) {
  // Far larger than a panel, so no uncovered strip is left at the screen's edges. The empty path
  // means a flat colour and no picture to wait for.
  Image& shade = kit::MakeImage(panel, "shade", "", {0, 0}, {3000, 4000});
  shade.color = {0, 0, 0, alpha};
  shade.raycastTarget = true;  // nothing behind is tapped while the dialog is open
}

// The guide character, dressed like the others.
SkeletonAnimation& Character(SceneObject& parent, GameManager& game, Vector2 position, float scale) {
  SceneObject& character = kit::Node(parent, "character", position, {160, 300});
  character.Transform().localScale = {scale, scale, 1};
  SkeletonAnimation& skeleton = character.AddComponent<SkeletonAnimation>();
  skeleton.SetSkeletonData(SkeletonData::LoadFromResourceRoot(
      PackagedResources::Instance().Root(),
      [](const std::string& path) { return PackagedResources::Instance().LoadPicture(path); }));
  // The pointer is read now, so the game's material has to be set before the dialogs are built. It
  // is shared, not copied: a change to the material shows on this character too.
  skeleton.material = game.girlMaterial;
  skeleton.SetAnimation(0, "Idle", true);
  return skeleton;
}

// A rate dialog: title, message, the character and two answers.
struct RateDialog {
  // Plain pointers into the scene, filled by BuildRateDialog; the struct itself is dropped once
  // the caller has passed them on.
  SceneObject* panel = nullptr;
  // The callers add their answer buttons here, placed in the box's own units.
  SceneObject* box = nullptr;
  TextLabel* title = nullptr;
  TextLabel* message = nullptr;
};

RateDialog BuildRateDialog(SceneObject& canvas, const std::string& name, GameManager& game) {
  RateDialog dialog;
  // Built hidden, so the box and star pictures below wait for the first show.
  dialog.panel = &kit::ModalPanel(canvas, name, false);
  Shade(*dialog.panel, 0.5f);
  dialog.box = &kit::Node(kit::SafeArea(*dialog.panel), "box", {0, 30}, {440, 470});
  // The background goes on the box itself, not on a child, so everything added to the box is drawn
  // over it.
  kit::MakeImage(*dialog.box, "Sprites/UI/panel");
  kit::MakeImage(*dialog.box, "stars", "Sprites/UI/Buttons/rate", {0, 190}, {90, 90});
  dialog.title = &kit::MakeLabel(*dialog.box, "title", "", {50, 115}, {300, 56}, 34, kInk);
  dialog.message = &kit::MakeLabel(*dialog.box, "message", "", {0, 0}, {380, 160}, 24, kInk);
  // The guide character leans in at the dialog's upper left.
  SkeletonAnimation& skeleton = Character(*dialog.box, game, {-150, 110}, 0.42f);
  // Sits on the character's own object and is given the skeleton it works with.
  RateCharacterAnim& anim = skeleton.Object().AddComponent<RateCharacterAnim>();
  anim.sGraphics = &skeleton;
  // Title and message are made empty above. RateLocalization gets the two labels here, and both
  // callers hand the same ones to Localization.
  RateLocalization& texts = dialog.panel->AddComponent<RateLocalization>();
  texts.title = dialog.title;
  texts.message = dialog.message;
  return dialog;
}

void BuildRatePrompt(SceneObject& canvas, GameManager& game, Localization& localization, ShareAndRate& share) {
  RateDialog dialog = BuildRateDialog(canvas, "panelRateBox", game);
  game.panelRateBox = dialog.panel;
  // The panel is known in two places, to the game and to the RatePrompt singleton; replacing it
  // means updating both.
  RatePrompt::Instance().SetPromptPanel(dialog.panel);
  dialog.panel->AddComponent<RateBoxHandler>().gManager = &game;
  localization.rateTitle = dialog.title;
  localization.rateMessage = dialog.message;

  // Rate now: the store page, and the prompt closes without postponing.
  Button& rate = kit::MakeCaptionButton(*dialog.box, "rateButton", "Sprites/UI/buttonWideGreen", "Yes", {-95, -165},
                                        {170, 68}, 26, {}, &localization.yesRateText);
  // The closing component lives on the button, so it can only be added once the button exists.
  // That is why the button was made with an empty click function.
  RateClose& rateClose = rate.Object().AddComponent<RateClose>();
  rateClose.prompt = dialog.panel;
  // Capturing these references binds to the objects they name, not to the local variables, so the
  // listener stays valid after this function returns, as long as those objects live. The same
  // holds for the listeners further down.
  rate.AddListener([&share, &rateClose] {
    UrlOpener::Open(share.StoreAddress());
    rateClose.CloseRate();
  });
  // Later: postpones the next prompt.
  Button& later = kit::MakeCaptionButton(*dialog.box, "laterButton", "Sprites/UI/buttonWide", "No", {95, -165},
                                         {170, 68}, 26, {}, &localization.noRateText);
  RateClose& laterClose = later.Object().AddComponent<RateClose>();
  // What sets this answer apart from the other two: they leave the field at its default.
  laterClose.affectSettings = true;
  laterClose.prompt = dialog.panel;
  later.AddListener([&laterClose] { laterClose.CloseRate(); });
  // The corner cross only closes.
  Button& close = kit::MakeButton(*dialog.box, "closeButton", "Sprites/UI/Buttons/close", {190, 215}, {64, 64}, {});
  // Closes through a RateClose of its own, like the two answers, so all three ways out take the
  // same route.
  RateClose& crossClose = close.Object().AddComponent<RateClose>();
  crossClose.prompt = dialog.panel;
  close.AddListener([&crossClose] { crossClose.CloseRate(); });
}

// Same layout as the prompt, but wired differently: the answers call ShareAndRate and GameManager
// directly, there is no RateClose, and the panel is not given to RatePrompt. Its texts go to
// separate Localization fields, so each dialog keeps its own labels.
void BuildRateInvitation(SceneObject& canvas, GameManager& game, Localization& localization, ShareAndRate& share) {
  RateDialog dialog = BuildRateDialog(canvas, "panelRateBoxStart", game);
  game.panelRateBoxStart = dialog.panel;
  localization.rateTitle1 = dialog.title;
  localization.rateMessage1 = dialog.message;
  kit::MakeCaptionButton(*dialog.box, "yesButton", "Sprites/UI/buttonWideGreen", "Yes", {-95, -165}, {170, 68}, 26,
                         [&share] { share.RateUs(); }, &localization.yesRateStartText);
  kit::MakeCaptionButton(*dialog.box, "noButton", "Sprites/UI/buttonWide", "No", {95, -165}, {170, 68}, 26,
                         [&game] { game.CloseRateBoxStart(); }, &localization.noRateStartText);
}

void BuildNotificationPanel(SceneObject& canvas, GameManager& game, FirebaseManager& firebase) {
  SceneObject& panel = kit::ModalPanel(canvas, "panelNotification", false);
  Shade(panel, 0.45f);
  SceneObject& box = kit::Node(kit::SafeArea(panel), "box", {0, 20}, {440, 536});
  // Left without a sprite, and the path is empty, so PicturesOnFirstShow has nothing queued for
  // it. It is added before the texts and buttons, which are therefore drawn over it.
  Image& mask = kit::MakeImage(box, "");
  box.AddComponent<NotificationUnloader>().imageMask = &mask;
  // The panel's picture brings its banner and bell; the texts go below them.
  firebase.title = &kit::MakeLabel(box, "title", "", {0, 70}, {380, 56}, 32, kInk);
  // The texts are packed tightly. The title spans 42 to 98, this one -135 to 35, and the button
  // below starts at -149; above the title 170 units of the box stay free.
  firebase.message = &kit::MakeLabel(box, "message", "", {0, -50}, {370, 170}, 24, kInk);
  kit::MakeIconButton(box, "actionButton", "Sprites/UI/buttonWideGreen", "Sprites/UI/Buttons/next", {0, -185},
                      {200, 72}, [&firebase] { firebase.CallForAction(); });
  kit::MakeButton(box, "closeButton", "Sprites/UI/Buttons/close", {190, 240}, {64, 64},
                  [&firebase] { firebase.CloseNotification(); });
  firebase.panelNotification = &panel;
  (void)game;
}

void BuildVideoScreen(SceneObject& canvas) {
  SceneObject& panel = kit::ModalPanel(canvas, "panelRewardedVideo", false);
  // Lies on the panel rather than in the safe area, so the strips beside a notch are black too.
  Image& black = kit::MakeImage(panel, "black", "", {0, 0}, {3000, 4000});
  black.color = {0, 0, 0, 1};
  black.raycastTarget = true;
  SceneObject& content = kit::SafeArea(panel);
  // Portrait 9:16, as 480 * 16 / 9 is about 853.
  SceneObject& screen = kit::Node(content, "screen", {0, 0}, {480, 853});
  PictureElement& picture = screen.AddComponent<PictureElement>();
  SceneObject& badge = kit::Anchored(content, "countdown", {1, 1}, {-60, -60}, {72, 72});
  kit::MakeImage(badge, "Sprites/UI/buttonRound");
  TextLabel& countdown = kit::MakeLabel(badge, "seconds", "5", {0, 0}, {60, 50}, 34, kInk);
  // Created before the buttons, whose listeners refer to it; its own fields are filled at the end,
  // when the parts exist.
  RewardedVideoPlayer& player = panel.AddComponent<RewardedVideoPlayer>();
  // Added without an onBack, unlike on the other service screens.
  panel.AddComponent<ServiceScreenBackKey>();  // nothing skips the video
  // The close button takes the countdown's place once the reward is earned.
  SceneObject& corner = kit::Anchored(content, "corner", {1, 1}, {-60, -60}, {72, 72});
  Button& close = kit::MakeButton(corner, "closeButton", "Sprites/UI/Buttons/close", {0, 0}, {72, 72},
                                  [&player] { player.Close(); });
  SceneObject& bottom = kit::Anchored(content, "bottom", {0.5f, 0}, {0, 60}, {200, 70});
  kit::MakeIconButton(bottom, "learnMoreButton", "Sprites/UI/buttonWideGreen", "Sprites/UI/Buttons/next", {0, 0},
                      {200, 70}, [&player] { player.LearnMore(); });
  SceneObject& sound = panel.CreateChild("audio");
  player.screen = &picture;
  player.countdownText = &countdown;
  player.countdownBadge = &badge;
  // The player gets the button's whole object, as with the badge, so each can be switched on or
  // off as a unit.
  player.closeButton = &close.Object();
  player.audio = &sound.AddComponent<AudioSource>();
}

// A screen of the game-services client: a panel with a title icon and a close button.
SceneObject& ServiceScreen(SceneObject& canvas, const std::string& name, const std::string& icon,
                           GameServicesScreen& screens) {
  SceneObject& panel = kit::ModalPanel(canvas, name, false);
  Shade(panel, 0.55f);
  // The back key and the close button below both end in CloseScreens, so leaving works the same
  // either way.
  panel.AddComponent<ServiceScreenBackKey>().onBack = [&screens] { screens.CloseScreens(); };
  SceneObject& box = kit::Node(kit::SafeArea(panel), "box", {0, 0}, {450, 760});
  kit::MakeImage(box, "Sprites/UI/panel");
  kit::MakeImage(box, "icon", icon, {0, 330}, {90, 90});
  kit::MakeButton(box, "closeButton", "Sprites/UI/Buttons/close", {195, 350}, {64, 64},
                  [&screens] { screens.CloseScreens(); });
  // The box is returned, not the panel, because callers fill the box; they climb back to the panel
  // through its parents.
  return box;
}

void BuildGameServicesScreens(SceneObject& canvas, GameServicesScreen& screens) {
  // The sign-in question, as a picture: the trophy and the medal, yes or no.
  SceneObject& signIn = kit::ModalPanel(canvas, "panelSignIn", false);
  Shade(signIn, 0.5f);
  SceneObject& question = kit::Node(kit::SafeArea(signIn), "dialog", {0, 20}, {420, 300});
  kit::MakeImage(question, "Sprites/UI/dialog");
  kit::MakeImage(question, "leaderboard", "Sprites/UI/Buttons/leaderboard", {-60, 50}, {100, 100});
  kit::MakeImage(question, "achievements", "Sprites/UI/Buttons/achievements", {60, 50}, {100, 100});
  kit::MakeIconButton(question, "yesButton", "Sprites/UI/buttonWideGreen", "Sprites/UI/Buttons/yes", {-95, -80},
                      {160, 70}, [&screens] { screens.AnswerSignIn(true); });
  kit::MakeIconButton(question, "noButton", "Sprites/UI/buttonWide", "Sprites/UI/Buttons/no", {95, -80}, {160, 70},
                      [&screens] { screens.AnswerSignIn(false); });
  screens.signInPanel = &signIn;
  // Back closes the question through CloseScreens and does not count as the answer "no".
  signIn.AddComponent<ServiceScreenBackKey>().onBack = [&screens] { screens.CloseScreens(); };

  SceneObject& board = ServiceScreen(canvas, "panelLeaderboard", "Sprites/UI/Buttons/leaderboard", screens);
  // From the box up to the safe area, then to the panel. Another node between them in
  // ServiceScreen would make this pick the wrong object.
  screens.leaderboardPanel = board.Parent()->Parent();
  // Rows are 50 high and 56 apart, leaving gaps of 6: the first is at 240, the tenth at 240 - 9 *
  // 56 = -264, still inside the box, which ends at -380.
  for (int row = 0; row < 10; ++row) {
    SceneObject& line = kit::Node(board, "row" + std::to_string(row + 1), {0, 240 - row * 56.0f}, {380, 50});
    // Every other row gets a pale stripe, starting with the first. It is added before the text so
    // that it stays behind it.
    if (row % 2 == 0) kit::MakeImage(line, "").color = {1, 1, 1, 0.35f};
    // Added from the top down, so the index in scoreRows is the row's place on the board.
    screens.scoreRows.push_back(&kit::MakeLabel(line, "text", "", {0, 0}, {360, 46}, 26, kInk));
  }
  // Stands exactly where the first row's text does, to fill in when there are no scores.
  screens.leaderboardEmpty = &kit::MakeLabel(board, "empty", "0", {0, 240}, {360, 46}, 26, kInk);

  SceneObject& list = ServiceScreen(canvas, "panelAchievements", "Sprites/UI/Buttons/achievements", screens);
  screens.achievementsPanel = list.Parent()->Parent();
  for (int k = 0; k < GameServicesManager::kAchievementCount; ++k) {
    SceneObject& line = kit::Node(list, "achievement" + std::to_string(k + 1), {0, 250 - k * 56.0f}, {380, 50});
    if (k % 2 == 0) kit::MakeImage(line, "").color = {1, 1, 1, 0.35f};
    kit::MakeImage(line, "medal", "Sprites/UI/Buttons/achievements", {-160, 0}, {44, 44});
    kit::MakeImage(line, "picture", "Sprites/UI/starMini", {-105, 0}, {30, 30});
    // The table is indexed by award, so it needs one entry for each; entries left out would
    // silently read as 0.
    kit::MakeLabel(line, "count", std::to_string(kAwardCounts[k]), {-40, 0}, {90, 44}, 26, kInk);
    // This list and the two below grow by one in each pass, so the same index means the same award
    // in all three. A row skipped in only one of them would shift the rest.
    screens.achievementStates.push_back(&kit::MakeLabel(line, "state", "0%", {60, 0}, {100, 44}, 24, kInk));
    screens.achievementMarks.push_back(&kit::MakeImage(line, "done", "Sprites/UI/Buttons/yes", {155, 0}, {44, 44}));
    // Shares its spot with the mark above; separate lists let the two be switched independently.
    screens.achievementLocks.push_back(&kit::MakeImage(line, "open", "Sprites/UI/starMiniEmpty", {155, 0}, {34, 34}));
  }
}

void BuildMenuButtons(GameManager& game, ShareAndRate& share) {
  // Without a main menu nothing is added, not even the games button at the end.
  if (!game.panelMain) return;
  // Along the bottom edge, right of the lantern and below the captions of the menu's row, which
  // leaves a tablet's wide screen only a narrow band.
  SceneObject& row = kit::Anchored(kit::SafeArea(*game.panelMain), "serviceButtons", {0.5f, 0}, {120, 26}, {190, 48});
  // Three buttons of 46 at -62, 0 and 62 reach 85 to either side, inside the row's half width of
  // 95, with gaps of 16.
  kit::MakeButton(row, "leaderboardButton", "Sprites/UI/Buttons/leaderboard", {-62, 0}, {46, 46},
                  [&game] { game.Stats(); });
  kit::MakeButton(row, "achievementsButton", "Sprites/UI/Buttons/achievements", {0, 0}, {46, 46},
                  [&game] { game.Achievements(); });
  kit::MakeButton(row, "shareButton", "Sprites/UI/Buttons/share", {62, 0}, {46, 46},
                  [&share] { share.OnTextSharingClick(); });
  // Optional: a game without these buttons simply gets no games button.
  if (SceneObject* infoButtons = game.infoButtons) {
    kit::MakeButton(*infoButtons, "gamesButton", "Sprites/UI/Buttons/next", {200, 0}, {64, 64},
                    [&game] { game.Games(); });
  }
}

}  // namespace

ServicePanels BuildServicePanels(SceneObject& canvas, SceneObject& gameObject, GameManager& game,
                                 Localization& localization) {
  ServicePanels panels;
  SceneObject& services = gameObject.CreateChild("Services");
  services.AddComponent<ServiceNotificationPump>();
  panels.firebaseManager = &services.AddComponent<FirebaseManager>();
  panels.gameServicesManager = &services.AddComponent<GameServicesManager>();
  panels.adMobManager = &services.AddComponent<AdMobManager>();
  // Takes what game.reward holds now, so it must be set before this function is called.
  panels.adMobManager->watchAddText = game.reward;
  panels.shareAndRate = &services.AddComponent<ShareAndRate>();

  // Reads panelMain and infoButtons from the game, so the main menu has to be built by now.
  BuildMenuButtons(game, *panels.shareAndRate);
  BuildRatePrompt(canvas, game, localization, *panels.shareAndRate);
  BuildRateInvitation(canvas, game, localization, *panels.shareAndRate);
  BuildNotificationPanel(canvas, game, *panels.firebaseManager);
  // Placed on the canvas, not on one of its three panels, so hiding a panel does not switch it
  // off.
  GameServicesScreen& screens = canvas.AddComponent<GameServicesScreen>();
  BuildGameServicesScreens(canvas, screens);
  // Over everything: the ad network's video covers the whole game.
  BuildVideoScreen(canvas);
  // The pointers stay owned by the scene; the caller only gets a way to reach the services.
  return panels;
}

}  // namespace glimmer
