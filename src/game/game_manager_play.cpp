// Tap matching: found differences, wrong taps, the three stars and the upper markers.
#include "game/game_manager.h"
#include "game/pinch_zoom.h"
#include "game/sound_manager.h"
#include "packages/package_names.h"
#include "platform/anim/particle_system.h"
#include "platform/core/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace glimmer {

// Judges taps on the picture pair and keeps the level's found mask, find count and errors. A
// correct tap goes through DiffFound, which stores the difference's bit, raises stepFinished,
// starts the sparkle and leaves levelFinished set for OnFrame to examine. A wrong tap goes through
// NotDifference, which takes a star and, at the third, starts a penalty that gives all three back.
// Both do nothing while ready is false.
bool GameManager::MagnifierShown() const { return magnifierGlass && magnifierGlass->Object().ActiveSelf(); }

// Levels count from 1 but the found mask keys from 0, hence the minus one. The error count key
// takes currentLevel unchanged.
int GameManager::StoredFoundMask() const {
  return PreferenceStore::Instance().GetInt(PackageNames::FoundMaskKey(LevelSolvedCountForPackage, currentLevel - 1));
}

// While the magnifier shows, only the difference under it may be found. Help copied that button's
// position to the glass, so the distance is 0 for the right button; the limit of 1 leaves room for
// rounding.
bool GameManager::PositionMatch(int button) const {
  if (!MagnifierShown()) return true;
  if (button < 1 || button > 5 || !diffButtonRectTransform[button - 1]) return false;
  const Vector3 a = magnifierGlass->Object().Transform().localPosition;
  const Vector3 b = diffButtonRectTransform[button - 1]->localPosition;
  return (a - b).Length() < 1.0f;
}

void GameManager::DiffFound(int button) {
  // 1.
  if (!ready || !PositionMatch(button)) return;
  // 2.
  PinchZoom::currentButton = button;
  // 3.
  if (magnifierGlass) magnifierGlass->Object().SetActive(false);
  if (magicEffectOrg) magicEffectOrg->SetActive(false);
  if (magicEffectDiff) magicEffectDiff->SetActive(false);
  // 4.
  if (button >= 1 && button <= 5) {
    // Both buttons of the pair go, since SetDifference counts each find without asking the mask
    // whether it is new.
    if (orgButton[button - 1]) orgButton[button - 1]->SetActive(false);
    if (diffButton[button - 1]) diffButton[button - 1]->SetActive(false);
    SetSolvedDiffs(1 << (button - 1));
  }
  // 5.
  RemoveDifference(button);
  // 6.
  ShowMagicEffect(button);
  // 7.
  if (stepFinished == 5) PlaySound(SoundManager::SOUND_LEVEL_COMPLETED);
}

// Merges with the stored mask because NextLevel sets solvedDiff to 0. With 5 stored (differences 1
// and 3), finding difference 2 passes 2 and stores 7.
void GameManager::SetSolvedDiffs(int solved) {
  solvedDiff = solved | StoredFoundMask();
  SaveLevelSolved();
}

void GameManager::SaveLevelSolved() {
  PreferenceStore& store = PreferenceStore::Instance();
  store.SetInt(PackageNames::FoundMaskKey(LevelSolvedCountForPackage, currentLevel - 1), solvedDiff);
  store.Save();
}

void GameManager::RemoveDifference(int button) {
  if (button >= 1 && button <= 5) {
    // The circle is sized from the scaled difference plus 10: a width of 40 at a ratio of 1.5
    // gives 70.
    SetCircleMaskSizeAndPosition(widthRatio * imageWidth[button - 1] + 10, heightRatio * imageHeight[button - 1] + 10,
                                 button);
  }
  // Despite its name this only asks OnFrame for a completion check; OnFrame decides by
  // stepFinished whether the level is done.
  levelFinished = true;
  SetDifference(button);
}

void GameManager::SetDifference(int /*button*/) {
  if (smallMenuButton) smallMenuButton->SetInteractable(true);
  if (coinsButton) coinsButton->SetInteractable(true);
  stepFinished += 1;
  if (currentLevelText) currentLevelText->text = std::to_string(stepFinished) + "/5";
  SaveSettings();
  ready = true;
}

// Goes through screen coordinates, which carry no depth, so the effect lands over the target as
// this camera sees it, and z is then fixed at 5.
void GameManager::MoveSparkle(SceneObject* effect, SceneObject* target, Camera* camera) {
  if (!effect || !target || !camera) return;
  const Vector2 screen = camera->WorldToScreenPoint(target->Transform().WorldPosition());
  Vector3 world = camera->ScreenToWorldPoint(screen);
  world.z = 5;
  effect->Transform().SetWorldPosition(world);
}

void GameManager::ShowMagicEffect(int button) {
  // 1.
  if (button >= 1 && button <= 5) {
    MoveSparkle(magicEffectDiff, diffButton[button - 1], diffCamera);
    MoveSparkle(magicEffectOrg, orgButton[button - 1], orgCamera);
  }
  // 2.
  if (magicEffectOrg) magicEffectOrg->SetActive(false);
  if (magicEffectDiff) magicEffectDiff->SetActive(false);
  if (magicEffectDiff) {
    magicEffectDiff->SetActive(true);
    if (psDiff) psDiff->Play();
  }
  // The second sparkle plays only while the upper markers are on. The one on magicEffectDiff does
  // not depend on them, and OnFrame waits for that one.
  if (magicEffectOrg && upCirclesOnOff == 1) {
    magicEffectOrg->SetActive(true);
    if (psOrg) psOrg->Play();
  }
  // 3.
  PlaySound(SoundManager::SOUND_CORRECT_CHOICE);
}

// A drag, a tap while the magnifier shows and a tap on a level with all five found (mask 31) do
// not count as errors.
void GameManager::NotDifference() {
  // 1.
  if (!ready || PinchZoom::touchMoved || MagnifierShown() || StoredFoundMask() > 30) return;
  // 2.
  PlaySound(SoundManager::SOUND_INCORRECT_CHOICE);
  errorCount += 1;
  PreferenceStore::Instance().SetInt(PackageNames::ErrorCountKey(LevelSolvedCountForPackage, currentLevel), errorCount);
  SaveSettings();
  // 3.
  if (errorCount == 1) {
    if (star3) star3->Object().SetActive(false);
  } else if (errorCount == 2) {
    if (star2) star2->Object().SetActive(false);
  } else if (errorCount == 3) {
    if (star1) star1->Object().SetActive(false);
    // Blocks further taps, so a fourth error cannot be counted while the penalty waits.
    ready = false;
    CallForAd();
  }
}

void GameManager::CallForAd() { StartRoutine(ErrorPenalty()); }

// The count is cleared in the field and in the store after the one-second wait, so a later load of
// the level also starts with three stars.
Routine GameManager::ErrorPenalty() {
  co_await WaitSeconds(1.0);
  errorCount = 0;
  ResetStars();
  EnablePlayer(true);
  PreferenceStore::Instance().SetInt(PackageNames::ErrorCountKey(LevelSolvedCountForPackage, currentLevel), 0);
  SaveSettings();
}

void GameManager::ResetStars() {
  for (Image* star : {star1, star2, star3}) {
    if (star) star->Object().SetActive(true);
  }
}

// Two errors leave one star. SetStars then keeps star1, the same order in which NotDifference
// takes them: star3, star2, star1.
int GameManager::StarsKept() const {
  // Past the third wrong tap the stars start over.
  if (errorCount < 0 || errorCount > 3) return 3;
  return 3 - errorCount;
}

void GameManager::SetStars() {
  const int kept = StarsKept();
  if (star1) star1->Object().SetActive(kept >= 1);
  if (star2) star2->Object().SetActive(kept >= 2);
  if (star3) star3->Object().SetActive(kept >= 3);
}

void GameManager::OnOffUpCircles() {
  const bool switchingOff = upCirclesOnOff != 0;
  for (int k = 0; k < 5; ++k) {
    SceneObject* marker = circleUpper[k];
    if (!marker) continue;
    if (Image* image = marker->GetComponentInChildren<Image>()) {
      // Colour comes from the first marker so that all five match. Only its alpha is changed
      // below, so the red, green and blue survive each switch.
      const Color base = circleUpper[0] && circleUpper[0]->GetComponentInChildren<Image>()
                             ? circleUpper[0]->GetComponentInChildren<Image>()->color
                             : image->color;
      if (switchingOff) {
        image->sprite.reset();
        image->color = {base.r, base.g, base.b, 0};
      } else {
        image->sprite = circleMaskSprite;
        image->color = {base.r, base.g, base.b, 1};
      }
    }
    // Markers stay active in both states; off means no sprite and zero alpha, not a hidden object.
    marker->SetActive(true);
  }
  upCirclesOnOff = switchingOff ? 0 : 1;
  if (hintOnOffButton) {
    if (Image* image = hintOnOffButton->Object().GetComponent<Image>()) image->sprite = switchingOff ? hintOff : hintOn;
  }
}

}  // namespace glimmer
