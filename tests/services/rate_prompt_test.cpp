// The rate prompt at its milestones, its postponing, its texts, and the award popup kept from it.
#include <gtest/gtest.h>

#include <fstream>

#include "game/game_fixture.h"
#include "localization/localization.h"
#include "game/dismiss_dialog.h"
#include "platform/services/rate_prompt.h"
#include "platform/ui/text_label.h"
#include "services/rate_close.h"
#include "services/rate_localization.h"

namespace glimmer {
namespace {

// Checks when the rate prompt appears, how it is closed or postponed, and how its texts are cut
// from the language files. NextLevel offers the prompt by the number of solved levels and records
// each used milestone in the store under RateBoxCON plus the number. Switching the panel on fills
// in the texts of the selected language and hides the award popup. The language files are written
// in SetUp, before each test starts the game.
class RatePromptTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    std::string rate;
    std::string title;
    for (int language = 0; language < 36; ++language) {
      rate += language == 29 ? "ar:هل تستمتع باللعبة؟#قيمنا\r" : "en:Enjoying the game?#Rate it!\r";
      title += language == 29 ? "ar:قيمنا\r" : "en:Rate us\r";
    }
    Write("Localization/Language/rate.txt", rate);
    Write("Localization/Language/rateus.txt", title);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dataDir() / "resources" / name, std::ios::binary) << text;
  }
  bool PromptShown() { return game().panelRateBox->ActiveSelf(); }
};

// Solved counts 10, 30 and 60 bring the prompt; 0 does not, though it divides by thirty. The
// second 10 stays quiet because the first one was recorded.
TEST_F(RatePromptTest, OfferedAtTenAndEveryThirtySolvedLevelsOnceEach) {
  StartGame();
  const struct {
    int solved;
    bool offered;
  } cases[] = {{0, false}, {9, false}, {10, true}, {10, false}, {20, false}, {30, true}, {45, false}, {60, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.solved);
    // Hidden before each case, so a prompt left over from the last one cannot pass for a new
    // offer.
    game().panelRateBox->SetActive(false);
    game().totalSolvedImages = c.solved;
    game().NextLevel();
    EXPECT_EQ(PromptShown(), c.offered);
  }
  EXPECT_EQ(store().GetInt("RateBoxCON10"), 1);
  EXPECT_EQ(store().GetInt("RateBoxCON20"), 0);
}

TEST_F(RatePromptTest, APostponedPromptIsNotShownYetItsMilestoneIsUsedUp) {
  StartGame();
  // Asks for three custom events, more than have been counted, so the prompt is refused although
  // 30 is a milestone.
  RatePrompt::Instance().SetMinCustomEventsCount(3);
  game().totalSolvedImages = 30;
  game().NextLevel();
  EXPECT_FALSE(PromptShown()) << "the component's own condition holds it back";
  EXPECT_EQ(store().GetInt("RateBoxCON30"), 1);
}

// Starts from a stored minimum of 2 and a count of 4; the later button makes them 2 + 3 = 5 and 0.
// The cross has the same RateClose component but leaves both alone.
TEST_F(RatePromptTest, PostponingRaisesTheMinimumByThreeAndResetsTheCount) {
  StartGame();
  store().SetInt("MinCustomEventsCount", 2);
  RatePrompt::Instance().SetCustomEventCount(4);
  game().panelRateBox->SetActive(true);
  SceneObject* later = scene().Find("Canvas/panelRateBox/box/laterButton");
  ASSERT_NE(later, nullptr);
  later->GetComponent<RateClose>()->CloseRate();
  EXPECT_FALSE(PromptShown());
  EXPECT_EQ(store().GetInt("MinCustomEventsCount"), 5);
  EXPECT_EQ(RatePrompt::Instance().CustomEventCount(), 0);

  game().panelRateBox->SetActive(true);
  scene().Find("Canvas/panelRateBox/box/closeButton")->GetComponent<RateClose>()->CloseRate();
  EXPECT_FALSE(PromptShown());
  EXPECT_EQ(store().GetInt("MinCustomEventsCount"), 5) << "the cross only closes";
}

TEST_F(RatePromptTest, TheTextsOfTheSelectedLanguageWithTheirLineBreaks) {
  StartGame();
  game().panelRateBox->SetActive(true);
  TextLabel* title = scene().Find("Canvas/panelRateBox/box/title")->GetComponent<TextLabel>();
  TextLabel* message = scene().Find("Canvas/panelRateBox/box/message")->GetComponent<TextLabel>();
  EXPECT_EQ(title->text, "Rate us");
  EXPECT_EQ(message->text, "Enjoying the game?\r\nRate it!");
  EXPECT_FALSE(message->rightToLeftVisual);
  game().panelRateBox->SetActive(false);

  // The texts are set when the panel is switched on, so the panel was hidden first and is shown
  // again after the language changes.
  Localization::selectedLanguage = 29;
  game().panelRateBox->SetActive(true);
  EXPECT_TRUE(title->rightToLeftVisual);
  EXPECT_NE(title->text, "قيمنا") << "shaped for right-to-left drawing";
  // The line break made from the # has to survive the reshaping of the Arabic text.
  EXPECT_NE(message->text.find("\r\n"), std::string::npos);
}

TEST_F(RatePromptTest, MessageLinesDropTheirLanguageCodeInCharacters) {
  EXPECT_EQ(RateLocalization::MessageOf("en:One#Two#Three"), "One\r\nTwo\r\nThree");
  // The Cyrillic code with its colon takes five bytes in UTF-8, 2 + 2 + 1. Cutting three bytes
  // would split its second letter and leave the colon in the title.
  EXPECT_EQ(RateLocalization::TitleOf("ру:Оцени"), "Оцени") << "three characters, not three bytes";
  // A line shorter than the three characters to be cut gives an empty text.
  EXPECT_EQ(RateLocalization::TitleOf("ab"), "");
}

TEST_F(RatePromptTest, TheAwardPopupGivesWayToThePrompt) {
  StartGame();
  game().achiAward->SetActive(true);
  game().panelRateBox->SetActive(true);
  EXPECT_FALSE(game().achiAward->ActiveSelf());
}

TEST_F(RatePromptTest, TheBackKeyClosesOnlyThePromptOverTheLevelScreen) {
  StartGame();
  game().panelMain->SetActive(false);
  game().panelGame->SetActive(true);
  game().panelRateBox->SetActive(true);
  // True means the level screen's dialog used the key. It spends the press on the prompt, so the
  // level screen stays open.
  ASSERT_TRUE(game().panelGame->GetComponent<DismissDialog>()->HandleBackKey());
  EXPECT_FALSE(PromptShown());
  EXPECT_TRUE(game().panelGame->ActiveSelf());
}

}  // namespace
}  // namespace glimmer
