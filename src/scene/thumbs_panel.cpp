/*
 * Builds the thumbnail menu's panel: a bar at the top, a grid of level slots and a bar at the
 * bottom. One MenuThumbs component on the panel receives pointers to the button, label, stars,
 * overlay and animator of each slot, with slot k stored at index k - 1, and works on them later.
 * Taps on a slot go to the game controller, taps on the arrows go to the menu. The slots share a
 * single glow controller, while each has its own animator.
 */
#include "scene/thumbs_panel.h"

#include <memory>
#include <algorithm>
#include <string>

#include "game/dismiss_dialog.h"
#include "game/game_manager.h"
#include "localization/localization.h"
#include "packages/menu_thumbs.h"
#include "platform/anim/animator.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scene/scene_kit.h"

namespace glimmer {

namespace {

const Color kCream = Color::FromBytes(255, 248, 230);

// Two columns of four rows, slot 1 at the top left, in a grid 420 x 744 units tall; the grid
// shrinks on screens too short for it between the two bars.
constexpr float kColumnX[2] = {-105, 105};
// Row centres are 186 apart, a quarter of the grid's 744: the outer centre at 279 plus half a row,
// 93, gives 372, half the height.
constexpr float kRowY[4] = {279, 93, -93, -279};
constexpr float kGridHeight = 744;
constexpr float kBarHeight = 84;

// The current level's slot glows: the overlay's alpha breathes, its colour white.
std::shared_ptr<AnimatorController> MakeGlowController() {
  auto clip = std::make_shared<AnimationClip>("Glow", 1.2f, true);
  // The colour is held at 1 throughout because the overlay is created with all four channels at 0;
  // with alpha alone animated it would glow black.
  clip->AddCurve("", AnimatedProperty::ColorR, {{0, 1}, {1.2f, 1}});
  clip->AddCurve("", AnimatedProperty::ColorG, {{0, 1}, {1.2f, 1}});
  clip->AddCurve("", AnimatedProperty::ColorB, {{0, 1}, {1.2f, 1}});
  // Alpha and scale both peak at 0.6, the middle of the clip, and end on the values they started
  // from, so a repeat shows no jump.
  clip->AddCurve("", AnimatedProperty::ColorA, {{0, 0.25f}, {0.6f, 1}, {1.2f, 0.25f}});
  clip->AddCurve("", AnimatedProperty::LocalScaleX, {{0, 1}, {0.6f, 1.04f}, {1.2f, 1}});
  clip->AddCurve("", AnimatedProperty::LocalScaleY, {{0, 1}, {0.6f, 1.04f}, {1.2f, 1}});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Glow", clip);
  return controller;
}

// Builds slot k, counted from 1, and records its parts in the menu at k - 1. The position tables
// have room for k from 1 to 8; a greater k would read past the rows.
void BuildSlot(MenuThumbs& menu, GameManager& game, SceneObject& grid, int k,
               const std::shared_ptr<AnimatorController>& glow) {
  const std::string n = std::to_string(k);
  // The remainder picks the column and the quotient the row: k = 4 gives 3 % 2 = 1 and 3 / 2 = 1,
  // so x = 105 and y = 93, the right-hand slot of the second row.
  const Vector2 place{kColumnX[(k - 1) % 2], kRowY[(k - 1) / 2]};
  SceneObject& slot = kit::Node(grid, "slot" + n, place, {198, 190});
  kit::MakeImage(slot, "frame", "Sprites/UI/thumbFrame", {0, 0}, {198, 164});

  // The thumbnail is the button's own picture, made when a screen is shown.
  Button& thumb = kit::MakeButton(slot, "button" + n, "", {0, 0}, {182, 148}, nullptr);
  // The listener holds references to the controller and to the button itself, not copies, so both
  // must exist for as long as the button can be clicked.
  thumb.AddListener([&game, &thumb] { game.OnClicked(thumb); });
  menu.button[k - 1] = &thumb;
  // The level number is the button's first child label.
  SceneObject& badge = kit::Node(thumb.Object(), "badge", {-66, 50}, {46, 46});
  kit::MakeImage(badge, "Sprites/UI/badge");
  menu.text[k - 1] = &kit::MakeLabel(badge, "text" + n, n, {0, 1}, {40, 32}, 22, kCream);

  for (int s = 1; s <= MenuThumbs::kStars; ++s) {
    // Stars stand 24 apart, starting at -48: s = 1 lies at -48 and s = 3 at 0, the middle of the
    // slot.
    const Vector2 at{-48.0f + 24.0f * static_cast<float>(s - 1), -93};
    kit::MakeImage(slot, "starEmpty" + n + std::to_string(s), "Sprites/UI/starMiniEmpty", at, {20, 20});
    // The filled star has the place and size of the empty one made just before it, so switching
    // this object on or off is enough to show a star as earned or not.
    Image& star = kit::MakeImage(slot, "star" + n + std::to_string(s), "Sprites/UI/starMini", at, {20, 20});
    menu.star[k - 1][s - 1] = &star.Object();
    star.Object().SetActive(false);
  }

  Image& overlay = kit::MakeImage(slot, "image" + n, "Sprites/UI/thumbHighlight", {0, 0}, {198, 164});
  // Fully transparent with the animator off, so a new slot shows no highlight until its animator
  // is enabled.
  overlay.color = {0, 0, 0, 0};
  Animator& animator = overlay.Object().AddComponent<Animator>(glow);
  animator.SetEnabled(false);
  menu.image[k - 1] = &overlay;
  menu.anim[k - 1] = &animator;
}

}  // namespace

MenuThumbs& BuildThumbsPanel(GameManager& game, PackageManager& packages, Localization& localization,
                             SceneObject& panel) {
  kit::Backdrop(panel, "background", "Sprites/UI/levelBackground");
  SceneObject& content = kit::SafeArea(panel);
  MenuThumbs& menu = panel.AddComponent<MenuThumbs>();
  menu.pManager = &packages;
  game.menuThumbs = &menu;

  // Half the bar's height as the offset keeps the whole bar inside the safe area, with its edge on
  // the area's edge; the bottom bar mirrors this.
  SceneObject& top = kit::Anchored(content, "topBar", {0.5f, 1}, {0, -kBarHeight / 2}, {470, kBarHeight});
  kit::MakeImage(top, "Sprites/UI/banner");
  kit::MakeButton(top, "backButton", "Sprites/UI/Buttons/back", {-196, 0}, {64, 64},
                  [&game] { game.BackFromMenuThumbs(); });
  // The banner's band runs from -180 to 180; its tails beyond are no place for text.
  localization.levelsText = &kit::MakeLabel(top, "levelsText", "Levels", {-40, 0}, {170, 54}, 34);
  kit::MakeButton(top, "coinsButton", "Sprites/UI/coin", {70, 0}, {40, 40}, [&game] { game.Shop(5); });
  game.coinsLevels = &kit::MakeCoinCount(top, "coinsLevels", {133, 0}, {84, 44}, 26);

  SceneObject& grid = kit::Node(content, "grid", {0, 0}, {420, kGridHeight});
  // The space left between the two bars, less 8 units of slack. A content height of 800 leaves 800
  // - 168 - 8 = 624 and a scale of 624 / 744, about 0.84; from 920 upward the grid keeps its full
  // size.
  const float room = content.Transform().LocalRect().height - 2 * kBarHeight - 8;
  const float scale = room < kGridHeight ? room / kGridHeight : 1.0f;
  // Scaling the grid as a whole keeps the slot coordinates in BuildSlot fixed for every screen
  // height.
  grid.Transform().localScale = {scale, scale, 1};
  const auto glow = MakeGlowController();
  for (int k = 1; k <= MenuThumbs::kSlots; ++k) BuildSlot(menu, game, grid, k, glow);

  SceneObject& bottom = kit::Anchored(content, "bottomBar", {0.5f, 0}, {0, kBarHeight / 2}, {470, kBarHeight});
  kit::MakeImage(bottom, "Sprites/UI/banner");
  // Both arrows refer to the menu component on this same panel, so the reference must not be
  // replaced by a local copy.
  kit::MakeButton(bottom, "previousButton", "Sprites/UI/Buttons/previous", {-150, 0}, {72, 72},
                  [&menu] { menu.PreviousScreen(); });
  kit::MakeButton(bottom, "nextButton", "Sprites/UI/Buttons/next", {150, 0}, {72, 72},
                  [&menu] { menu.NextScreen(); });

  panel.AddComponent<DismissDialog>().gManager = &game;
  return menu;
}

}  // namespace glimmer
