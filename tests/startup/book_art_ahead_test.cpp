// The book's pictures decoded ahead while the menu is shown: opening the book takes them instead
// of decoding them again, and unloading what nobody holds (a level load does) lets them go.
#include <gtest/gtest.h>

#include "common/generated_game.h"
#include "game/game_manager.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/scene_object.h"
#include "platform/core/worker_pool.h"
#include "platform/graphics/picture.h"
#include "scene/book_art.h"

namespace glimmer {
namespace {

TEST(BookArtAheadTest, TheMenuShownAMomentDecodesTheBookWhichOpensWithThemAndUnloadingLetsThemGo) {
  testing::GeneratedGame game(0);
  SceneObject& book = *game.game().panelSettings;
  BookArt* art = book.GetComponent<BookArt>();
  ASSERT_TRUE(art);
  WorkerPool::Shared().WaitIdle();
  const long atStart = Picture::LiveCount();

  for (int frame = 0; frame < 40; ++frame) game.scene->Tick(1.0 / 60);
  WorkerPool::Shared().WaitIdle();
  const long decodedAhead = Picture::LiveCount() - atStart;
  EXPECT_GE(decodedAhead, 40) << "the book's pictures, decoded while the menu was shown";

  book.SetActive(true);
  ASSERT_TRUE(art->Loaded());
  const long openedWithThem = Picture::LiveCount() - atStart;
  book.SetActive(false);
  const long afterClosing = Picture::LiveCount() - atStart;

  // Opening cold decodes them all again, for comparison.
  book.SetActive(true);
  const long openedCold = Picture::LiveCount() - atStart - afterClosing;
  book.SetActive(false);
  EXPECT_LT(openedWithThem - decodedAhead, openedCold - decodedAhead / 2)
      << "opened with the pictures decoded ahead: only its own page copies are new";
  EXPECT_EQ(Picture::LiveCount() - atStart, afterClosing) << "closing lets go of what opening took";

  art->DecodeAhead();
  WorkerPool::Shared().WaitIdle();
  EXPECT_GE(Picture::LiveCount() - atStart - afterClosing, 40);
  PackagedResources::Instance().UnloadUnusedAssets();
  EXPECT_LE(Picture::LiveCount() - atStart, afterClosing);
}

}  // namespace
}  // namespace glimmer
