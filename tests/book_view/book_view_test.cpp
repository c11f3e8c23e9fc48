// The 3D book drawn headless on the phone, the notched phone and the tablet, from the real
// model files: each resting state and leaves in mid-turn. Set GLIMMER_SCREENSHOT_DIR to keep
// the pictures for a look.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "book/page.h"
#include "book/volumina.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/device_profile.h"
#include "platform/device/screen.h"
#include "platform/sdl/model_view_textures.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hinge_bend.h"
#include "platform/ui/image.h"
#include "platform/ui/model_view.h"
#include "scene/book_model.h"
#include "scene/book_view.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;
using S = StateEnum;

// Drives one book through a headless runtime, once per device name in the parameter. SetUp builds
// table, book and scene; a test then sets a state on book_, advances time with Frames, and judges
// the result from the pixels Shot returns or from the book's own fields. Nothing moves between
// calls to Frames, so a test can stop a turn or a change at a chosen moment.
class BookViewTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    Time::Reset();
    // The flag is static and outlives the fixture, so TearDown sets it back to false for the tests
    // that follow.
    Volumina::FirstOpenFlag() = true;
    const auto profile = DeviceProfile::Find(GetParam());
    // A fatal failure here or below makes gtest skip the test body, so the tests can use book_ and
    // runtime_ without checking them again.
    ASSERT_TRUE(profile);
    RuntimeOptions options;
    options.profile = *profile;
    options.headless = true;
    std::string error;
    runtime_ = SdlRuntime::Create(options, &error);
    ASSERT_TRUE(runtime_) << error;
    scene_ = std::make_unique<Scene>();
    SceneObject& canvasObject = scene_->CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>().FitToScreen(Screen::width(), Screen::height());
    SceneObject& table = canvasObject.CreateChild("table");
    table.Transform().Stretch();
    // Covered compares pixels with these same three numbers, so a new table colour has to be
    // entered there too.
    table.AddComponent<Image>().color = Color::FromBytes(92, 60, 38);
    view_ = BuildBookView(canvasObject);
    book_ = view_.book;
    // Pictures on the first pages, so spreads show real content.
    auto& resources = PackagedResources::Instance();
    const char* pictures[] = {"Sprites/Book/achiLeft", "Sprites/Book/achiRight", "Sprites/Book/chapterPage",
                              "Sprites/Book/dravensChapter", "Sprites/Book/achiLeft", "Sprites/Book/achiRight"};
    // Pages count from 1 and the array from 0, hence p - 1; the upper bound has to match the six
    // names above.
    for (int p = 1; p <= 6; ++p) {
      auto material = std::make_shared<Material>();
      material->mainTexture = resources.LoadPicture(pictures[p - 1]);
      book_->SetPageData(p, {material});
    }
    scene_->Start();
    Frames(2);
  }
  void TearDown() override {
    // The scene goes before the runtime that draws it. The member order gives the same sequence if
    // the fixture is destroyed without this.
    scene_.reset();
    runtime_.reset();
    Screen::Reset();
    Volumina::FirstOpenFlag() = false;
  }
  // Steps time by a fixed 1/60 s per frame, independent of the real clock: 15 frames are 0.25 s,
  // the middle of the half-second changes used below.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->RunFrame(*scene_, 1.0 / 60);
  }
  Picture Shot(const std::string& name) {
    Picture picture = runtime_->renderer().Capture();
    // Without the variable no file is written, but the captured picture is returned either way, so
    // tests can call this for its pixels alone.
    if (const char* dir = std::getenv("GLIMMER_SCREENSHOT_DIR")) {
      fs::create_directories(dir);
      picture.SavePngFile(fs::path(dir) / ("book-" + GetParam() + "-" + name + ".png"));
    }
    return picture;
  }
  // Share of sampled pixels that differ from the table behind the book.
  static double Covered(const Picture& picture) {
    // Looks at every ninth pixel in both directions. The channel differences are summed and up to
    // 12 passes as table: (96, 64, 42) differs by 12 and is table, (97, 64, 42) differs by 13 and
    // counts as covered.
    int covered = 0, total = 0;
    for (int y = 0; y < picture.Height(); y += 9) {
      for (int x = 0; x < picture.Width(); x += 9) {
        const Color32 c = picture.GetPixel(x, y);
        ++total;
        if (std::abs(c.r - 92) + std::abs(c.g - 60) + std::abs(c.b - 38) > 12) ++covered;
      }
    }
    return static_cast<double>(covered) / total;
  }
  // Counts the leaves whose object is switched on, which the tests take as the leaves in the air;
  // empty slots in the list are skipped.
  int ActiveLeaves() const {
    int n = 0;
    for (const Page* leaf : book_->pages) n += leaf && leaf->Object().ActiveSelf() ? 1 : 0;
    return n;
  }

  std::unique_ptr<SdlRuntime> runtime_;
  std::unique_ptr<Scene> scene_;
  BookView view_;
  Volumina* book_ = nullptr;
};

TEST_P(BookViewTest, EveryRestingStateDrawsItsStandinFromTheModelFiles) {
  ASSERT_NE(book_->bookController, nullptr) << "the animated model file loads";
  for (int s = 0; s < 5; ++s) ASSERT_NE(book_->standins[static_cast<std::size_t>(s)], nullptr);
  ASSERT_EQ(book_->pages.size(), 6u);
  double closedCover = 0;
  // ClosedFront has to come first: it fills closedCover, against which the three open states are
  // measured. If the closed book covers 0.20 of the samples, an open one must cover more than
  // 0.30. Starting with an open state would compare it with 0.
  for (const S state : {S::ClosedFront, S::OpenFront, S::OpenMiddle, S::OpenBack, S::ClosedBack}) {
    // A duration of 0 reaches the state at once, so one frame is enough to draw it at rest.
    book_->SetState(state, 0, nullptr);
    Frames(1);
    const Picture shot = Shot(std::string(ToString(state)));
    const double covered = Covered(shot);
    SCOPED_TRACE(std::string(ToString(state)));
    // A closed book covers about half of what the open one does.
    if (state == S::ClosedFront || state == S::ClosedBack) {
      EXPECT_GT(covered, 0.08);
      closedCover = covered;
    } else {
      EXPECT_GT(covered, closedCover * 1.5);
    }
  }
}

TEST_P(BookViewTest, TheOpenBooksStandinsOfEveryQualityLoadAndDraw) {
  book_->SetState(S::OpenMiddle, 0, nullptr);
  Frames(1);
  // The quality the book starts with serves as the yardstick; the loop then swaps in the other
  // two.
  const double high = Covered(Shot("OpenMiddle-High"));
  for (const StandinQualityEnum quality : {StandinQualityEnum::Low, StandinQualityEnum::Medium}) {
    book_->SetStandinQuality(S::OpenMiddle, quality);
    ASSERT_NE(book_->standins[2], nullptr);
    EXPECT_EQ(book_->standins[2]->Name(), "BookStandinOpenMiddle_" + std::string(ToString(quality)));
    Frames(2);
    // The qualities may differ in detail but not in outline: with 0.40 covered at first, the
    // others must lie between 0.38 and 0.42.
    EXPECT_NEAR(Covered(Shot("OpenMiddle-" + std::string(ToString(quality)))), high, 0.02);
  }
}

TEST_P(BookViewTest, TransitionsAndLeavesDrawMidwayAndLand) {
  book_->SetState(S::OpenFront, 0.5f, nullptr);
  // 15 frames are 0.25 s of the 0.5 s change, so it is still running; the 30 after the picture
  // bring the total to 0.75 s, well past its end.
  Frames(15);
  ASSERT_TRUE(book_->isChangingState);
  Shot("opening-midway");
  Frames(30);
  ASSERT_FALSE(book_->isChangingState);
  book_->SetState(S::OpenMiddle, 0, nullptr);
  book_->SetPageNumber(1);
  Frames(1);
  // Taken at rest on the spread where the turn starts, so pixels that differ later come from the
  // turn.
  const Picture before = Shot("spread-1-2");
  // From page 1 to page 9 is four leaves, as each turn moves on by two pages: 1, 3, 5, 7, 9.
  book_->TurnToPage(9, PageTurnTimeTypeEnum::TimePerPage, 0.5f, 1, nullptr, nullptr, nullptr);
  int frames = 0;
  // Waits for a second leaf to start while the first is still up. The limit of 60 frames, one
  // second, turns a turn that never overlaps into a failed assertion below instead of an endless
  // loop.
  while (ActiveLeaves() < 2 && frames < 60) {
    Frames(1);
    ++frames;
  }
  // Another 0.15 s lets the leaves move on. The count is checked again afterwards because a leaf
  // may land in that time.
  Frames(9);
  ASSERT_GE(ActiveLeaves(), 2);
  const Picture midTurn = Shot("two-leaves-mid-turn");
  int changed = 0;
  for (int y = 0; y < midTurn.Height(); y += 11) {
    for (int x = 0; x < midTurn.Width(); x += 11) changed += midTurn.GetPixel(x, y) == before.GetPixel(x, y) ? 0 : 1;
  }
  EXPECT_GT(changed, 200) << "the leaves in the air are drawn";
  // Uses the same counter as the wait above, so the limit of 400 covers both loops and a turn that
  // never ends still reaches the check below.
  while (book_->isTurningPages && frames < 400) {
    Frames(1);
    ++frames;
  }
  EXPECT_FALSE(book_->isTurningPages);
  EXPECT_EQ(book_->CurrentPageNumber(), 9);
  Frames(1);
  Shot("spread-9-10");
}

TEST_P(BookViewTest, EveryChangeOfStateShowsTheAnimatedBookMidway) {
  if (GetParam() != "phone") GTEST_SKIP() << "the clips are the same on every screen";
  const S states[] = {S::ClosedFront, S::OpenFront, S::OpenMiddle, S::OpenBack, S::ClosedBack};
  for (const S from : states) {
    for (const S to : states) {
      // Leaves 20 ordered pairs of the five states, so each change is tried in both directions.
      if (from == to) continue;
      SCOPED_TRACE(std::string(ToString(from)) + " to " + std::string(ToString(to)));
      book_->SetState(from, 0, nullptr);
      Frames(1);
      book_->SetState(to, 0.5f, nullptr);
      Frames(15);
      ASSERT_TRUE(book_->isChangingState);
      // The clip is named after both ends, for example ClosedFrontToOpenMiddle.
      EXPECT_EQ(book_->bookController->CurrentStateName(), std::string(ToString(from)) + "To" + std::string(ToString(to)));
      const Picture midway = Shot("change-" + std::string(ToString(from)) + "-" + std::string(ToString(to)));
      EXPECT_GT(Covered(midway), 0.05) << "the animated book is drawn";
      // A single long frame of 0.4 s on top of the 0.25 s already run passes the 0.5 s duration,
      // so the change must also finish when one step overshoots its end.
      runtime_->RunFrame(*scene_, 0.4);
      EXPECT_FALSE(book_->isChangingState);
      EXPECT_EQ(book_->CurrentState(), to);
    }
  }
}

TEST_P(BookViewTest, ALeafAboutToLandShowsItsBackTheRightWayRound) {
  if (GetParam() != "phone") GTEST_SKIP() << "the leaf is the same on every screen";
  // The back of the sheet: black on its left half, white on its right half.
  auto halves = std::make_shared<Picture>(2, 1, PixelFormat::RGB24);
  // Two pixels are enough: the halves differ so strongly that a mirrored picture would swap the
  // readings at the end.
  halves->SetPixel(0, 0, {0, 0, 0, 255});
  halves->SetPixel(1, 0, {255, 255, 255, 255});
  auto back = std::make_shared<Material>();
  back->mainTexture = halves;
  book_->SetState(S::OpenMiddle, 0, nullptr);
  book_->SetPageNumber(1);
  // Page 3 is the back of the leaf that turns away from the spread of pages 1 and 2, and it needs
  // its picture before the turn begins.
  book_->SetPageData(3, {back});
  book_->TurnForward(0.5f, nullptr, nullptr, nullptr);
  Frames(2);
  ASSERT_EQ(ActiveLeaves(), 1);
  Page* leaf = nullptr;
  // Exactly one leaf is active, as asserted above, so the last match is the only one.
  for (Page* p : book_->pages) leaf = p->Object().ActiveSelf() ? p : leaf;
  auto* bend = leaf->Object().GetComponentInChildren<HingeBend>();
  ASSERT_NE(bend, nullptr);
  // Places the leaf by hand, one degree short of 180 and without curl, so the sampled points do
  // not depend on the turn's timing.
  bend->angle = 179;
  bend->curl = 0;
  // Renders directly instead of calling Frames, which would advance time and with it the turn that
  // is still running.
  runtime_->renderer().Render(*scene_);
  const Picture frame = runtime_->renderer().Capture();
  Shot("leaf-landing");
  // Screen pixels of points on the left page, a quarter in from its outer edge and from the spine.
  const Rect rect = view_.view->Object().Transform().LocalRect();
  const auto pixel = [&](float x) {
    Vector2 local;
    EXPECT_TRUE(view_.view->LocalPoint({x, 0, 0.08f}, local));
    // Converts units of the view into pixels; half the frame size is added because the local point
    // is measured from the centre. With a frame 1200 wide and a view 400 wide the scale is 3, so a
    // local x of -50 lands on pixel 600 - 150 = 450.
    const float scale = static_cast<float>(frame.Width()) / rect.width;
    return frame.GetPixel(static_cast<int>(frame.Width() / 2.0f + local.x * scale),
                          static_cast<int>(frame.Height() / 2.0f + local.y * scale));
  };
  // Negative x is left of the spine, and -0.6 is farther out than -0.2. Reading red alone is
  // enough for a black and white picture.
  EXPECT_LT(pixel(-0.6f).r, 90) << "the left half of the picture lies away from the spine";
  EXPECT_GT(pixel(-0.2f).r, 150) << "the right half lies by the spine";
}

// The names are looked up as device profiles and also become part of the screenshot names, which
// keeps the pictures of the three devices apart.
INSTANTIATE_TEST_SUITE_P(Devices, BookViewTest, ::testing::Values("phone", "notch", "tablet"));

}  // namespace
}  // namespace glimmer

namespace glimmer {
namespace {

// Model files copied from the build's resources into a folder of the test's own, some of them
// damaged or missing.
class DamagedBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    // Remembered before SetRoot below replaces it; TearDown needs it to give later tests the real
    // resources.
    originalRoot_ = PackagedResources::Instance().Root();
    // A folder of its own per test: the book keeps what it parsed per resource folder.
    static int serial = 0;
    // The process id keeps test processes that run side by side out of each other's folders.
    root_ = fs::temp_directory_path() /
            ("glimmer-damaged-book-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Models");
    fs::copy(originalRoot_ / "Models" / "Book", root_ / "Models" / "Book", fs::copy_options::recursive);
    fs::create_directories(root_ / "Sprites");
    fs::copy(originalRoot_ / "Sprites" / "Book", root_ / "Sprites" / "Book", fs::copy_options::recursive);
    PackagedResources::Instance().SetRoot(root_);
  }
  void TearDown() override {
    // The root is switched back before the folder it points to is deleted. The error code overload
    // keeps a failed removal from throwing.
    PackagedResources::Instance().SetRoot(originalRoot_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Replaces the whole model file with the given text. Call it before BuildAndUse, which builds
  // the book from the folder; the temporary stream closes at the end of the statement, so the text
  // is on disk by then.
  void Damage(const std::string& model, const std::string& text) {
    std::ofstream(root_ / "Models" / "Book" / (model + ".txt"), std::ios::trunc) << text;
  }
  // Builds the book as the panel does, opens it, turns a page and closes it.
  std::string BuildAndUse(BookModel& model, Scene& scene) {
    ::testing::internal::CaptureStderr();
    SceneObject& canvas = scene.CreateObject("Canvas");
    model = BuildBookModel(scene, canvas, std::vector<PageData>(14));
    scene.Start();
    int changes = 0;
    // Shared by all three operations, so the total shows that each one reported its end exactly
    // once, whichever models were missing.
    const StateChangedDelegate count = [&changes](StateEnum, StateEnum, int) { ++changes; };
    model.book->SetState(StateEnum::OpenMiddle, 0.5f, count);
    // 60 ticks are one second, twice the duration of the operation they wait for.
    for (int i = 0; i < 60; ++i) scene.Tick(1.0 / 60);
    model.book->TurnForward(0.5f, count, nullptr, nullptr);
    for (int i = 0; i < 60; ++i) scene.Tick(1.0 / 60);
    model.book->SetState(StateEnum::ClosedBack, 0.5f, count);
    for (int i = 0; i < 60; ++i) scene.Tick(1.0 / 60);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(model.book->CurrentState(), StateEnum::ClosedBack);
    // One turn forward moves from page 1 to page 3, and closing the book does not change the
    // number.
    EXPECT_EQ(model.book->CurrentPageNumber(), 3);
    return ::testing::internal::GetCapturedStderr();
  }

  fs::path originalRoot_, root_;
};

TEST_F(DamagedBookTest, ADamagedBookModelIsLoggedAndTheBookIsDrawnFlat) {
  // The text is well-formed JSON, but two numbers cannot make an x, y, z triple; the message must
  // name the node at fault.
  Damage("BookModel", "{\"nodes\": [{\"name\": \"\"}, {\"name\": \"a\", \"mesh\": {\"positions\": [1, 2]}}]}");
  Scene scene;
  BookModel model;
  const std::string log = BuildAndUse(model, scene);
  EXPECT_NE(log.find("Models/Book/BookModel' is damaged (node 'a': positions are not triples)"), std::string::npos)
      << log;
  EXPECT_NE(log.find("drawn flat"), std::string::npos) << log;
  // The flat book has no 3D view on its camera object, which tells it apart from the solid one.
  EXPECT_EQ(model.cameraObject->GetComponent<ModelView>(), nullptr);
}

TEST_F(DamagedBookTest, ADamagedStandinFallsBackToTheFlatBook) {
  fs::remove(root_ / "Models" / "Book" / "Page.txt");
  Damage("BookStandinOpenMiddle_High", "{ truncated");
  Scene scene;
  BookModel model;
  const std::string log = BuildAndUse(model, scene);
  EXPECT_NE(log.find("Models/Book/Page' is missing"), std::string::npos) << log;
  EXPECT_NE(log.find("BookStandinOpenMiddle_High' is damaged"), std::string::npos) << log;
  EXPECT_NE(log.find("drawn flat"), std::string::npos) << "a resting state without its still model";
}

TEST_F(DamagedBookTest, OnlyTheLeafMissingKeepsTheSolidBook) {
  fs::remove(root_ / "Models" / "Book" / "Page.txt");
  Scene scene;
  BookModel model;
  const std::string log = BuildAndUse(model, scene);
  EXPECT_NE(log.find("Models/Book/Page' is missing"), std::string::npos) << log;
  EXPECT_EQ(log.find("drawn flat"), std::string::npos) << log;
  EXPECT_NE(model.cameraObject->GetComponent<ModelView>(), nullptr);
  // Without a leaf model there are no leaves to animate, yet the turn in BuildAndUse still has to
  // reach page 3 and call back.
  EXPECT_TRUE(model.book->pages.empty());
}

}  // namespace
}  // namespace glimmer
