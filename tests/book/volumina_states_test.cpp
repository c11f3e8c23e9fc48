/*
 * Checks how a Volumina moves between its five states, from the clip chosen for a change to the
 * standin shown at its end. SetState either refuses a request, completes it within the call, or
 * plays the animated model over the time asked and finishes in a later frame. During an animated
 * change the model stands in for the standins; at rest the standin of the current state is shown
 * and the model is hidden. Changes are recorded as Call entries, so the tests see how often the
 * book called back as well as with what.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "book/book_enums.h"
#include "book_fixture.h"

namespace glimmer::testing_book {
namespace {

using S = StateEnum;

struct Call {
  S from;
  S to;
  int page;
};

StateChangedDelegate Record(std::vector<Call>& calls) {
  return [&calls](S from, S to, int page) { calls.push_back({from, to, page}); };
}

TEST(BookNames, EnumerationNamesAreSpelledAsTheSceneDataNamesThem) {
  EXPECT_EQ(ToString(S::ClosedBack), "ClosedBack");
  EXPECT_EQ(ToString(AnimationClipName::ClosedFrontToOpenBack), "ClosedFrontToOpenBack");
  // The numbers matter as well as the names, since a clip's value is its index in the table of
  // clip lengths.
  EXPECT_EQ(static_cast<int>(AnimationClipName::OpenMiddleToClosedBack), 1);
  EXPECT_EQ(ToString(StandinQualityEnum::Medium), "Medium");
  EXPECT_EQ(static_cast<int>(StandinQualityEnum::Low), 1);
  EXPECT_EQ(ToString(MaterialEnum::BookPageRight), "BookPageRight");
  EXPECT_EQ(ParseMaterialEnum("BookPageBack"), MaterialEnum::BookPageBack);
  EXPECT_EQ(ParseMaterialEnum("bookcover"), std::nullopt) << "names are matched exactly";
  // Clip names run from the lower state to the higher one, so the reverse of OpenFrontToOpenMiddle
  // is not a clip name of its own.
  EXPECT_EQ(ParseAnimationClipName("OpenMiddleToOpenFront"), std::nullopt);
}

// Five states make ten pairs, and both directions of a pair share one clip: OpenBack to OpenFront
// (3 to 1) gives OpenFrontToOpenBack, just as 1 to 3 does.
TEST(BookNames, TransitionClipJoinsLowerToHigherStateWhicheverWayTheBookMoves) {
  // The whole table of the design, row by row (from), column by column (to).
  const char* table[5][5] = {
      {"", "ClosedFrontToOpenFront", "ClosedFrontToOpenMiddle", "ClosedFrontToOpenBack", "ClosedFrontToClosedBack"},
      {"ClosedFrontToOpenFront", "", "OpenFrontToOpenMiddle", "OpenFrontToOpenBack", "OpenFrontToClosedBack"},
      {"ClosedFrontToOpenMiddle", "OpenFrontToOpenMiddle", "", "OpenMiddleToOpenBack", "OpenMiddleToClosedBack"},
      {"ClosedFrontToOpenBack", "OpenFrontToOpenBack", "OpenMiddleToOpenBack", "", "OpenBackToClosedBack"},
      {"ClosedFrontToClosedBack", "OpenFrontToClosedBack", "OpenMiddleToClosedBack", "OpenBackToClosedBack", ""}};
  for (int from = 0; from < 5; ++from) {
    for (int to = 0; to < 5; ++to) {
      const auto clip = TransitionClip(static_cast<S>(from), static_cast<S>(to));
      if (from == to) {
        EXPECT_FALSE(clip);
      } else {
        // The assertion stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(clip) << from << " to " << to;
        EXPECT_EQ(ToString(*clip), table[from][to]);
      }
    }
  }
}

TEST_F(BookFixture, RefusedChangesChangeNothingAndCallNothing) {
  Build();
  std::vector<Call> calls;
  // A newly built book rests in ClosedFront, so this asks for no change and gets no callback.
  book->SetState(S::ClosedFront, 0.5f, Record(calls));
  EXPECT_FALSE(book->isChangingState) << "a change to the state the book rests in";

  book->SetState(S::OpenFront, 0.5f, Record(calls));
  ASSERT_TRUE(book->isChangingState);
  // The second request is dropped, not queued: the target stays OpenFront, and after the change
  // has ended a single callback has been made.
  book->SetState(S::OpenBack, 0.5f, Record(calls));
  EXPECT_EQ(book->newState, S::OpenFront) << "a change during a change";
  RunUntil([&] { return !book->isChangingState; });
  ASSERT_EQ(calls.size(), 1u);

  // Completes within the call, so the turn that follows starts from an open book at rest.
  book->SetState(S::OpenMiddle, 0, nullptr);
  book->TurnForward(0.5f, nullptr, nullptr, nullptr);
  ASSERT_TRUE(book->isTurningPages);
  // Even a zero-time change, which needs no animation, is refused while a leaf turns.
  book->SetState(S::ClosedBack, 0, Record(calls));
  EXPECT_EQ(book->CurrentState(), S::OpenMiddle) << "a change during a run of turns";
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(BookFixture, ZeroTimeSwitchesStandinsAndCallsBackBeforeReturning) {
  Build();
  book->SetState(S::OpenFront, 0, nullptr);
  // The page set while the book shows its front is kept through the change and reported in the
  // callback.
  book->SetPageNumber(7);
  std::vector<Call> calls;
  book->SetState(S::OpenMiddle, 0, Record(calls));
  // No frame has run since SetState, so the callback must have come from inside the call.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].from, S::OpenFront);
  EXPECT_EQ(calls[0].to, S::OpenMiddle);
  EXPECT_EQ(calls[0].page, 7);
  // Standins are indexed by state: 1 is OpenFront, the one left, and 2 is OpenMiddle.
  EXPECT_FALSE(book->standins[1]->ActiveSelf());
  EXPECT_TRUE(book->standins[2]->ActiveSelf());
  EXPECT_FALSE(model->Object().ActiveSelf());
}

TEST_F(BookFixture, FirstAnimatedChangeOpensThroughTheBoolLaterOnesThroughTheTwoTriggers) {
  Build(2.0f);
  book->SetState(S::OpenFront, 0.5f, nullptr);
  // The flag belongs to the class, not to one book. The first animated change sets it, and later
  // changes then take the route through the triggers.
  EXPECT_TRUE(Volumina::FirstOpenFlag());
  EXPECT_TRUE(model->Object().ActiveSelf()) << "the animated model plays, the standin is hidden";
  EXPECT_FALSE(book->standins[0]->ActiveSelf());
  EXPECT_EQ(model->CurrentStateName(), "ClosedFrontToOpenFront") << "the first opening";
  // The speed is the clip length over the time asked, here 2 / 0.5 = 4, so the clip fits the
  // change.
  EXPECT_FLOAT_EQ(model->GetFloat("AnimationSpeed"), 2.0f / 0.5f);
  RunUntil([&] { return !book->isChangingState; });
  EXPECT_EQ(book->CurrentState(), S::OpenFront);

  book->SetState(S::OpenMiddle, 0.5f, nullptr);
  EXPECT_EQ(model->CurrentStateName(), "OpenFrontToOpenMiddle") << "CurrentOpenFront and NewOpenMiddle";
  RunUntil([&] { return !book->isChangingState; });
  // Jumps to a higher state without an animation, to have a change toward a lower one to play
  // next.
  book->SetState(S::OpenBack, 0, nullptr);

  // Toward a lower state the joining clip plays backwards, at its own length over the time.
  book->animationClipLengths[static_cast<int>(AnimationClipName::OpenFrontToOpenBack)] = 3.0f;
  // The animator state carries the name of the direction travelled, while the length comes from
  // the entry of the shared clip, OpenFrontToOpenBack. Changing that entry alone to 3 s gives a
  // speed of 3 / 0.25 = 12.
  book->SetState(S::OpenFront, 0.25f, nullptr);
  EXPECT_EQ(model->CurrentStateName(), "OpenBackToOpenFront");
  EXPECT_FLOAT_EQ(model->GetFloat("AnimationSpeed"), 3.0f / 0.25f);
}

// The parameter is the length in seconds given to every book clip.
class ChangeTime : public BookFixture, public ::testing::WithParamInterface<float> {};

TEST_P(ChangeTime, ChangeLastsTheTimeAskedWhateverTheClipLength) {
  // Set beforehand so that the change is not treated as the first opening and goes through the
  // triggers.
  Volumina::FirstOpenFlag() = true;
  Build(GetParam());
  std::vector<Call> calls;
  book->SetState(S::OpenMiddle, 0.5f, Record(calls));
  const double took = RunUntil([&] { return !calls.empty(); }, 5, 0.01);
  // The tolerance of 0.03 s leaves room for about three steps of 0.01 s, as a change can end only
  // on a frame.
  EXPECT_NEAR(took, 0.5, 0.03);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].from, S::ClosedFront);
  EXPECT_EQ(calls[0].to, S::OpenMiddle);
  EXPECT_TRUE(book->standins[2]->ActiveSelf());
  EXPECT_FALSE(model->Object().ActiveSelf());
}

// One clip is shorter than the change of 0.5 s and two are longer, so playback is slowed to a
// speed of 0.8 or raised to 2 and 6.
INSTANTIATE_TEST_SUITE_P(ClipLengths, ChangeTime, ::testing::Values(0.4f, 1.0f, 3.0f));

TEST_F(BookFixture, DisablingEndsTheChangeInItsTargetAndCallsBackAgainOnEachDisable) {
  Build();
  std::vector<Call> calls;
  book->SetState(S::OpenFront, 0.5f, Record(calls));
  Frames(5);
  // Only 0.1 s of the 0.5 s has passed. Disabling jumps to the target state and calls back before
  // it returns, without a further frame.
  book->SetEnabled(false);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].to, S::OpenFront);
  EXPECT_EQ(book->CurrentState(), S::OpenFront);
  EXPECT_FALSE(book->isChangingState);

  // Nothing is changing this time, so the repeated callback reports the state the book rests in as
  // both from and to.
  book->SetEnabled(true);
  book->SetEnabled(false);
  ASSERT_EQ(calls.size(), 2u) << "the stored callback is not cleared";
  EXPECT_EQ(calls[1].from, S::OpenFront);
  EXPECT_EQ(calls[1].to, S::OpenFront);
}

TEST_F(BookFixture, OneSetMaterialDressesTheSlotsOfItsTypeOnTheModelAndEveryStandin) {
  Build();
  auto cover = Named("BookCover");
  book->SetMaterial(MaterialEnum::BookCover, cover);
  EXPECT_EQ(book->GetMaterial(MaterialEnum::BookCover), cover);
  std::vector<ModelRenderer*> renderers;
  // The list has to include renderers on inactive objects, as most standins are hidden at any
  // time.
  bookObject->GetComponentsInChildren(renderers);
  int dressed = 0;
  for (ModelRenderer* r : renderers) {
    // Renderers of the turning leaves are not part of the book's body and would upset the count.
    if (r->Object().Parent() && r->Object().Parent()->Name() == "leaf") continue;
    // A body renderer has five slots, one for each material type; others are passed over.
    if (r->materials.size() != 5) continue;
    EXPECT_EQ(r->materials[0], cover) << r->Object().Path();
    // The neighbouring slot shows that the material went to its own type and did not spill over.
    EXPECT_NE(r->materials[1], cover);
    ++dressed;
  }
  EXPECT_EQ(dressed, 6) << "the animated model and five standins, hidden ones too";
}

TEST_F(BookFixture, RegistrationRefusesASlotNotNamedAfterAMaterialType) {
  Build();
  SceneObject& extra = bookObject->CreateChild("extra");
  auto& renderer = extra.AddComponent<ModelRenderer>();
  // A slot's type is read from the name of the material in it: BookCover is a known type, Leather
  // is not.
  renderer.materials = {Named("BookCover"), Named("Leather")};
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(book->AddMaterialMappings(extra));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("'Leather', not a book material"), std::string::npos);
  // The false result does not mean that nothing was done: the slot before the bad one keeps its
  // mapping, in the list at index 0, which belongs to BookCover.
  const auto& covers = book->materialMappings[0].mappings;
  EXPECT_TRUE(std::any_of(covers.begin(), covers.end(), [&](const auto& m) { return m.renderer == &renderer; }))
      << "the well-named slot is still registered";
}

TEST_F(BookFixture, StandinQualityServesOnlyOpenMiddleAndWaitsForTheChangeToEnd) {
  Build();
  // A request for a state other than OpenMiddle is ignored, so its quality stays High.
  book->SetStandinQuality(S::OpenFront, StandinQualityEnum::Low);
  EXPECT_EQ(book->GetStandinQuality(S::OpenFront), StandinQualityEnum::High);
  SceneObject* oldMiddle = book->standins[2];

  book->SetState(S::OpenMiddle, 0.5f, nullptr);
  // Replacing the standin now would disturb the running change, so the request is marked as
  // queued.
  book->SetStandinQuality(S::OpenMiddle, StandinQualityEnum::Low);
  EXPECT_TRUE(book->queueStandingQuality);
  EXPECT_EQ(book->standins[2], oldMiddle) << "nothing replaced during the change";
  auto right = Named("BookPageRight");
  // Sets the right page between the request and the replacement, to prove that the new standin is
  // dressed with the materials of the moment it is made.
  book->SetPageData(book->CurrentRightPageNumber(), {right});

  // The queued quality is applied in the same tick that ends the change.
  RunUntil([&] { return !book->isChangingState; });
  EXPECT_EQ(book->GetStandinQuality(S::OpenMiddle), StandinQualityEnum::Low);
  ASSERT_NE(book->standins[2], oldMiddle);
  EXPECT_EQ(book->standins[2]->Name(), "BookStandinOpenMiddle_Low");
  EXPECT_EQ(instantiated.back(), "BookStandinOpenMiddle_Low");
  EXPECT_TRUE(book->standins[2]->ActiveSelf());
  for (const auto& mapping : book->materialMappings) {
    // A mapping points at its object, and the replaced standin is destroyed, so a mapping left
    // behind would be used by the next SetMaterial after its object is gone.
    for (const auto& m : mapping.mappings) EXPECT_NE(m.parentObject, oldMiddle) << "no slot of the old standin";
  }
  // The new standin shows the page on the right and the covers set before.
  auto* body = book->standins[2]->GetComponentInChildren<ModelRenderer>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->materials[static_cast<int>(MaterialEnum::BookPageRight)], right);
  Frames(2);  // the old standin goes at the end of the frame; nothing may point at it
  // Walks the cover mappings once more, now that the old standin no longer exists.
  book->SetMaterial(MaterialEnum::BookCover, Named("BookCover"));
}

TEST_F(BookFixture, BookWithoutAnimatedModelOrStandinsStillOpensAndCloses) {
  standinsMissing = true;
  ::testing::internal::CaptureStderr();
  // The flag for missing standins has to be set before this call, since the book looks for them
  // while it is built.
  Build(1, /*withModel=*/false);
  std::vector<Call> calls;
  book->SetState(S::OpenMiddle, 0.5f, Record(calls));
  // No frame runs between the two requests. The first must have completed within its call despite
  // its 0.5 s, or this one would be refused as a change during a change.
  book->SetState(S::ClosedBack, 0.5f, Record(calls));
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(book->CurrentState(), S::ClosedBack);
  EXPECT_NE(log.find("BookStandinOpenMiddle_High' is missing or damaged"), std::string::npos) << log;
  EXPECT_NE(log.find("no animated model"), std::string::npos) << log;
}

}  // namespace
}  // namespace glimmer::testing_book
