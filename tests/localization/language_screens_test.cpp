// The main menu, the flags panel and the dialogs drawn headless in every language: every label
// on screen must have a glyph for each character and fit its box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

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
  };

  LabelPicture Rasterize(const TextLabel& label, float pixelsPerUnit) override {
    auto rendered = TextRenderer::Instance().Render(TextLabelRasterizer::RequestFor(label, pixelsPerUnit));
    drawn[&label] = {label.text, rendered->HasMissingGlyphs(), rendered->Overflowed()};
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
    game().BackFromGameScreen();
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, LanguageScreensTest, ::testing::Values("phone", "tablet"));

}  // namespace
}  // namespace glimmer
