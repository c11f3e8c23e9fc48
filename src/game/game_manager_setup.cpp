// Level set-up: the two pictures, the five patches, the tap targets and the found markers.
#include "game/game_manager.h"
#include "game/level_description.h"
#include "game/pinch_zoom.h"
#include "packages/package_manager.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/device/screen.h"
#include "platform/ui/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/picture_element.h"

namespace glimmer {

namespace {
constexpr int kPictureWidth = 480;
constexpr int kPictureHeight = 350;
// The double picture stacks both pictures: the original fills rows 25 to 374 from the top and the
// changed one rows 375 to 724, so the same spot lies 350 rows lower.
constexpr int kDoubleHeight = 800;

// A picture that already has the right size is reused with its old pixels still in it, so the
// caller must overwrite the whole area. A missing or differently sized one is replaced by a new
// object, and other holders of the old pointer keep the old picture.
void EnsurePicture(std::shared_ptr<Picture>& picture, int width, int height) {
  if (!picture || picture->Width() != width || picture->Height() != height) {
    picture = std::make_shared<Picture>(width, height, PixelFormat::RGB24);
  }
}
}  // namespace

void GameManager::SetLevel() { SetUpLevel(); }

// The steps build on each other, and the first one that fails ends the set-up with false. Nothing
// is rolled back: if the third line is bad, slots 0 and 1 already hold the new rectangles while
// slots 2 to 4 keep the earlier ones.
bool GameManager::SetUpLevel() {
  // 1. Every field of the five lines; a field that is not a number stops the set-up here.
  for (int slot = 0; slot < 5; ++slot) {
    elements = LevelDescription::SplitFields(imageStepsData[slot]);
    std::string error;
    const auto line = LevelDescription::ParseLine(imageStepsData[slot], &error);
    if (!line) {
      Log::Warning("level ", currentLevel, " set-up stopped at difference ", slot + 1, ": ", error);
      return false;
    }
    // Each line overwrites the name, so the fifth line decides which picture is loaded.
    imageFileName = line->level;
    imageX[slot] = line->x;
    imageY[slot] = line->y;
    imageWidth[slot] = line->w;
    imageHeight[slot] = line->h;
  }
  const auto level = LevelDescription::ParseInt(imageFileName);
  if (!level) {
    Log::Warning("level picture name ", imageFileName, " is not a number");
    return false;
  }
  // 2.
  EnsurePicture(doubleTextureOrg, kPictureWidth, kDoubleHeight);
  if (!LoadDoublePicture(*level, *doubleTextureOrg)) return false;
  // 3. Rows 25..374 from the top of the double picture.
  EnsurePicture(imageOriginalTexturePart, kPictureWidth, kPictureHeight);
  // Copies count rows from the bottom: 800 - 25 - 350 = 425 is the lowest row of the original
  // picture.
  const int originalBottom = BottomUpRow(kDoubleHeight, 25, kPictureHeight);
  imageOriginalTexturePart->CopyBlockFrom(*doubleTextureOrg, 0, originalBottom, kPictureWidth, kPictureHeight, 0, 0);
  imageOriginalTexturePart->Apply();
  if (imageOriginal) {
    // A reused picture makes this the same pointer as before although its pixels are new, so the
    // element is marked dirty every time.
    imageOriginal->texture = imageOriginalTexturePart;
    imageOriginal->SetAllDirty();
  }
  // 4. The original picture with the five patches of the changed one.
  EnsurePicture(imageDifferenceTexPart, kPictureWidth, kPictureHeight);
  // Starting from a full copy of the original keeps the two pictures identical everywhere outside
  // the five patches.
  imageDifferenceTexPart->CopyBlockFrom(*doubleTextureOrg, 0, originalBottom, kPictureWidth, kPictureHeight, 0, 0);
  for (int k = 0; k < 5; ++k) {
    const int w = imageWidth[k], h = imageHeight[k];
    // With y = 100 and h = 40 the patch is read from row 800 - 450 - 40 = 310 and written to row
    // 350 - 75 - 40 = 235. ParseLine has already kept y at 25 or more and y + h at 375 or less, so
    // neither row is negative. Overlapping patches may come in any order, because a shared pixel
    // gets the same source pixel from each.
    const int sourceBottom = BottomUpRow(kDoubleHeight, imageY[k] + 350, h);
    const int targetBottom = BottomUpRow(kPictureHeight, imageY[k] - 25, h);
    imageDifferenceTexPart->CopyBlockFrom(*doubleTextureOrg, imageX[k], sourceBottom, w, h, imageX[k], targetBottom);
  }
  imageDifferenceTexPart->Apply();
  if (imageDifference) {
    imageDifference->texture = imageDifferenceTexPart;
    imageDifference->SetAllDirty();
  }
  // 5.
  elements.clear();
  PackagedResources::Instance().UnloadUnusedAssets();
  // 6.
  if (!PlaceTapTargets()) return false;
  // 7.
  SetActiveButtonsAndCircles(currentLevelSolvedCount);
  // The player most likely goes on to a neighbouring level: have its picture ready by then.
  PrefetchNeighbourLevels();
  // 8.
  if (currentLevelSolvedCount > 30) ShowHint();
  return true;
}

// Turns the stored rectangles into screen points and then into local coordinates of the changed
// picture. A missing camera or picture, or a failed conversion, returns false at once, and targets
// handled before that stay moved and active.
bool GameManager::PlaceTapTargets() {
  for (int k = 1; k <= 5; ++k) {
    // This also refreshes widthRatio and heightRatio, which the target size below depends on.
    SetMagicPosition(k);
    const Vector2 screenPoint{PictureBandOnScreen().x + magicPosX[k - 1], magicPosY[k - 1] + Screen::safeArea().y};
    Vector2 local;
    if (!diffCamera || !diffImage ||
        !diffCamera->ScreenPointToLocalPointInRectangle(diffImage->Object().Transform(), screenPoint, local)) {
      return false;
    }
    const Vector2 targetSize{widthRatio * imageWidth[k - 1], heightRatio * imageHeight[k - 1]};
    if (diffButtonRectTransform[k - 1]) {
      diffButtonRectTransform[k - 1]->localPosition = {local.x, local.y, 0};
      diffButtonRectTransform[k - 1]->sizeDelta = targetSize;
    }
    // The original picture's target takes over the local position worked out for the changed one,
    // so no second conversion through the other camera is made.
    if (orgButtonRectTransform[k - 1] && diffButtonRectTransform[k - 1]) {
      orgButtonRectTransform[k - 1]->localPosition = diffButtonRectTransform[k - 1]->localPosition;
      orgButtonRectTransform[k - 1]->sizeDelta = targetSize;
    }
    // Every target is switched on here, even for differences already found.
    // SetActiveButtonsAndCircles must therefore run afterwards to switch the found ones off again.
    if (diffButton[k - 1]) diffButton[k - 1]->SetActive(true);
    if (orgButton[k - 1]) orgButton[k - 1]->SetActive(true);
  }
  return true;
}

// Fits the level already in memory to a new screen layout without parsing or loading it again.
void GameManager::PlaceLevelForScreen() {
  // Nothing to place before the first level was set up.
  if (!imageDifferenceTexPart || !PlaceTapTargets()) return;
  SetActiveButtonsAndCircles(StoredFoundMask());
  // currentDiff counts from 1, so its range is checked before it is used as an index. The glass
  // gets twice the target's size: a 60 by 40 target gives 120 by 80.
  if (MagnifierShown() && currentDiff >= 1 && currentDiff <= 5 && diffButtonRectTransform[currentDiff - 1]) {
    RectTransform& glass = magnifierGlass->Object().Transform();
    glass.localPosition = diffButtonRectTransform[currentDiff - 1]->localPosition;
    glass.sizeDelta = diffButtonRectTransform[currentDiff - 1]->sizeDelta * 2.0f;
    SetMagnifierImage();
  }
  const int k = PinchZoom::currentButton;
  if (k >= 1 && k <= 5) {
    MoveSparkle(magicEffectDiff, diffButton[k - 1], diffCamera);
    MoveSparkle(magicEffectOrg, orgButton[k - 1], orgCamera);
  }
}

void GameManager::SetMagicPosition(int step) {
  if (step < 1 || step > 5) return;
  const float centreX = imageX[step - 1] + imageWidth[step - 1] * 0.5f;
  // Level rows count downwards while screen points count upwards, so the centre's row is
  // subtracted from the height.
  const float centreY = originalHeight - (imageHeight[step - 1] * 0.5f + imageY[step - 1]) - 350;
  SetScaledMagicPosition(centreX, centreY, step);
}

// Besides the position this sets the two ratios shared by all targets. The step is not checked
// here and must be 1 to 5. At a widthRatio of 1.5, x = 230 becomes 345.
void GameManager::SetScaledMagicPosition(float x, float y, int step) {
  widthRatio = PictureBandOnScreen().width / originalWidth;
  heightRatio = diffImage ? diffImage->Object().Transform().Size().y / 350.0f : 0.0f;
  magicPosX[step - 1] = widthRatio * x;
  magicPosY[step - 1] = (y + 2.5f) * heightRatio;
}

Rect GameManager::PictureBandOnScreen() const {
  if (diffCamera) return diffCamera->PixelRect();
  const Rect safe = Screen::safeArea();
  // Without a camera the band takes the full screen width but only the safe area's height.
  return {0, safe.y, static_cast<float>(Screen::width()), safe.height};
}

// Bit k of the mask stands for slot k: 5 = 1 + 4 marks the first and third differences as found.
// Zero hides all circles and leaves the buttons alone; a value outside 0 to 31 changes no circle
// or button directly, but the upper circles are still matched to the lower ones.
void GameManager::SetActiveButtonsAndCircles(int solved) {
  if (solved == 0) {
    for (int k = 0; k < 5; ++k) {
      if (circle[k]) circle[k]->SetActive(false);
      if (circleUpper[k]) circleUpper[k]->SetActive(false);
    }
  } else if (solved >= 1 && solved <= 31) {
    for (int k = 0; k < 5; ++k) {
      if ((solved & (1 << k)) == 0) continue;
      if (circle[k] && diffButtonRectTransform[k]) {
        circle[k]->Transform().localPosition = diffButtonRectTransform[k]->localPosition;
      }
      if (circleMaskRectTransform[k] && orgButtonRectTransform[k]) {
        circleMaskRectTransform[k]->sizeDelta = orgButtonRectTransform[k]->sizeDelta + Vector2{10, 10};
      }
      if (orgButton[k]) orgButton[k]->SetActive(false);
      if (diffButton[k]) diffButton[k]->SetActive(false);
    }
    // Clear bits count too in this pass: it hides circles that an earlier level or mask left
    // visible.
    for (int k = 0; k < 5; ++k) {
      if (circle[k]) circle[k]->SetActive((solved & (1 << k)) != 0);
    }
  }
  ReflectUpCircles();
}

// Copies position, mask size and visibility from the lower circles, so it has to run after those
// are final.
void GameManager::ReflectUpCircles() {
  for (int k = 0; k < 5; ++k) {
    if (circleUpper[k] && circle[k]) circleUpper[k]->Transform().localPosition = circle[k]->Transform().localPosition;
    if (circleMaskRectTransformUpper[k] && circleMaskRectTransform[k]) {
      circleMaskRectTransformUpper[k]->sizeDelta = circleMaskRectTransform[k]->sizeDelta;
    }
    if (circleUpper[k] && circle[k]) circleUpper[k]->SetActive(circle[k]->ActiveSelf());
  }
}

// Places the markers of a single difference with a size chosen by the caller, and switches on the
// masks but not the circles themselves.
void GameManager::SetCircleMaskSizeAndPosition(float w, float h, int step) {
  if (step < 1 || step > 5) return;
  const int k = step - 1;
  if (circle[k] && diffButtonRectTransform[k]) circle[k]->Transform().localPosition = diffButtonRectTransform[k]->localPosition;
  if (circleMaskRectTransform[k]) circleMaskRectTransform[k]->sizeDelta = {w, h};
  if (circleMask[k]) circleMask[k]->SetActive(true);
  if (circleUpper[k] && orgButtonRectTransform[k]) {
    circleUpper[k]->Transform().localPosition = orgButtonRectTransform[k]->localPosition;
  }
  if (circleMaskRectTransformUpper[k]) circleMaskRectTransformUpper[k]->sizeDelta = {w, h};
  if (circleMaskUpper[k]) circleMaskUpper[k]->SetActive(true);
}

// Only the picture elements let go of their textures here. The two picture members are not reset,
// and the next SetUpLevel hands them to the elements again.
void GameManager::ReleaseMemory() {
  if (imageOriginal) imageOriginal->texture.reset();
  if (imageDifference) imageDifference->texture.reset();
  PackagedResources::Instance().UnloadUnusedAssets();
}

}  // namespace glimmer
