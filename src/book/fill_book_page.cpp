/*
 * Composes the book's changing pages by copying blocks of pixels: level pages, the package
 * selector and the achievement titles. Six window pictures hold three spreads, with even slots for
 * left pages and odd slots for right ones; they are made at the first drawing and released when
 * the component is disabled. One level page at a time passes through the scratch pictures orgLevel
 * and bookTexture. Achievements are drawn from the stored count first and again when the game
 * services answer. The preferences carry counts, star masks, tape positions and solved marks
 * between runs.
 */
#include "book/fill_book_page.h"

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "book/volumina.h"
#include "game/game_manager.h"
#include "packages/package_manager.h"
#include "packages/package_names.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/services/game_services_client.h"
#include "platform/store/preference_store.h"
#include "platform/ui/material.h"
#include "services/firebase_manager.h"
#include "services/game_services_manager.h"

namespace glimmer {

namespace {

constexpr int kThumbWidth = 182;
constexpr int kThumbHeight = 148;
constexpr int kThumbX = 37;
constexpr int kThumbY = 54;
constexpr int kDigitWidth = 8;
constexpr int kDigitHeight = 9;
constexpr int kTapeWidth = 32;
constexpr int kTapeHeight = 12;
// Both ranges lie above 0, so a position that was never stored always falls outside them and gets
// chosen.
constexpr int kUpperTapeMin = 78, kUpperTapeMax = 95;
constexpr int kLowerTapeMin = 35, kLowerTapeMax = 134;

struct Point {
  int x, y;
};
// Package order 0..3.
constexpr std::array<Point, 4> kIconPosition = {{{35, 250}, {194, 250}, {35, 68}, {194, 68}}};
constexpr std::array<Point, 4> kHighlightPosition = {{{41, 239}, {201, 239}, {42, 56}, {201, 56}}};
constexpr Point kChapterPosition = {80, 127};
constexpr std::array<int, 5> kAchiRowY = {374, 294, 214, 134, 58};
constexpr int kAchiRowX = 30;

// A missing piece is skipped and leaves the pixels below it as they were.
void CopyWhole(Picture& target, const std::shared_ptr<Picture>& piece, int x, int y) {
  if (piece) target.CopyBlockFrom(*piece, 0, 0, piece->Width(), piece->Height(), x, y);
}

// Both ends are included. The generator is seeded once and then kept for later calls.
int RandomBetween(int low, int high) {
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(low, high)(generator);
}

// Makes a picture of its own, so drawing on it leaves the shared clean page untouched. The given
// size counts only when there is no clean page.
std::shared_ptr<Picture> FreshCopy(const std::shared_ptr<Picture>& clean, int width, int height) {
  auto page = std::make_shared<Picture>(clean ? clean->Width() : width, clean ? clean->Height() : height,
                                        PixelFormat::RGB24);
  if (clean) page->CopyBlockFrom(*clean, 0, 0, clean->Width(), clean->Height(), 0, 0);
  return page;
}

}  // namespace

// Null as long as there is no GameManager to ask, so callers test the result.
FirebaseManager* FillBookPage::Analytics() {
  // Taken when the book opens, or at the first selector drawn before that, so an activation at
  // start-up sends its events too.
  if (!firebaseManager && GameManager::instance) firebaseManager = GameManager::instance->GetFirebase();
  return firebaseManager;
}

void FillBookPage::OnEnable() {
  if (GameManager::instance) firebaseManager = GameManager::instance->GetFirebase();
  if (achiL && achiLORG) achiL->CopyBlockFrom(*achiLORG, 0, 0, achiLORG->Width(), achiLORG->Height(), 0, 0);
  if (achiR && achiRORG) achiR->CopyBlockFrom(*achiRORG, 0, 0, achiRORG->Width(), achiRORG->Height(), 0, 0);
  // Shown clean at once: titles of an earlier, higher count must not linger on either page.
  if (achiL) achiL->Apply();
  if (achiR) achiR->Apply();
  ACHI = PreferenceStore::Instance().GetInt("ACHI");
  // The awards the player has reached show at once; a read-back from the game services redraws
  // them when it arrives.
  SetBookAchievements(ACHI);
  StartRoutine(LogInAchi());
}

// The window pictures exist only while the book is in use; the next drawing makes them again.
void FillBookPage::OnDisable() { ReleaseWindowPictures(); }

// Waits for the end of the frame, then goes straight to the achievements if the player is signed
// in, or signs in first. Without a client the titles drawn from the stored count remain.
Routine FillBookPage::LogInAchi() {
  co_await EndOfFrame();
  GameServicesClient* client = GameServicesClient::Installed();
  if (!client) co_return;
  if (client->IsSignedIn()) {
    PostProgressAndLoad();
    co_return;
  }
  // The answers arrive in a later frame: they act only while this page filler still exists.
  std::weak_ptr<bool> alive = alive_;
  client->Authenticate(
      [this, alive](bool success) {
        if (success && !alive.expired()) PostProgressAndLoad();
      },
      false);
}

// Reports the stored count before asking for the achievements. The answer comes through a
// callback, which holds only a weak reference and so does not keep this object's marker alive.
void FillBookPage::PostProgressAndLoad() {
  if (!gsManager && GameManager::instance) gsManager = GameManager::instance->GetGameServices();
  if (gsManager) gsManager->PostProgress(100, ACHI);
  GameServicesClient* client = GameServicesClient::Installed();
  if (!client) return;
  std::weak_ptr<bool> alive = alive_;
  client->LoadAchievements([this, alive](std::vector<GameServicesClient::Achievement> achievements) {
    if (alive.expired()) return;
    std::vector<bool> completed;
    completed.reserve(achievements.size());
    for (const auto& achievement : achievements) completed.push_back(achievement.completed);
    OnAchievementsLoaded(completed);
  });
}

// Only the number of completed achievements is kept, not which ones: true, false, true is stored
// as 2. An empty answer changes nothing, so the stored count survives it.
void FillBookPage::OnAchievementsLoaded(const std::vector<bool>& completed) {
  if (completed.empty()) return;
  int n = 0;
  for (bool done : completed) n += done ? 1 : 0;
  PreferenceStore& store = PreferenceStore::Instance();
  store.SetInt("ACHI", n);
  store.Save();
  ACHI = n;
  SetBookAchievements(n);
}

// ---- level pages -------------------------------------------------------------------------

FillBookPage::PicturePtr& FillBookPage::WindowPicture(int slot) {
  // Slot = 2 * spread + side, with spreads before, shown and after and side 0 for left. The
  // material and number lookups list their members in the same order and must stay in step with
  // this one.
  std::array<PicturePtr*, 6> pictures = {&preLeft, &preRight, &middleLeft, &middleRight, &postLeft, &postRight};
  return *pictures[static_cast<std::size_t>(slot)];
}

// The material in a slot may be null, so callers test it before use.
std::shared_ptr<Material>& FillBookPage::WindowMaterial(int slot) {
  std::array<std::shared_ptr<Material>*, 6> materials = {&preLeftMat,  &preRightMat, &middleLeftMat,
                                                         &middleRightMat, &postLeftMat, &postRightMat};
  return *materials[static_cast<std::size_t>(slot)];
}

FillBookPage::PicturePtr& FillBookPage::WindowNumber(int slot) {
  std::array<PicturePtr*, 6> strips = {&numTextPreLeft,  &numTextPreRight, &numTextMiddleLeft,
                                       &numTextMiddleRight, &numTextPostLeft, &numTextPostRight};
  return *strips[static_cast<std::size_t>(slot)];
}

// Fills only the empty slots, so later drawings reuse the same pictures. A material is pointed at
// its picture once and then shows whatever is drawn there.
void FillBookPage::EnsureWindowPictures() {
  for (int slot = 0; slot < 6; ++slot) {
    PicturePtr& picture = WindowPicture(slot);
    if (picture) continue;
    picture = FreshCopy(slot % 2 == 0 ? levelPageLeftOrg : levelPageRightOrg, 206, 256);
    if (std::shared_ptr<Material>& material = WindowMaterial(slot)) material->mainTexture = picture;
  }
}

// Materials share ownership of their texture, so each is pointed elsewhere before its picture is
// dropped; otherwise the page's pixels would stay in memory.
void FillBookPage::ReleaseWindowPictures() {
  for (int slot = 0; slot < 6; ++slot) {
    // The materials fall back to the clean page, which is a shared resource, not a page of its own.
    if (std::shared_ptr<Material>& material = WindowMaterial(slot)) {
      material->mainTexture = slot % 2 == 0 ? levelPageLeftOrg : levelPageRightOrg;
    }
    WindowPicture(slot).reset();
    WindowNumber(slot).reset();
  }
  orgLevel.reset();
  bookTexture.reset();
  windowLevels_ = {};
}

int FillBookPage::LevelPagePicturesAlive() const {
  int alive = 0;
  for (const PicturePtr* p : {&preLeft, &preRight, &middleLeft, &middleRight, &postLeft, &postRight}) {
    alive += *p ? 1 : 0;
  }
  return alive;
}

// Returns the level's thumbnail reduced to targetWidth by targetHeight, or null when its source is
// missing. The result is the shared scratch picture, so it must be copied to a page before the
// next level is loaded.
FillBookPage::PicturePtr FillBookPage::SetLevelInBook(int level) {
  const std::string name = PackageNames::ThumbnailName(level);
  // Package 0 takes its pictures from the program's own resources. The other packages load through
  // the package manager, straight into a thumbnail-sized picture that is reused from level to
  // level.
  if (PackageManager::ACTIVE_PACKAGE != 0) {
    if (!orgLevel) orgLevel = std::make_shared<Picture>(kThumbWidth, kThumbHeight, PixelFormat::RGB24);
    if (!pManager) return nullptr;
    pManager->LoadAsset(name, *orgLevel);
  } else {
    PackagedResources& resources = PackagedResources::Instance();
    std::shared_ptr<Picture> source = resources.LoadPicture(name);
    if (!source) return nullptr;
    orgLevel = std::make_shared<Picture>(kThumbWidth, kThumbHeight, PixelFormat::RGB24);
    // A resource picture is larger than the thumbnail, so the 182 by 148 block that starts at (37,
    // 54) is cut out of it.
    orgLevel->CopyBlockFrom(*source, kThumbX, kThumbY, kThumbWidth, kThumbHeight, 0, 0);
    // Our own reference goes before the release, so it does not hold the full-size picture in
    // memory.
    source.reset();
    resources.Release(name);
  }
  if (!bookTexture) bookTexture = std::make_shared<Picture>(kThumbWidth, kThumbHeight, PixelFormat::RGB24);
  // The scaling below changes the size of its picture, so it works on a copy and orgLevel keeps
  // the thumbnail size.
  bookTexture->CopyBlockFrom(*orgLevel, 0, 0, kThumbWidth, kThumbHeight, 0, 0);
  bookTexture->Apply();
  // The off-screen scaling step: the reduced copy replaces the scratch picture's pixels.
  *bookTexture = bookTexture->Scaled(targetWidth, targetHeight);
  bookTexture->Apply();
  return bookTexture;
}

// Sets the digits side by side in 8-pixel cells: 12 gives a strip of 16 by 9 with the 1 at x 0 and
// the 2 at x 8. A minus sign is dropped, and a missing digit picture leaves its cell undrawn.
FillBookPage::PicturePtr FillBookPage::ConstructNumTexture(int number) {
  const std::string digits = std::to_string(number < 0 ? -number : number);
  auto strip = std::make_shared<Picture>(kDigitWidth * static_cast<int>(digits.size()), kDigitHeight,
                                         PixelFormat::RGB24);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const PicturePtr& digit = nums[static_cast<std::size_t>(digits[i] - '0')];
    if (digit) strip->CopyBlockFrom(*digit, 0, 0, kDigitWidth, kDigitHeight, kDigitWidth * static_cast<int>(i), 0);
  }
  strip->Apply();
  return strip;
}

// Counts the low five bits of the level's found mask; 22 is binary 10110 and gives 3. Levels count
// from 1 but the keys from 0, so level 1 reads index 0. ACTIVE_PACKAGE must be a valid index into
// the packages.
int FillBookPage::FindStarCount(int level) const {
  const int mask = PreferenceStore::Instance().GetInt(
      PackageNames::FoundMaskKey(PackageManager::packages[static_cast<std::size_t>(PackageManager::ACTIVE_PACKAGE)],
                                 level - 1));
  int count = 0;
  for (int bit = 0; bit < 5; ++bit) count += (mask >> bit) & 1;
  return count;
}

// The number passed is the level on the right page, and the left page shows the one before it.
void FillBookPage::SetLevelStars(Picture& left, Picture& right, int lastVisiblePage) {
  const int c1 = FindStarCount(lastVisiblePage - 1);
  const int c2 = FindStarCount(lastVisiblePage);
  // The star field is wiped first, because a reused page may carry more stars than its new level
  // has.
  CopyWhole(left, starClear, 31, 45);
  CopyWhole(right, starClear, 31, 45);
  // Stars stand 21 pixels apart from x 55, so five of them start at 55, 76, 97, 118 and 139.
  for (int k = 0; k < c1; ++k) CopyWhole(left, starsMini[static_cast<std::size_t>(k)], 55 + 21 * k, 63);
  for (int k = 0; k < c2; ++k) CopyWhole(right, starsMini[static_cast<std::size_t>(k)], 55 + 21 * k, 63);
}

// Gives each level's two tapes a random place once and stores it, so the page looks the same
// whenever it is drawn again.
void FillBookPage::SetBookTape(Picture& picture, int level) {
  PreferenceStore& store = PreferenceStore::Instance();
  const std::string upperKey = "BookTapeXPos" + std::to_string(level);
  const std::string lowerKey = "BookTapeX1Pos" + std::to_string(level);
  int x1 = store.GetInt(upperKey);
  int x2 = store.GetInt(lowerKey);
  // A position outside its range (an absent key reads 0) is chosen again.
  const bool newUpper = x1 < kUpperTapeMin || x1 > kUpperTapeMax;
  const bool newLower = x2 < kLowerTapeMin || x2 > kLowerTapeMax;
  if (newUpper) x1 = RandomBetween(kUpperTapeMin, kUpperTapeMax);
  if (newLower) x2 = RandomBetween(kLowerTapeMin, kLowerTapeMax);
  if (bookTapeUp) picture.CopyBlockFrom(*bookTapeUp, 0, 0, kTapeWidth, kTapeHeight, x1, 218);
  if (bookTapeDown) picture.CopyBlockFrom(*bookTapeDown, 0, 0, kTapeWidth, kTapeHeight, x2, 46);
  // Only a newly chosen position is written, so drawing a known level saves nothing.
  if (newUpper) {
    store.SetInt(upperKey, x1);
    store.Save();
  }
  if (newLower) {
    store.SetInt(lowerKey, x2);
    store.Save();
  }
}

// Draws one level onto the page in its slot and records the level there. The stars must already be
// on the page, as the Apply at the end covers them too.
void FillBookPage::DrawLevelPage(int slot, int level) {
  Picture& page = *WindowPicture(slot);
  const PicturePtr reduced = SetLevelInBook(level);
  // The exception ends the drawing of the whole window; SetLevelsInBook and SetFirstSixPages catch
  // and log it.
  if (!reduced) throw std::runtime_error("the picture of level " + std::to_string(level) + " is missing");
  page.CopyBlockFrom(*reduced, 0, 0, targetWidth, targetHeight, 31, 88);
  // Wipes the old number. The upper tape lies inside this block (x 27 to 178, y 205 to 236), so
  // the tape has to be drawn afterwards or it would be erased.
  if (numClear) page.CopyBlockFrom(*numClear, 0, 0, 152, 32, 27, 205);
  PicturePtr& strip = WindowNumber(slot);
  strip = ConstructNumTexture(level);
  const bool leftPage = slot % 2 == 0;
  // A left number starts at numX and a right number ends at numX1, so a two-digit strip on the
  // right starts at numX1 - 16.
  page.CopyBlockFrom(*strip, 0, 0, strip->Width(), strip->Height(), leftPage ? numX : numX1 - strip->Width(), numY);
  SetBookTape(page, level);
  page.Apply();
  // The scratch picture has the reduced size by now. Dropping it makes the next level start from a
  // new one of full thumbnail size.
  bookTexture.reset();
  windowLevels_[static_cast<std::size_t>(slot)] = level;
}

// Draws the six pages around the spread whose right page is level lv: 4 gives right levels 2, 4
// and 6, and so levels 1 to 6. With assignPages the matching book pages also get the window's
// materials.
void FillBookPage::DrawWindow(int lv, bool assignPages) {
  EnsureWindowPictures();
  // Spreads before, shown and after: right levels lv - 2, lv and lv + 2.
  for (int spread = 0; spread < 3; ++spread) {
    const int right = lv - 2 + 2 * spread;
    const int leftSlot = 2 * spread;
    // Stars come before the pages: their clearing block starts at (31, 45), next to the lower
    // tape's row at y 46, and could wipe a tape already drawn.
    SetLevelStars(*WindowPicture(leftSlot), *WindowPicture(leftSlot + 1), right);
    for (int side = 0; side < 2; ++side) {
      const int level = right - 1 + side;
      DrawLevelPage(leftSlot + side, level);
      if (assignPages && eBook) {
        // Levels follow the book's fixed front pages, so a level's page number is its own number
        // plus PAGES_BEFORE_LEVELS.
        eBook->SetPageData(PAGES_BEFORE_LEVELS + level, PageData{WindowMaterial(leftSlot + side)});
      }
    }
  }
}

// False means the window stopped partway: pages finished before the failure keep their new level
// and the rest are not redrawn.
bool FillBookPage::SetLevelsInBook(int lastVisiblePage) {
  try {
    DrawWindow(lastVisiblePage, true);
  } catch (const std::exception& failure) {
    Log::Error("the book's level window around level ", lastVisiblePage, " stopped: ", failure.what());
    return false;
  }
  // Full-size level pictures were loaded along the way, so resources no longer in use are let go
  // once the window is complete.
  PackagedResources::Instance().UnloadUnusedAssets();
  return true;
}

// Draws levels 1 to 6 without touching the book's page data.
void FillBookPage::SetFirstSixPages() {
  try {
    DrawWindow(4, false);
  } catch (const std::exception& failure) {
    // A missing level picture leaves the first pages as drawn so far; never a dead book.
    Log::Error("the book's first level pages stopped: ", failure.what());
  }
}

// ---- package selector ----------------------------------------------------------------------

void FillBookPage::SetPackageDownloaded() {
  if (!activeLevels) return;
  if (activeLevelsOrg) {
    // Starting from the clean sheet removes completed icons and highlights left by an earlier
    // selection.
    activeLevels->CopyBlockFrom(*activeLevelsOrg, 0, 0, activeLevelsOrg->Width(), activeLevelsOrg->Height(), 0, 0);
  }
  const std::array<PicturePtr, 4> color = {dravensIconColor, bexonsIconColor, corvilsIconColor, ambrelsIconColor};
  const std::array<PicturePtr, 4> sepia = {dravensIconSepia, bexonsIconSepia, corvilsIconSepia, ambrelsIconSepia};
  // Starts at 1 because package 0 comes with the program and has no downloaded folder to look for.
  for (int i = 1; i < 4; ++i) {
    std::error_code ec;
    // With the error code a folder that is missing or cannot be read counts as not downloaded,
    // where the other overload could throw.
    const bool downloaded = std::filesystem::is_directory(
        PackageNames::PackageFolder(AppPaths::PersistentDataPath(), PackageManager::packages[static_cast<std::size_t>(i)]),
        ec);
    const std::size_t k = static_cast<std::size_t>(i);
    CopyWhole(*activeLevels, downloaded ? color[k] : sepia[k], kIconPosition[k].x, kIconPosition[k].y);
  }
}

// Paints the selector in layers, each over the last: clean sheet with download icons, completed
// packages, then the highlight of the active one. Both sheets are applied once, after the last
// layer. Analytics events are sent along the way, guarded by stored marks so that redrawing does
// not repeat them.
void FillBookPage::SetSelector(int activePackage) {
  // 1.
  SetPackageDownloaded();
  // 2.
  if (activeChapter && activeChapterOrg) {
    activeChapter->CopyBlockFrom(*activeChapterOrg, 0, 0, activeChapterOrg->Width(), activeChapterOrg->Height(), 0,
                                 0);
  }
  // 3.
  const std::array<PicturePtr, 4> completed = {dravensIconCompleted, bexonsIconCompleted, corvilsIconCompleted,
                                               ambrelsIconCompleted};
  const std::array<PicturePtr, 4> completedTitle = {dravensChapterCompleted, bexonsChapterCompleted,
                                                    corvilsChapterCompleted, ambrelsChapterCompleted};
  const std::array<PicturePtr, 4> highlight = {dravensOn, bexonsOn, corvilsOn, ambrelsOn};
  const std::array<PicturePtr, 4> title = {dravensChapter, bexonsChapter, corvilsChapter, ambrelsChapter};
  PreferenceStore& store = PreferenceStore::Instance();
  std::array<bool, 4> solved{};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string& name = PackageManager::packages[i];
    if (store.GetInt(PackageNames::PackageSolvedKey(name)) != 1) continue;
    if (activeLevels) CopyWhole(*activeLevels, completed[i], kIconPosition[i].x, kIconPosition[i].y);
    if (activeChapter) CopyWhole(*activeChapter, completedTitle[i], kChapterPosition.x, kChapterPosition.y);
    solved[i] = true;
    // The mark is saved before the event goes out, so a later drawing or run finds 1 and sends
    // nothing.
    if (store.GetInt(PackageNames::SolvedLogKey(name)) == 0) {
      store.SetInt(PackageNames::SolvedLogKey(name), 1);
      store.Save();
      if (FirebaseManager* analytics = Analytics()) analytics->LogFirebaseEvent(PackageNames::PackageCompletedEvent(name));
    }
  }
  // 4.
  if (activePackage >= 0 && activePackage <= 3 && !solved[static_cast<std::size_t>(activePackage)]) {
    const std::size_t p = static_cast<std::size_t>(activePackage);
    if (activeLevels) CopyWhole(*activeLevels, highlight[p], kHighlightPosition[p].x, kHighlightPosition[p].y);
    if (activeChapter) CopyWhole(*activeChapter, title[p], kChapterPosition.x, kChapterPosition.y);
  }
  // 5.
  if (activeLevels) activeLevels->Apply();
  if (activeChapter) activeChapter->Apply();
  // 6.
  if (activePackage != store.GetInt("LAST_ACTIVE_PACKAGE")) {
    store.SetInt("LAST_ACTIVE_PACKAGE", activePackage);
    store.Save();
    if (activePackage >= 0 && activePackage <= 3) {
      if (FirebaseManager* analytics = Analytics()) {
        analytics->LogFirebaseEvent(
            PackageNames::ActivePackageEvent(PackageManager::packages[static_cast<std::size_t>(activePackage)]));
      }
    }
  }
}

// ---- achievements ----------------------------------------------------------------------------

void FillBookPage::SetBookAchievements(int achieved) {
  // Counts outside 0 to 10 are ignored, since the two pages hold ten titles.
  if (achieved < 0 || achieved > 10 || !achiL || !achiR) return;
  // Reached titles are drawn in full and the next one in sepia: a count of 3 gives rows 0 to 2 in
  // full, row 3 in sepia and leaves the rest alone. At 10 there is no next title.
  for (int row = 0; row < 10 && row <= achieved; ++row) {
    const PicturePtr& piece = row < achieved ? achiTitles[static_cast<std::size_t>(row)]
                                             : achiTitlesSepia[static_cast<std::size_t>(row)];
    Picture& page = row < 5 ? *achiL : *achiR;
    // Both pages use the same five heights, so row 7 is on the right page at height index 2, which
    // is 214.
    CopyWhole(page, piece, kAchiRowX, kAchiRowY[static_cast<std::size_t>(row % 5)]);
  }
  achiL->Apply();
  // The right page changes only from 5 on, when row 5 appears there in sepia; at 4 the sepia title
  // is still the last one on the left.
  if (achieved >= 5) achiR->Apply();
}

}  // namespace glimmer
