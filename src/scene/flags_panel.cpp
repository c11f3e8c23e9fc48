#include "scene/flags_panel.h"

#include <algorithm>
#include <string>

#include "game/dismiss_dialog.h"
#include "game/game_manager.h"
#include "localization/flags_values.h"
#include "localization/localization.h"
#include "localization/panel_flags_unloader.h"
#include "localization/panel_main_unloader.h"
#include "localization/selected_flag_marker.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scene/scene_kit.h"

namespace glimmer {

namespace {

const Color kCream = Color::FromBytes(255, 248, 230);
constexpr int kColumns = 6;
// Flags are 3:2 pictures.
constexpr Vector2 kFlagSize{64, 43};
constexpr float kPitchX = 72;
// The frame of the selected flag reaches 5 units beyond the flag on each side.
constexpr Vector2 kFrameSize{74, 53};
constexpr float kPitchY = 62;

}  // namespace

void BuildFlagsPanel(GameManager& game, Localization& localization, SceneObject& panel) {
  kit::Backdrop(panel, "background", "Sprites/UI/menuBackground");
  SceneObject& content = kit::SafeArea(panel);

  SceneObject& top = kit::Anchored(content, "topBar", {0.5f, 1}, {0, -42}, {470, 84});
  kit::MakeImage(top, "Sprites/UI/banner");
  kit::MakeButton(top, "backButton", "Sprites/UI/Buttons/back", {-196, 0}, {64, 64},
                  [&game] { game.BackFromPanelFlags(); });
  // The banner's band runs from -180 to 180; its tails beyond are no place for the balance.
  kit::MakeImage(top, "globe", "Sprites/UI/Buttons/language", {-50, 0}, {64, 64});
  kit::MakeButton(top, "coinsButton", "Sprites/UI/coin", {70, 0}, {40, 40}, [&game] { game.Shop(2); });
  game.coinsFlags = &kit::MakeCoinCount(top, "coinsFlags", {133, 0}, {84, 44}, 26);

  SceneObject& board = kit::Node(content, "board", {0, 0}, {468, 440});
  kit::MakeImage(board, "Sprites/UI/panel");
  PanelFlagsUnloader& flags = panel.AddComponent<PanelFlagsUnloader>();
  SelectedFlagMarker& marker = panel.AddComponent<SelectedFlagMarker>();
  const int rows = (FlagsValues::kLanguageCount + kColumns - 1) / kColumns;
  for (int slot = 1; slot <= PanelFlagsUnloader::kSlotCount; ++slot) {
    const int index = (slot - 1) % FlagsValues::kLanguageCount;
    const float x = (static_cast<float>(index % kColumns) - (kColumns - 1) / 2.0f) * kPitchX;
    const float y = ((rows - 1) / 2.0f - static_cast<float>(index / kColumns)) * kPitchY;
    // The pictures arrive when the panel is shown.
    Button& button = kit::MakeButton(board, "button" + std::to_string(slot), "", {x, y}, kFlagSize, nullptr);
    button.Object().SetTag(PanelFlagsUnloader::kFlagTag);
    button.AddListener([&localization, &button] { localization.OnClicked(button); });
    flags.flag[slot - 1] = button.Object().GetComponent<Image>();
    // No language owns slots 37 to 40.
    if (slot > FlagsValues::kLanguageCount) button.Object().SetActive(false);
    if (slot <= SelectedFlagMarker::kLanguageCount) marker.flags[slot - 1] = &button.Object();
  }
  // Drawn over the flags; taps pass through it to the flag underneath.
  Image& frame = kit::MakeImage(board, "selectedFlag", "Sprites/UI/flagHighlight", {0, 0}, kFrameSize);
  frame.raycastTarget = false;
  marker.frame = &frame.Object();

  panel.AddComponent<DismissDialog>().gManager = &game;
}

void BuildLanguageButton(GameManager& game, Localization& localization, SceneObject& panelMain) {
  // The flag itself is the button, in the top left corner, with the language's name below it.
  SceneObject& corner = kit::Anchored(panelMain, "languageButton", {0, 1}, {58, -46}, {110, 90});
  SceneObject& flagObject = kit::Node(corner, "flag", {0, 10}, {72, 48});
  Image& flag = kit::MakeImage(flagObject, "");
  flag.raycastTarget = true;
  Button& button = flagObject.AddComponent<Button>();
  button.targetGraphic = &flag;
  button.AddListener([&game] { game.ShowPanelFlags(); });
  panelMain.AddComponent<PanelMainUnloader>().flag = &flag;
  localization.languageText = &kit::MakeLabel(corner, "languageText", "English", {0, -30}, {110, 28}, 20, kCream);
}

}  // namespace glimmer
