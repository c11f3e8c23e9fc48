/*
 * Drives the level thumbnail menu through the game object and checks what it shows: eight levels
 * to a screen, the highlight on the current level, star counts, pictures and the ways out. The
 * tests start a returning game, set the static current level, show the menu and then read the
 * menu's own arrays. Slots count from 1 in the helpers while those arrays count from 0. The 25
 * screens cover levels 1 to 200, so the expected screen, labels and slot all follow from the level
 * number. One test counts live pictures to hold the menu to eight thumbnails at a time.
 */
#include <gtest/gtest.h>

#include "localization_fixture.h"
#include "packages/menu_thumbs.h"
#include "platform/anim/animator.h"
#include "platform/assets/content_bundle.h"
#include "platform/device/input.h"
#include "platform/graphics/picture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_label.h"

namespace glimmer {
namespace {

class MenuThumbsTest : public LocalizationFixture {
 protected:
  MenuThumbs& menu() { return *game().menuThumbs; }
  void Open(int currentLevel) {
    // The level is static state and has to be set before the menu is shown, because opening picks
    // the screen and the marked slot from it.
    GameManager::currentLevel = currentLevel;
    game().ShowMenuThumbs();
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (TextLabel* label : menu().text) labels.push_back(label->text);
    return labels;
  }
  // Eight consecutive labels, one for each slot: Numbers(9) gives "9" to "16".
  static std::vector<std::string> Numbers(int first) {
    std::vector<std::string> numbers;
    for (int k = 0; k < 8; ++k) numbers.push_back(std::to_string(first + k));
    return numbers;
  }
  // The slots whose highlight plays, 1 to 8.
  std::vector<int> AnimatedSlots() {
    std::vector<int> slots;
    for (int k = 1; k <= 8; ++k) {
      if (menu().anim[k - 1]->Enabled()) slots.push_back(k);
    }
    return slots;
  }
  int StarsShown(int slot) {
    int shown = 0;
    for (SceneObject* star : menu().star[slot - 1]) shown += star->ActiveSelf() ? 1 : 0;
    return shown;
  }
  // Dereferences the button's sprite without a check, so call it only while the menu is open;
  // closing the menu clears those sprites.
  Picture& Thumbnail(int slot) { return *menu().button[slot - 1]->Object().GetComponent<Image>()->sprite->picture; }
  // The 182 x 148 block at (37, 54) of a thumbnail picture, as the menu should show it.
  static Picture ExpectedBlock(const Picture& source) {
    Picture block(182, 148, PixelFormat::RGB24);
    for (int y = 0; y < 148; ++y) {
      // The source has to be at least 219 x 202 pixels, since the last pixel read is (37 + 181, 54
      // + 147) = (218, 201).
      for (int x = 0; x < 182; ++x) block.SetPixel(x, y, source.GetPixel(37 + x, 54 + y));
    }
    return block;
  }
  static bool SamePixels(const Picture& a, const Picture& b) {
    // Sizes are compared first so that the loops below stay inside both pictures.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y) {
      for (int x = 0; x < a.Width(); ++x) {
        if (!(a.GetPixel(x, y) == b.GetPixel(x, y))) return false;
      }
    }
    return true;
  }
};

TEST_F(MenuThumbsTest, OpeningTurnsToTheCurrentLevelsScreenAndMarksItsSlot) {
  struct Case {
    int level;
    int screen;
    int firstLabel;
    int slot;
  };
  StartReturningGame();
  // Level 118 has 117 levels before it, and 117 / 8 = 14 full screens, so it is on screen 15,
  // whose first label is 14 * 8 + 1 = 113, in slot 118 - 112 = 6. Levels 1 and 200 are the two
  // ends, and 9 is the first level past a screen boundary.
  for (const Case& c : {Case{1, 1, 1, 1}, Case{9, 2, 9, 1}, Case{200, 25, 193, 8}, Case{118, 15, 113, 6}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Open(c.level);
    EXPECT_EQ(menu().currentScreen, c.screen);
    EXPECT_EQ(Labels(), Numbers(c.firstLabel));
    EXPECT_EQ(AnimatedSlots(), std::vector<int>{c.slot});
    EXPECT_TRUE(game().panelMenuThumbs->ActiveSelf());
    EXPECT_FALSE(game().panelGame->ActiveSelf());
    EXPECT_FALSE(game().ready);
    // Going back makes the game ready again, so the next case's check that opening clears the flag
    // starts from a set flag.
    game().BackFromMenuThumbs();
    EXPECT_TRUE(game().ready);
  }
}

TEST_F(MenuThumbsTest, PagingWrapsAroundAndOnlyTheCurrentLevelsScreenIsMarked) {
  StartReturningGame();
  Open(3);
  menu().NextScreen();
  EXPECT_EQ(menu().currentScreen, 2);
  EXPECT_EQ(Labels(), Numbers(9));
  EXPECT_TRUE(AnimatedSlots().empty());
  // With no slot marked, the overlays must also be fully transparent, not merely stopped partway
  // through a highlight.
  for (Image* overlay : menu().image) EXPECT_EQ(overlay->color.a, 0.0f);
  menu().PreviousScreen();
  EXPECT_EQ(AnimatedSlots(), std::vector<int>{3});

  // The menu is on screen 1 here, so one step back wraps to the last screen, 25, and the step
  // forward after it wraps to 1 again.
  menu().PreviousScreen();
  EXPECT_EQ(menu().currentScreen, 25);
  EXPECT_EQ(Labels(), Numbers(193));
  menu().NextScreen();
  EXPECT_EQ(menu().currentScreen, 1);
  EXPECT_EQ(Labels(), Numbers(1));
}

TEST_F(MenuThumbsTest, ALevelOutsideThePackageKeepsTheScreenShownLast) {
  StartReturningGame();
  // Level 17 puts the menu on screen 3, which holds 17 to 24. The levels below are then out of
  // range, with 0 and 201 lying just past either end, so the screen stays and no slot is marked.
  Open(17);
  game().BackFromMenuThumbs();
  for (int level : {0, 201, -5}) {
    Open(level);
    EXPECT_EQ(menu().currentScreen, 3);
    EXPECT_EQ(Labels(), Numbers(17));
    EXPECT_TRUE(AnimatedSlots().empty());
    game().BackFromMenuThumbs();
  }
}

TEST_F(MenuThumbsTest, StarsCountTheFirstFiveBitsOfTheFoundMask) {
  // Only bits 0 to 4 count: 21 is binary 10101 and gives three stars, 32 has only bit 5 and gives
  // none, and 63 gives five rather than six.
  const int masks[8] = {0, 1, 3, 21, 31, 32, 63, 16};
  const int stars[8] = {0, 1, 2, 3, 5, 0, 5, 1};
  StartReturningGame();
  // The keys count levels from 0, so keys 8 to 15 belong to levels 9 to 16, the screen that
  // opening on level 12 shows.
  for (int k = 0; k < 8; ++k) store().SetInt("qx_dravens" + std::to_string(8 + k), masks[k]);
  Open(12);
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(StarsShown(k), stars[k - 1]) << "mask " << masks[k - 1];
    EXPECT_EQ(MenuThumbs::FindStarPlace(masks[k - 1]), stars[k - 1]);
  }
  // The other screens have none.
  menu().NextScreen();
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(StarsShown(k), 0);
  EXPECT_EQ(MenuThumbs::FindStarPlace(-1), 5) << "the bits are read unsigned";
}

TEST_F(MenuThumbsTest, TheFirstPackagesThumbnailsComeFromThePackagedPictures) {
  StartReturningGame();
  Open(9);
  for (int k = 1; k <= 8; ++k) {
    // Picture files are named 1000 plus the level, so slot 1 of this screen, level 9, is compared
    // with 1009.png.
    const auto source = Picture::LoadPngFile(RealResources() / (std::to_string(1008 + k) + ".png"));
    ASSERT_TRUE(source);
    EXPECT_EQ(Thumbnail(k).Format(), PixelFormat::RGB24);
    EXPECT_TRUE(SamePixels(Thumbnail(k), ExpectedBlock(*source))) << "slot " << k;
  }
}

TEST_F(MenuThumbsTest, ADownloadedPackagesThumbnailsComeFromItsPictureBundle) {
  InstallPackage("qx_bexons");
  StartReturningGame(1);
  ASSERT_TRUE(packages().myPictureBundle);
  Open(9);
  EXPECT_EQ(Labels(), Numbers(9));
  std::string error;
  // The test opens the bundle itself, so the expected pixels do not come through the menu or the
  // game's package code.
  auto bundle = ContentBundle::Open(AppPaths::PersistentDataPath() / "qx_bexons/qx_bexons", &error);
  ASSERT_TRUE(bundle) << error;
  for (int k = 1; k <= 8; ++k) {
    const auto source = bundle->LoadPicture(std::to_string(1008 + k));
    ASSERT_TRUE(source);
    EXPECT_TRUE(SamePixels(Thumbnail(k), ExpectedBlock(*source))) << "slot " << k;
    const auto firstPackage = Picture::LoadPngFile(RealResources() / (std::to_string(1008 + k) + ".png"));
    // Both packages use the same picture names, so this shows that the menu did not take the first
    // package's picture of the same number.
    EXPECT_FALSE(SamePixels(Thumbnail(k), ExpectedBlock(*firstPackage))) << "slot " << k;
  }
}

TEST_F(MenuThumbsTest, NoMoreThanEightThumbnailsLiveAndNoneAfterClosing) {
  for (int package : {0, 1}) {
    SCOPED_TRACE("package " + std::to_string(package));
    if (package == 1) InstallPackage("qx_bexons");
    StartReturningGame(package);
    // The menu's own frames and banners come with its first show and stay.
    Open(1);
    game().BackFromMenuThumbs();
    // The baseline is taken after one full open and close, so the differences below count
    // thumbnails and not the pictures that stay loaded.
    const long before = Picture::LiveCount();
    Open(1);
    EXPECT_EQ(Picture::LiveCount() - before, 8);
    // The first 24 steps go from screen 1 to 25, and the last three go back to 22, so both
    // directions are covered without wrapping.
    for (int step = 0; step < 27; ++step) {
      if (step < 24) {
        menu().NextScreen();
      } else {
        menu().PreviousScreen();
      }
      EXPECT_LE(Picture::LiveCount() - before, 8) << "step " << step;
    }
    game().BackFromMenuThumbs();
    for (Button* button : menu().button) EXPECT_FALSE(button->Object().GetComponent<Image>()->sprite);
    EXPECT_EQ(Picture::LiveCount(), before);
  }
}

TEST_F(MenuThumbsTest, TheBackKeyReturnsToTheLevelScreen) {
  StartReturningGame();
  game().NextLevel();
  Open(1);
  scene().Tick(1.0 / 60);
  Input::InjectBack();
  // The injected press has to pass through an input update before the tick that is expected to
  // react to it.
  Input::Update();
  scene().Tick(1.0 / 60);
  Input::Reset();
  EXPECT_FALSE(game().panelMenuThumbs->ActiveSelf());
  EXPECT_TRUE(game().panelGame->ActiveSelf());
  EXPECT_TRUE(game().ready);
}

TEST_F(MenuThumbsTest, PressingAThumbnailLoadsItsLevel) {
  StartReturningGame();
  Open(1);
  menu().NextScreen();
  // Index 2 is slot 3, and on screen 2 that is level 8 + 3 = 11.
  menu().button[2]->Click();
  EXPECT_EQ(GameManager::currentLevel, 11);
  EXPECT_TRUE(game().loadMask->ActiveSelf());
}

TEST_F(MenuThumbsTest, BackFromTheShopOpenedHereReopensTheMenuOnTheCurrentLevel) {
  StartReturningGame();
  Open(30);
  menu().NextScreen();
  game().Shop(5);
  EXPECT_FALSE(game().panelMenuThumbs->ActiveSelf());
  game().BackFromShop();
  EXPECT_TRUE(game().panelMenuThumbs->ActiveSelf());
  // Level 30 is slot 6 of screen 4. The menu had been paged on to screen 5 before the shop opened,
  // so landing on 4 shows that reopening goes by the current level and not by the last screen
  // viewed.
  EXPECT_EQ(menu().currentScreen, 4);
  EXPECT_EQ(AnimatedSlots(), std::vector<int>{6});
  EXPECT_FALSE(game().panelShop->ActiveSelf());
}

}  // namespace
}  // namespace glimmer
