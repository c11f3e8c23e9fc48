/*
 * Checks how a Volumina keeps its page list and turns its leaves, with every test building its own
 * book in the fixture's scene. Pages count from 1, and a spread pairs an odd left page with the
 * even page after it, so expected leaf counts follow from the spread a run starts at and the one
 * it aims for. Time passes through Frames or RunUntil; what is asserted without either must
 * already hold when the call returns. Leaf callbacks become LeafCall records to compare, while the
 * finishing callback marks the end of a run.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "book_fixture.h"

namespace glimmer::testing_book {
namespace {

using S = StateEnum;
using D = TurnDirectionEnum;

struct LeafCall {
  int leaf, front, back, firstVisible, lastVisible;
  D direction;
};

PageTurnDelegate Record(std::vector<LeafCall>& calls) {
  // A null page is recorded as leaf -1. The list is held by reference, so it has to outlive the
  // run that reports into it.
  return [&calls](Page* p, int f, int b, int fv, int lv, D d) { calls.push_back({p ? p->Index() : -1, f, b, fv, lv, d}); };
}

std::shared_ptr<Material> SlotMaterial(Volumina& book, MaterialEnum type) {
  // What the open book's standin shows in that slot.
  auto* body = book.standins[2]->GetComponentInChildren<ModelRenderer>();
  // The material type serves as the slot index, which works because the fixture's renderers have
  // their slots in the order of MaterialEnum.
  return body->materials[static_cast<std::size_t>(type)];
}

TEST_F(BookFixture, PageListHoldsOnePagePerLevelAndSpreadsPairOddLeftPages) {
  Build();
  EXPECT_EQ(book->LastPageNumber(), 208);
  // Page n of the scene sits at index n - 1, so page 9 is scenePages[8].
  EXPECT_EQ(book->GetPageData(9).material, scenePages[8]) << "the scene's entries stay in front";
  EXPECT_EQ(book->GetPageData(208).material, book->PageFillerMaterial());
  book->SetPageNumber(208);
  EXPECT_EQ(book->CurrentLeftPageNumber(), 207);
  EXPECT_TRUE(book->IsLastPageGroup());
  book->SetPageNumber(2);
  EXPECT_TRUE(book->IsFirstPageGroup());
  EXPECT_EQ(book->CurrentLeftPageNumber(), 1);
  EXPECT_EQ(book->CurrentRightPageNumber(), 2);

  // An odd page count: the last spread's right page lies beyond the list and shows the filler.
  book->SetPageData(207, {scenePages[0]});
  // With 208 gone the list ends at 207, a left page, so its spread still asks for a right page 208
  // that no longer exists.
  book->RemovePageData(208);
  book->SetPageNumber(207);
  EXPECT_TRUE(book->IsLastPageGroup());
  EXPECT_EQ(SlotMaterial(*book, MaterialEnum::BookPageLeft), scenePages[0]);
  EXPECT_EQ(SlotMaterial(*book, MaterialEnum::BookPageRight), book->PageFillerMaterial());
}

TEST_F(BookFixture, InvalidPagesAreWarnedAboutAndChangeNothing) {
  Build();
  const std::string warning = "Invalid page number. Must be in the range [1..208]";
  // Runs the action with stderr captured and tells whether the range warning came out.
  // Expectations inside the action still count, so a return value can be checked in the same call.
  const auto warns = [&](auto action) {
    ::testing::internal::CaptureStderr();
    action();
    return ::testing::internal::GetCapturedStderr().find(warning) != std::string::npos;
  };
  book->SetState(S::OpenMiddle, 0, nullptr);
  EXPECT_TRUE(warns([&] { book->TurnToPage(0, PageTurnTimeTypeEnum::TimePerPage, 0.5f, 1, nullptr, nullptr, nullptr); }));
  EXPECT_TRUE(warns([&] { book->TurnToPage(209, PageTurnTimeTypeEnum::TimePerPage, 0.5f, 1, nullptr, nullptr, nullptr); }));
  EXPECT_FALSE(book->isTurningPages);
  // Reading outside the list gives an entry without a material, besides the warning.
  EXPECT_TRUE(warns([&] { EXPECT_EQ(book->GetPageData(209).material, nullptr); }));
  EXPECT_TRUE(warns([&] { book->SetPageData(0, {scenePages[0]}); }));
  EXPECT_TRUE(warns([&] { book->RemovePageData(300); }));
  EXPECT_TRUE(warns([&] { book->MovePageData(-1, 1); }));
  EXPECT_EQ(book->LastPageNumber(), 208);
  // Edge moves that are no moves.
  book->MovePageData(1, -5);
  // Moving page 1 toward the front or page 208 toward the end has nowhere to go, so the order
  // stays as it is.
  book->MovePageData(208, 1);
  EXPECT_EQ(book->GetPageData(1).material, scenePages[0]);
  // A distance of 7 still moves the entry one place: page 1 becomes page 2, not page 8.
  book->MovePageData(1, 7);
  EXPECT_EQ(book->GetPageData(2).material, scenePages[0]) << "the direction counts only by its sign";
}

TEST_F(BookFixture, TurningAtTheEndsOrWithinTheSpreadTurnsNoLeaf) {
  Build();
  book->SetState(S::OpenMiddle, 0, nullptr);
  int callbacks = 0;
  const StateChangedDelegate count = [&](S, S, int) { ++callbacks; };
  book->SetPageNumber(1);
  book->TurnBackward(0.5f, count, nullptr, nullptr);
  book->SetPageNumber(207);
  book->TurnForward(0.5f, count, nullptr, nullptr);
  EXPECT_FALSE(book->isTurningPages);
  // Pages 3 and 4 face each other, so going from one to the other changes the current number at
  // once and needs no leaf.
  book->SetPageNumber(3);
  book->TurnToPage(4, PageTurnTimeTypeEnum::TimePerPage, 0.5f, 1, count, nullptr, nullptr);
  EXPECT_FALSE(book->isTurningPages);
  EXPECT_EQ(book->CurrentPageNumber(), 4);
  // A few frames give a late callback or a stray leaf the chance to show up before the counts are
  // checked.
  Frames(5);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(ActiveLeaves(), 0);
}

TEST_F(BookFixture, SingleTurnsReportTheirPagesAndShowThePageUncovered) {
  Build();
  book->SetState(S::OpenMiddle, 0, nullptr);
  book->SetPageNumber(3);
  std::vector<LeafCall> starts, ends;
  std::vector<int> done;
  const StateChangedDelegate finished = [&](S from, S to, int page) {
    EXPECT_EQ(from, S::OpenMiddle);
    EXPECT_EQ(to, S::OpenMiddle);
    done.push_back(page);
  };
  // Going from spread (3, 4) to (5, 6), the leaf has 4 on its front and 5 on its back. While it is
  // in the air, 3 stays visible on the left and 6 is uncovered on the right.
  book->TurnForward(0.5f, finished, Record(starts), Record(ends));
  Frames(1);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(std::tie(starts[0].front, starts[0].back, starts[0].firstVisible, starts[0].lastVisible),
            std::make_tuple(4, 5, 3, 6));
  EXPECT_EQ(SlotMaterial(*book, MaterialEnum::BookPageRight), scenePages[5]) << "page 6 under the leaf";
  EXPECT_EQ(book->CurrentPageNumber(), 3) << "the page shown changes when the run ends";
  const Page& leaf = *book->pages[static_cast<std::size_t>(starts[0].leaf)];
  EXPECT_EQ(leaf.PageFrontMaterial(), scenePages[3]);
  EXPECT_EQ(leaf.PageBackMaterial(), scenePages[4]);
  EXPECT_EQ(ActiveLeaves(), 1);
  RunUntil([&] { return !done.empty(); });
  ASSERT_EQ(ends.size(), 1u);
  // Once landed, the leaf covers page 3 with its back, so the visible pair becomes 5 and 6.
  EXPECT_EQ(std::tie(ends[0].front, ends[0].back, ends[0].firstVisible, ends[0].lastVisible),
            std::make_tuple(4, 5, 5, 6));
  EXPECT_EQ(done, std::vector<int>{5});
  EXPECT_EQ(ActiveLeaves(), 0);

  starts.clear();
  ends.clear();
  done.clear();
  book->TurnBackward(0.5f, finished, Record(starts), Record(ends));
  Frames(1);
  ASSERT_EQ(starts.size(), 1u);
  // The same sheet comes back, so front and back are still 4 and 5: they name the sides of the
  // leaf, not the order in which the reader sees them.
  EXPECT_EQ(std::tie(starts[0].front, starts[0].back, starts[0].firstVisible, starts[0].lastVisible),
            std::make_tuple(4, 5, 3, 6));
  EXPECT_EQ(starts[0].direction, D::TurnBackward);
  EXPECT_EQ(SlotMaterial(*book, MaterialEnum::BookPageLeft), scenePages[2]) << "page 3 under the leaf";
  RunUntil([&] { return !done.empty(); });
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(std::tie(ends[0].front, ends[0].back, ends[0].firstVisible, ends[0].lastVisible),
            std::make_tuple(4, 5, 3, 4));
  EXPECT_EQ(done, std::vector<int>{3});
}

TEST_F(BookFixture, RunTimesFollowTheTimeType) {
  Build();
  book->SetState(S::OpenMiddle, 0, nullptr);
  // One way of stating the time, with the per-leaf turn time and the gap between starts that
  // should come out of it.
  struct Case {
    PageTurnTimeTypeEnum type;
    float time;
    float pageTurnTime;
    float delay;
  };
  // Seven leaves (page 1 to page 15) with five in the air at most.
  for (const Case c : {Case{PageTurnTimeTypeEnum::TotalTurnTime, 3.0f, 3.0f / (6.0f / 5 + 1), 3.0f / (6.0f / 5 + 1) / 5},
                       Case{PageTurnTimeTypeEnum::TimePerPage, 0.5f, 0.5f, 0.1f}}) {
    book->SetPageNumber(1);
    book->TurnToPage(15, c.type, c.time, 1, nullptr, nullptr, nullptr);
    // Page 1 lies in the spread ending at 2 and page 15 in the one ending at 16; 14 pages apart at
    // two pages a leaf makes seven leaves.
    EXPECT_EQ(book->turnToPage.pagesLeftToTurn, 7);
    // The last of seven leaves starts six gaps after the first, and a gap is a fifth of a turn. A
    // total of 3 s therefore gives a turn of 3 / 2.2 = 1.364 s and a gap of 0.273 s, and 6 * 0.273
    // + 1.364 is 3 s again.
    EXPECT_NEAR(book->turnToPage.pageTurnTime, c.pageTurnTime, 1e-4);
    EXPECT_NEAR(book->turnToPage.delayBetweenPageTurns, c.delay, 1e-4);
    // Ends the run without playing it, so that the next case starts from a resting book.
    book->StopTurningPages();
    EXPECT_EQ(book->CurrentPageNumber(), 15) << "stopping shows the target at once";
  }
  // The whole run of TimePerPage 0.5 s: 0.5 * (6 / 5 + 1) = 1.1 s; each leaf may start up to a
  // frame late, as leaves start on frames.
  book->SetPageNumber(1);
  bool done = false;
  book->TurnToPage(15, PageTurnTimeTypeEnum::TimePerPage, 0.5f, 1, [&](S, S, int) { done = true; }, nullptr, nullptr);
  // At steps of 0.01 s, seven leaves each a frame late add up to 0.07 s, which the tolerance of
  // 0.09 covers.
  EXPECT_NEAR(RunUntil([&] { return done; }, 5, 0.01), 1.1, 0.09);
}

TEST_F(BookFixture, LongRunsReuseLandedLeavesOnlyAndEndOnTheTarget) {
  Build();
  book->SetState(S::OpenMiddle, 0, nullptr);
  // The runs are chained, each starting where the last one ended: 1 to 101, back to 2, on to 208
  // and back to 9. That covers both directions, and odd as well as even targets.
  for (const int target : {101, 2, 208, 9}) {
    SCOPED_TRACE(target);
    const int from = book->CurrentPageNumber();
    std::vector<LeafCall> starts, ends;
    std::set<int> inAir;
    int most = 0;
    bool reusedInAir = false;
    int done = 0;
    book->TurnToPage(
        target, PageTurnTimeTypeEnum::TimePerPage, 0.5f, 1, [&](S, S, int) { ++done; },
        [&](Page* p, int f, int b, int fv, int lv, D d) {
          // The insert fails when the index is still in the set, which means the leaf started
          // again before its end callback came.
          if (!inAir.insert(p->Index()).second) reusedInAir = true;
          most = std::max(most, static_cast<int>(inAir.size()));
          starts.push_back({p->Index(), f, b, fv, lv, d});
        },
        [&](Page* p, int f, int b, int fv, int lv, D d) {
          inAir.erase(p->Index());
          ends.push_back({p->Index(), f, b, fv, lv, d});
        });
    // The limit is raised because the run from 2 to 208 has 103 leaves and needs at least 102 *
    // 0.1 + 0.5 = 10.7 s, more than RunUntil's default of 10.
    RunUntil([&] { return done > 0; }, 60, 1.0 / 60);
    const int leaves = std::abs(Volumina::RightPage(target) - Volumina::RightPage(from)) / 2;
    EXPECT_EQ(done, 1);
    EXPECT_EQ(static_cast<int>(starts.size()), leaves);
    EXPECT_EQ(static_cast<int>(ends.size()), leaves);
    EXPECT_FALSE(reusedInAir) << "a leaf still in the air was handed out again";
    // The pool holds one leaf more than the turning count, and leaves start on frames, so a sixth
    // may be up while the oldest is about to land.
    EXPECT_LE(most, book->MaxPagesTurningCount() + 1);
    // The lower bound shows that leaves really overlap. A run shorter than the turning count could
    // not reach it, hence the minimum with the number of leaves.
    EXPECT_GE(most, std::min(leaves, book->MaxPagesTurningCount()));
    EXPECT_EQ(book->CurrentPageNumber(), target);
    EXPECT_EQ(SlotMaterial(*book, MaterialEnum::BookPageLeft), book->PageMaterial(Volumina::LeftPage(target)));
    EXPECT_EQ(SlotMaterial(*book, MaterialEnum::BookPageRight), book->PageMaterial(Volumina::RightPage(target)));
    // Each leaf carries the next sheet: fronts step by two.
    for (std::size_t i = 1; i < starts.size(); ++i) {
      // Fronts rise on the way forward and fall on the way back, so the step is compared without
      // its sign.
      EXPECT_EQ(std::abs(starts[i].front - starts[i - 1].front), 2);
    }
    EXPECT_EQ(ActiveLeaves(), 0);
  }
}

TEST_F(BookFixture, PoolSizeChangesWaitForTheRunAndZeroIsDropped) {
  Build();
  book->SetState(S::OpenMiddle, 0, nullptr);
  bool done = false;
  book->TurnToPage(41, PageTurnTimeTypeEnum::TimePerPage, 0.5f, 1, [&](S, S, int) { done = true; }, nullptr, nullptr);
  Frames(3);
  // The run is under way, so the new size is held back: the count stays 5 and the pool keeps its 5
  // + 1 leaves.
  book->SetMaxPagesTurningCount(3);
  EXPECT_EQ(book->MaxPagesTurningCount(), 5);
  EXPECT_EQ(book->pages.size(), 6u);
  RunUntil([&] { return done; });
  // The held size is already in force in the tick that brings the finishing callback, with 3 + 1
  // leaves in the pool.
  EXPECT_EQ(book->MaxPagesTurningCount(), 3);
  EXPECT_EQ(book->pages.size(), 4u);

  done = false;
  book->TurnToPage(3, PageTurnTimeTypeEnum::TimePerPage, 0.5f, 1, [&](S, S, int) { done = true; }, nullptr, nullptr);
  Frames(2);
  // Zero is also given during a run, so it passes through the same wait and is dropped when its
  // turn comes.
  book->SetMaxPagesTurningCount(0);
  RunUntil([&] { return done; });
  EXPECT_EQ(book->MaxPagesTurningCount(), 3);
  // Replaced leaves leave the hierarchy with the end of a frame, so one more frame has to pass
  // before the children are counted.
  Frames(1);
  EXPECT_EQ(book->pagesTransform->Children().size(), 4u) << "the old leaves are gone";
}

TEST_F(BookFixture, TurningAClosedBookOpensItFirstThenTurnsFromThePageShown) {
  Build();
  book->SetPageNumber(5);
  std::vector<LeafCall> starts;
  int done = 0;
  int page = 0;
  // The turn time and the opening time are separate arguments, both 0.5 s here. The opening must
  // end before the first leaf may start.
  book->TurnToPage(
      12, PageTurnTimeTypeEnum::TimePerPage, 0.5f, 0.5f,
      [&](S, S, int p) {
        ++done;
        page = p;
      },
      Record(starts), nullptr);
  EXPECT_TRUE(book->isChangingState);
  RunUntil([&] { return done > 0; });
  EXPECT_EQ(book->CurrentState(), S::OpenMiddle);
  EXPECT_EQ(done, 1) << "the caller's callback ends the run, not the opening";
  EXPECT_EQ(page, 12);
  // The spreads passed are (5, 6), (7, 8), (9, 10) and (11, 12), which takes three leaves, the
  // first with page 6 on its front.
  ASSERT_EQ(starts.size(), 3u) << "from (5, 6) to (11, 12)";
  EXPECT_EQ(starts[0].front, 6);

  // A target in the spread shown: the book only opens, and the callback comes from the opening.
  book->SetState(S::ClosedBack, 0, nullptr);
  std::vector<S> ends;
  book->TurnToPage(11, PageTurnTimeTypeEnum::TimePerPage, 0.5f, 0, [&](S, S to, int) { ends.push_back(to); }, nullptr,
                   nullptr);
  // An opening time of zero completes inside the call, so the callback is expected without running
  // a frame.
  EXPECT_EQ(ends, std::vector<S>{S::OpenMiddle});
  EXPECT_EQ(book->CurrentPageNumber(), 12) << "the page shown is left as it was";
}

TEST_F(BookFixture, LeavesThatCannotAnimateLandAtOnceAndTheRunStillEnds) {
  ::testing::internal::CaptureStderr();
  // The complaint about the leaf model is made while the book is built, so the capture has to be
  // open around Build.
  Build(1, true, /*withLeaves=*/false);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("leaf model 'Page' is missing or damaged"), std::string::npos) << log;
  book->SetState(S::OpenMiddle, 0, nullptr);
  int done = 0;
  book->TurnForward(0.5f, [&](S, S, int) { ++done; }, nullptr, nullptr);
  // Two frames are 0.04 s, far less than the 0.5 s asked for, so the run can end here only if the
  // leaf does not wait for its animation.
  Frames(2);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(book->isTurningPages);
  EXPECT_EQ(book->CurrentPageNumber(), 3);
}

TEST_F(BookFixture, HidingTheBookMidRunEndsTheRunOnItsTarget) {
  Build();
  book->SetState(S::OpenMiddle, 0, nullptr);
  book->TurnToPage(21, PageTurnTimeTypeEnum::TimePerPage, 0.5f, 1, nullptr, nullptr, nullptr);
  // The ten leaves to page 21 need 9 * 0.1 + 0.5 = 1.4 s; after 0.2 s the run is well under way.
  Frames(10);
  bookObject->SetActive(false);
  // No frame runs after the hiding, so the run has to be closed within SetActive itself.
  EXPECT_FALSE(book->isTurningPages);
  EXPECT_EQ(book->CurrentPageNumber(), 21);
  bookObject->SetActive(true);
  // A change is refused while pages turn, so reaching OpenBack proves that the cut-off run left no
  // turning state behind.
  book->SetState(S::OpenBack, 0, nullptr);
  EXPECT_EQ(book->CurrentState(), S::OpenBack) << "the book takes changes again";
}

}  // namespace
}  // namespace glimmer::testing_book
