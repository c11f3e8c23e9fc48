// The magnifier hint: a coin buys a pointer at the lowest difference not yet found.
#include "game/game_manager.h"
#include "game/pinch_zoom.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/text_label.h"
#include "services/ad_mob_manager.h"

namespace glimmer {

// Spends one coin to show the magnifier over the lowest difference not yet found, or asks for a
// reward video when no coins are left. Help gets the place from FindHelpPlace, moves the glass
// there and then lets SetMagnifierImage turn it, which needs the final position.
void GameManager::Help() {
  // 1.
  if (!ready) return;
  if (coins <= 0) {
    // 2.
    ShowAdRewardVideo();
  } else if (StoredFoundMask() <= 30 && !MagnifierShown()) {
    // 3.
    ready = false;
    coins -= 1;
    SaveSettings();
    const int k = FindHelpPlace();
    currentDiff = k;
    PinchZoom::currentButton = k;
    if (magnifierGlass && k >= 1 && k <= 5 && diffButtonRectTransform[k - 1]) {
      RectTransform& glass = magnifierGlass->Object().Transform();
      glass.localPosition = diffButtonRectTransform[k - 1]->localPosition;
      glass.sizeDelta = diffButtonRectTransform[k - 1]->sizeDelta * 2.0f;
      magnifierGlass->Object().SetActive(true);
    }
    if (helpCountText) helpCountText->text = std::to_string(coins < 0 ? 0 : coins);
    ready = true;
    SetMagnifierImage();
  }
  // 5.
  LogEvent("HELP_USED");
}

// Bit k - 1 stands for difference k: a mask of 5 has bits 0 and 2 set, so the answer is 2. A full
// mask of 31 gives 0, which Help keeps out with its limit of 30.
int GameManager::FindHelpPlace() {
  solvedDiff = StoredFoundMask();
  for (int k = 1; k <= 5; ++k) {
    if ((solvedDiff & (1 << (k - 1))) == 0) return k;
  }
  return 0;
}

void GameManager::SetMagnifierImage() {
  if (!magnifierGlass || !diffImage) return;
  RectTransform& glass = magnifierGlass->Object().Transform();
  const Vector2 size = diffImage->Object().Transform().Size();
  // With a picture of 480 by 800, a glass at (100, 500) is left but not low and turns to 90
  // degrees.
  const bool left = glass.localPosition.x < size.x / 2;
  const bool low = glass.localPosition.y < size.y / 2;
  float angle = 0;
  if (low) {
    angle = left ? 125.0f : -35.0f;
  } else {
    angle = left ? 90.0f : 0.0f;
  }
  glass.localEulerAngles = {0, 0, angle};
}

void GameManager::ShowAdRewardVideo() {
  if (adMobManager_) adMobManager_->ShowRewardBasedVideo();
}

}  // namespace glimmer
