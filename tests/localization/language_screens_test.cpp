// The main menu, the flags panel, the dialogs and the welcome message drawn headless in every
// language on every device: every label on screen must have a glyph for each character, fit its
// box with room to spare around its ink, and keep clear of every other label.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>

#include "game/stored_counters.h"
#include "localization/flags_values.h"
#include "localization_fixture.h"
#include "platform/device/device_profile.h"
#include "platform/device/screen.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/sdl/text_label_rasterizer.h"
#include "platform/text/text_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace glimmer {
namespace {

// Draws labels as the runtime does and keeps what the text module found out about each.
class RecordingRasterizer : public LabelRasterizer {
 public:
  struct Drawn {
    std::string text;
    bool missingGlyphs = false;
    bool overflow = false;
    int pixelSize = 0;
    Rect ink;          // in the label's box, pixels from its lower-left corner
    Rect inkOnCanvas;  // the same on the canvas, in canvas units (empty without ink)
    int pictureWidth = 0;  // the box, in pixels
    int pictureHeight = 0;
  };

  LabelPicture Rasterize(const TextLabel& label, float pixelsPerUnit) override {
    auto rendered = TextRenderer::Instance().Render(TextLabelRasterizer::RequestFor(label, pixelsPerUnit));
    Drawn& d = drawn[&label];
    d = {label.text, rendered->HasMissingGlyphs(), rendered->Overflowed(), rendered->pixelSize, rendered->ink,
         {}, rendered->boxWidth, rendered->boxHeight};
    if (rendered->ink.width > 0 && pixelsPerUnit > 0) {
      const Rect box = label.Object().Transform().WorldRect();
      d.inkOnCanvas = {box.x + rendered->ink.x / pixelsPerUnit, box.y + rendered->ink.y / pixelsPerUnit,
                       rendered->ink.width / pixelsPerUnit, rendered->ink.height / pixelsPerUnit};
    }
    return inner_.Rasterize(label, pixelsPerUnit);
  }

  std::map<const TextLabel*, Drawn> drawn;

 private:
  TextLabelRasterizer inner_;
};

class LanguageScreensTest : public LocalizationFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    LocalizationFixture::SetUp();
    RuntimeOptions options;
    options.profile = *DeviceProfile::Find(GetParam());
    options.headless = true;
    options.dataDirectory = root();
    std::string error;
    runtime_ = SdlRuntime::Create(options, &error);
    ASSERT_TRUE(runtime_) << error;
    recorder_ = std::make_shared<RecordingRasterizer>();
    runtime_->renderer().SetLabelRasterizer(recorder_);
  }
  void TearDown() override {
    LocalizationFixture::TearDown();
    runtime_.reset();
    Screen::Reset();
  }

  // One drawn frame; every label on it is checked, and every localized label that is shown
  // must have been drawn.
  void CheckScreen(const std::string& language, const std::string& screen) {
    recorder_->drawn.clear();
    runtime_->RunFrame(scene(), 1.0 / 60);
    if (const char* dir = std::getenv("GLIMMER_SCREENSHOT_DIR")) {
      fs::create_directories(dir);
      runtime_->renderer().SaveScreenshot(fs::path(dir) / (GetParam() + "-" + screen + "-" + language + ".png"));
    }
    for (const auto& [label, drawn] : recorder_->drawn) {
      SCOPED_TRACE(language + " " + screen + " " + label->Object().Path() + " \"" + drawn.text + "\"");
      EXPECT_FALSE(drawn.missingGlyphs);
      EXPECT_FALSE(drawn.overflow);
      // Room to breathe: the ink keeps a tenth of the font size (at least 2 pixels) from every
      // edge of its box, so no caption touches the rim of what frames it.
      if (drawn.ink.width <= 0) continue;
      const float room = std::max(2.0f, drawn.pixelSize / 10.0f);
      EXPECT_GE(drawn.ink.x, room) << "left";
      EXPECT_GE(drawn.ink.y, room) << "bottom";
      EXPECT_LE(drawn.ink.x + drawn.ink.width, drawn.pictureWidth - room) << "right";
      EXPECT_LE(drawn.ink.y + drawn.ink.height, drawn.pictureHeight - room) << "top";
    }
    // No two labels run into each other (labels laid exactly over one another are one caption
    // drawn in two ways).
    for (auto a = recorder_->drawn.begin(); a != recorder_->drawn.end(); ++a) {
      for (auto b = std::next(a); b != recorder_->drawn.end(); ++b) {
        const Rect& p = a->second.inkOnCanvas;
        const Rect& q = b->second.inkOnCanvas;
        if (p.width <= 0 || q.width <= 0) continue;
        const Rect boxA = a->first->Object().Transform().WorldRect(), boxB = b->first->Object().Transform().WorldRect();
        if (boxA.x == boxB.x && boxA.y == boxB.y && boxA.width == boxB.width && boxA.height == boxB.height) continue;
        const bool apart = p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y ||
                           q.y + q.height <= p.y;
        EXPECT_TRUE(apart) << language << " " << screen << ": " << a->first->Object().Path() << " \""
                           << a->second.text << "\" runs into " << b->first->Object().Path() << " \""
                           << b->second.text << "\"";
      }
    }
    for (TextLabel* label : localization().RegisteredLabels()) {
      if (!label->Object().ActiveInHierarchy() || label->text.empty()) continue;
      EXPECT_TRUE(recorder_->drawn.count(label)) << language << " " << screen << ": " << label->Object().Path();
    }
  }

  std::unique_ptr<SdlRuntime> runtime_;
  std::shared_ptr<RecordingRasterizer> recorder_;
};

TEST_P(LanguageScreensTest, EveryLanguageDrawsItsMenusWithoutMissingGlyphsOrOverflow) {
  StartReturningGame();
  runtime_->RunFrame(scene(), 1.0 / 60);
  for (int language = 0; language < 36; ++language) {
    const std::string code = std::to_string(language) + "-" + FlagsValues::SelectedLanguageToCountryCode(language);
    game().ShowPanelFlags();
    game().panelFlags->Find("board/button" + std::to_string(language + 1))->GetComponent<Button>()->Click();
    ASSERT_EQ(Localization::selectedLanguage, language);
    CheckScreen(code, "flags");
    game().BackFromPanelFlags();
    CheckScreen(code, "main");
    game().Quit();
    CheckScreen(code, "quit");
    game().QuitCanceled();
    game().Info();
    game().StartOver();
    CheckScreen(code, "start-over");
    game().NoConfirm();
    CheckScreen(code, "info");
    game().BackFromInfo();
    game().NextLevel();
    game().ShowMenuThumbs();
    CheckScreen(code, "thumbs");
    game().BackFromMenuThumbs();
    // The level screen, the shop and the completion panel show numbers only (and cost the most
    // to draw): one language is enough.
    if (language == 0) {
      CheckScreen(code, "level");
      game().Shop(4);
      CheckScreen(code, "shop");
      game().BackFromShop();
      game().panelHint->SetActive(true);
      CheckScreen(code, "completion");
      game().panelHint->SetActive(false);
    }
    game().BackFromGameScreen();
    // The book's title names the package in the language's own font; the same on every screen.
    if (GetParam() == "phone") {
      game().Settings(0);
      CheckScreen(code, "book");
      const TextLabel* title = game().panelSettings->Find("topBar/settingsTitle")->GetComponent<TextLabel>();
      EXPECT_FALSE(title->text.empty()) << code;
      EXPECT_EQ(title->font, FlagsValues::FontField(language)) << code;
      game().BackFromSettings();
      // Its introduction, shown whole.
      PanelMessages::TYPE = 1;
      PanelMessages::TypeWriterEnabled = false;
      game().bookIntro->SetActive(true);
      CheckScreen(code, "book-intro");
      for (const char* name : {"box/introText", "box/introText1"}) {
        EXPECT_EQ(game().bookIntro->Find(name)->GetComponent<TextLabel>()->font, FlagsValues::FontField(language))
            << code << " " << name;
      }
      game().bookIntro->SetActive(false);
    }
    // The welcome message, shown whole.
    PanelMessages::TYPE = 0;
    PanelMessages::TypeWriterEnabled = false;
    game().welcomeScreen->SetActive(true);
    CheckScreen(code, "welcome");
    game().welcomeScreen->SetActive(false);
    Time::setTimeScale(1);
  }
}

// The largest balance a player can have, on every screen that shows it: each coin count fits its
// box on one line (the checks of CheckScreen) and its ink stays on its banner's band, clear of the
// folded tails at its ends, or inside its plate or badge.
TEST_P(LanguageScreensTest, TheLargestCoinBalanceFitsEveryBanner) {
  StartReturningGame();
  game().coins = StoredCounters::kMaxCoins;
  game().UpdateUIValues();
  ASSERT_EQ(game().coinsLevels->text, "999999999");
  // The banner picture's band spans x 46 to 354 of its 400 columns.
  constexpr float kBandStart = 46.3f / 400, kBandEnd = 353.7f / 400;
  int checked = 0;
  auto checkCoins = [&](const std::string& screen) {
    CheckScreen("0-uk", screen);
    for (const auto& [label, drawn] : recorder_->drawn) {
      const std::string& name = label->Object().Name();
      if (name.rfind("coins", 0) != 0 && name != "helpCountText") continue;
      SCOPED_TRACE(screen + " " + label->Object().Path());
      EXPECT_EQ(drawn.text, "999999999");
      const Rect ink = drawn.inkOnCanvas;
      ASSERT_GT(ink.width, 0) << "the balance is drawn";
      const SceneObject* frame = label->Object().Parent();
      ASSERT_NE(frame, nullptr);
      Rect room = frame->Transform().WorldRect();
      if (frame->Name() == "topBar") {
        room.x += room.width * kBandStart;
        room.width *= kBandEnd - kBandStart;
      }
      EXPECT_GE(ink.x, room.x) << "left";
      EXPECT_LE(ink.x + ink.width, room.x + room.width) << "right";
      EXPECT_GE(ink.y, room.y) << "bottom";
      EXPECT_LE(ink.y + ink.height, room.y + room.height) << "top";
      ++checked;
    }
  };
  checkCoins("main");
  game().ShowPanelFlags();
  checkCoins("flags");
  game().BackFromPanelFlags();
  game().Info();
  checkCoins("info");
  game().BackFromInfo();
  game().NextLevel();
  game().ShowMenuThumbs();
  checkCoins("thumbs");
  game().BackFromMenuThumbs();
  checkCoins("level");
  game().Shop(4);
  checkCoins("shop");
  EXPECT_EQ(checked, 7) << "the six coin labels and the hints badge, which counts the coins too";
}

std::vector<std::string> AllDeviceNames() {
  std::vector<std::string> names;
  for (const DeviceProfile& profile : DeviceProfile::All()) names.push_back(profile.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Devices, LanguageScreensTest, ::testing::ValuesIn(AllDeviceNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace glimmer
