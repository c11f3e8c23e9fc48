/*
 * Shows one screen of level buttons at a time, each with a thumbnail, a level number and stars.
 * Screens, slots and levels count from 1, while the arrays and stored keys count from 0.
 * SetCurrentScreen picks the screen of the current level, and the two paging methods step through
 * the screens in a ring. Each then refills thumbnails and stars; SetCurrentLevelAnim depends on
 * currentScreen and so has to run after it is set. Thumbnails are small copies, so the large
 * source pictures can be released at once.
 */
#include "packages/menu_thumbs.h"

#include "game/game_manager.h"
#include "packages/package_manager.h"
#include "packages/package_names.h"
#include "platform/anim/animator.h"
#include "platform/assets/content_bundle.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/graphics/picture.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_label.h"

namespace glimmer {

namespace {

constexpr int kLastScreen = 25;
// The thumbnail's block in a thumbnail picture, from its lower-left corner.
constexpr int kThumbX = 37;
constexpr int kThumbY = 54;

int FirstLevelOf(int screen) { return (screen - 1) * MenuThumbs::kSlots + 1; }

}  // namespace

// Takes a slot from 1. The result is null both for an unset button and for one without an Image,
// so callers test only once.
Image* MenuThumbs::ButtonImage(int slot) const {
  Button* b = button[slot - 1];
  return b ? b->Object().GetComponent<Image>() : nullptr;
}

void MenuThumbs::SetCurrentScreen() {
  const int c = GameManager::currentLevel;
  // With eight slots, level 8 gives 7 / 8 + 1 = screen 1 and level 9 gives screen 2. A level
  // outside the range leaves the screen last shown.
  if (c >= 1 && c <= GameManager::LEVELS_COUNT) currentScreen = (c - 1) / kSlots + 1;
  GetLevelNumbersAndThumbs(currentScreen);
  SetLevelStars(currentScreen);
}

void MenuThumbs::SetCurrentLevelAnim() {
  ResetButtonsColorAndAnimation();
  const int c = GameManager::currentLevel;
  // Distance from the screen's last level. With eight slots on screen 2, level 11 gives 16 - 11 =
  // 5 and is slot 3; level 8 gives 8 and level 17 gives -1, both on other screens, where no button
  // is animated.
  const int offset = currentScreen * kSlots - c;
  if (offset < 0 || offset > kSlots - 1) return;
  const int k = (c - 1) % kSlots + 1;
  if (anim[k - 1]) anim[k - 1]->SetEnabled(true);
}

void MenuThumbs::ResetButtonsColorAndAnimation() {
  for (Animator* a : anim) {
    if (a) a->SetEnabled(false);
  }
  for (Image* overlay : image) {
    if (overlay) overlay->color = {0, 0, 0, 0};
  }
}

void MenuThumbs::GetLevelNumbersAndThumbs(int screen) {
  // 1. The previous screen's source pictures go before new ones are made.
  PackagedResources::Instance().UnloadUnusedAssets();
  const bool onScreen = screen >= 1 && screen <= kLastScreen;
  // Borrowed from the package manager for this call only; null when no bundle is open.
  ContentBundle* bundle = pManager ? pManager->myPictureBundle.get() : nullptr;
  for (int k = 1; k <= kSlots; ++k) {
    Image* img = ButtonImage(k);
    if (!img) continue;
    // The old picture goes first, so no more than eight thumbnails are ever alive.
    img->sprite.reset();
    // With eight slots, slot 3 of screen 2 is level 9 + 3 - 1 = 11.
    const int level = FirstLevelOf(screen) + k - 1;
    const std::string name = PackageNames::ThumbnailName(level);
    if (!onScreen) {
      // 2. A fresh thumbnail of the first package's level k.
      img->sprite = GetSprite(PackageNames::ThumbnailName(k));
    } else if (PackageManager::ACTIVE_PACKAGE == 0) {
      // 2 and 3.3: the fresh picture of step 2 would be replaced at once by the level's own.
      img->sprite = GetSprite(name);
    } else {
      // 2 and 3.2: the bundle's thumbnail covers the whole fresh picture, so the first
      // package's picture is only cut out when the bundle has none for the level.
      const bool inBundle = bundle && bundle->Contains(name);
      img->sprite = inBundle ? BlankSprite() : GetSprite(PackageNames::ThumbnailName(k));
      // Dereferencing is sound because BlankSprite and GetSprite both return a sprite with a
      // picture, even when the source picture is missing.
      if (pManager) pManager->LoadAsset(name, *img->sprite->picture);
    }
  }
  // 3.1
  if (onScreen) {
    // A separate loop, so a number is written even where the button has no image. For a screen out
    // of range the old numbers stay.
    for (int k = 1; k <= kSlots; ++k) {
      if (text[k - 1]) text[k - 1]->text = std::to_string(FirstLevelOf(screen) + k - 1);
    }
  }
  // 4.
  for (int k = 1; k <= kSlots; ++k) {
    if (Image* img = ButtonImage(k)) img->SetAllDirty();
  }
}

// Each call makes a picture of its own, so writing one slot's pixels cannot change another's.
std::shared_ptr<Sprite> MenuThumbs::BlankSprite() {
  auto result = std::make_shared<Sprite>();
  result->region = {0, 0, static_cast<float>(kThumbWidth), static_cast<float>(kThumbHeight)};
  result->pivot = {0.5f, 0.5f};
  result->picture = std::make_shared<Picture>(kThumbWidth, kThumbHeight, PixelFormat::RGB24);
  return result;
}

std::shared_ptr<Sprite> MenuThumbs::GetSprite(const std::string& sprite) {
  std::shared_ptr<Sprite> result = BlankSprite();
  Picture& thumbnail = *result->picture;
  PackagedResources& resources = PackagedResources::Instance();
  if (std::shared_ptr<Picture> source = resources.LoadPicture(sprite)) {
    thumbnail.CopyBlockFrom(*source, kThumbX, kThumbY, kThumbWidth, kThumbHeight, 0, 0);
  } else {
    Log::Warning("thumbnail picture ", sprite, " is missing; the slot stays black");
  }
  // Only the copy is kept: the source goes as soon as this call ends.
  resources.Release(sprite);
  thumbnail.Apply();
  return result;
}

std::array<int, MenuThumbs::kSlots> MenuThumbs::GetLevelsSolvedCount(int menuScreen) const {
  std::array<int, kSlots> masks{};
  PreferenceStore& store = PreferenceStore::Instance();
  for (int k = 1; k <= kSlots; ++k) {
    // The key takes the level counted from 0: with eight slots, slot 3 of screen 2 asks for 8 + 3
    // - 1 = 10, which is level 11.
    masks[k - 1] = store.GetInt(
        PackageNames::FoundMaskKey(GameManager::LevelSolvedCountForPackage, (menuScreen - 1) * kSlots + k - 1));
  }
  return masks;
}

// Stars light up from the first one by number, not by which bit is set: a mask with only its
// second bit set lights star 1.
void MenuThumbs::SetLevelStars(int cScreen) {
  const std::array<int, kSlots> masks = GetLevelsSolvedCount(cScreen);
  for (int k = 1; k <= kSlots; ++k) {
    const int n = FindStarPlace(masks[k - 1]);
    for (int s = 1; s <= kStars; ++s) {
      if (SceneObject* object = star[k - 1][s - 1]) object->SetActive(s <= n);
    }
  }
}

// Counts the set bits among the lowest kStars and ignores higher ones, so a damaged stored value
// cannot give more than kStars. The unsigned copy keeps the shifts free of sign bits.
int MenuThumbs::FindStarPlace(int solved) {
  const auto bits = static_cast<unsigned>(solved);
  int count = 0;
  for (int bit = 0; bit < kStars; ++bit) count += static_cast<int>((bits >> bit) & 1u);
  return count;
}

void MenuThumbs::NextScreen() {
  // Stepping past max wraps round to screen 1. The animation comes last, since it tests the
  // current level against the new screen.
  currentScreen = currentScreen + 1 > max ? 1 : currentScreen + 1;
  GetLevelNumbersAndThumbs(currentScreen);
  SetLevelStars(currentScreen);
  SetCurrentLevelAnim();
}

void MenuThumbs::PreviousScreen() {
  // Going below min wraps to 25, the same number as kLastScreen; the two have to change together.
  currentScreen = currentScreen - 1 < min ? 25 : currentScreen - 1;
  GetLevelNumbersAndThumbs(currentScreen);
  SetLevelStars(currentScreen);
  SetCurrentLevelAnim();
}

// Drops only the thumbnails; numbers and stars stay. The screen has to be filled again before the
// menu is next shown.
void MenuThumbs::OnDisable() {
  for (int k = 1; k <= kSlots; ++k) {
    if (Image* img = ButtonImage(k)) {
      img->sprite.reset();
      img->SetAllDirty();
    }
  }
  PackagedResources::Instance().UnloadUnusedAssets();
}

}  // namespace glimmer
