#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/graphics/picture.h"

namespace glimmer {

class PackageManager;
class GameServicesManager;
class FirebaseManager;
class Volumina;
struct Material;

// Draws the book's pages at run time: the six level pages of the level window, the package
// selector with its chapter title, and the award titles of the achievements spread.
// Picture fields of four come in the package order 3, 1, 2, 0 (ambrels, bexons, corvils, dravens).
class FillBookPage : public Component {
 public:
  using PicturePtr = std::shared_ptr<Picture>;

  PicturePtr ambrelsOn, bexonsOn, corvilsOn, dravensOn;
  PicturePtr ambrelsIconSepia, bexonsIconSepia, corvilsIconSepia, dravensIconSepia;
  PicturePtr ambrelsIconColor, bexonsIconColor, corvilsIconColor, dravensIconColor;
  PicturePtr ambrelsIconCompleted, bexonsIconCompleted, corvilsIconCompleted, dravensIconCompleted;
  PicturePtr ambrelsChapterCompleted, bexonsChapterCompleted, corvilsChapterCompleted, dravensChapterCompleted;
  PicturePtr ambrelsChapter, bexonsChapter, corvilsChapter, dravensChapter;

  PackageManager* pManager = nullptr;
  static inline int PAGES_BEFORE_LEVELS = 8;
  PicturePtr bookTapeUp, bookTapeDown;
  PicturePtr achiL, achiR;
  PicturePtr achiLORG, achiRORG;
  PicturePtr activeLevels, activeLevelsOrg;
  PicturePtr activeChapter, activeChapterOrg;
  std::array<PicturePtr, 10> achiTitles{};
  std::array<PicturePtr, 10> achiTitlesSepia{};
  // The six level-page pictures exist only while the book is shown: they are made when a window
  // is drawn and let go when the book closes.
  PicturePtr preLeft, preRight, middleLeft, middleRight, postLeft, postRight;
  std::shared_ptr<Material> preLeftMat, preRightMat, middleLeftMat, middleRightMat, postLeftMat, postRightMat;
  PicturePtr orgLevel, bookTexture;
  Volumina* eBook = nullptr;
  int targetWidth = 144;
  int targetHeight = 117;
  int numX = 37;
  int numX1 = 170;
  int numY = 210;
  std::array<PicturePtr, 10> nums{};
  PicturePtr numTextPreLeft, numTextPreRight, numTextMiddleLeft, numTextMiddleRight, numTextPostLeft,
      numTextPostRight;
  PicturePtr numClear;
  std::array<PicturePtr, 5> starsMini{};
  PicturePtr starClear;
  // Award tier; overwritten by the number of completed achievements once they are read back.
  static inline int ACHI = 0;
  GameServicesManager* gsManager = nullptr;
  FirebaseManager* firebaseManager = nullptr;

  // The clean page behind a level page (left and right), copied into a fresh page picture.
  PicturePtr levelPageLeftOrg, levelPageRightOrg;

  // Draws the window around the level on the right page of the spread shown and gives its six
  // pages their materials. Returns false when drawing stopped on a failure (logged).
  bool SetLevelsInBook(int lastVisiblePage);
  // Redraws the six pictures with levels 1 to 6, leaving the page entries as they are.
  void SetFirstSixPages();
  void SetSelector(int activePackage);
  void SetPackageDownloaded();
  void SetBookAchievements(int achieved);
  // The level's picture reduced to targetWidth x targetHeight, or nullptr when it is missing.
  PicturePtr SetLevelInBook(int level);
  PicturePtr ConstructNumTexture(int number);
  void SetLevelStars(Picture& left, Picture& right, int lastVisiblePage);
  int FindStarCount(int level) const;
  void SetBookTape(Picture& picture, int level);
  // The read-back of the player's achievements: stores and draws how many are completed.
  void OnAchievementsLoaded(const std::vector<bool>& completed);

  // Level-page pictures alive now (at most six while the book is shown, none after).
  int LevelPagePicturesAlive() const;
  // The level last drawn on each window page, 0 where none was; order pre, middle, post.
  const std::array<int, 6>& WindowLevels() const { return windowLevels_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine LogInAchi();
  void PostProgressAndLoad();
  // Draws level `level` onto the window page `slot` (0 preLeft ... 5 postRight).
  void DrawLevelPage(int slot, int level);
  PicturePtr& WindowPicture(int slot);
  std::shared_ptr<Material>& WindowMaterial(int slot);
  PicturePtr& WindowNumber(int slot);
  // Level pages before drawing: a fresh copy of the clean page where none is alive.
  void EnsureWindowPictures();
  void ReleaseWindowPictures();
  void DrawWindow(int lv, bool assignPages);
  FirebaseManager* Analytics();

  std::array<int, 6> windowLevels_{};
  // Held only by this component: game-services answers that arrive after it is gone do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace glimmer
