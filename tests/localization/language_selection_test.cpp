/*
 * Checks that a choice of language reaches the stored setting, the captions, their fonts and
 * reading order, the level texts and the flag pictures. The choice comes from the device language,
 * a click on a flag or a direct call of UpdateUI, and the results are compared with fields read
 * straight from the real resource files. Some tests then swap the resource root for one with a
 * single file missing or altered, to pin down which steps of an update still run. Flags count from
 * 1 and languages from 0, so flag 30 is language 29.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "localization/panel_flags_unloader.h"
#include "localization_fixture.h"
#include "platform/assets/content_bundle.h"
#include "platform/device/input.h"
#include "platform/graphics/picture.h"
#include "platform/text/right_to_left_shaper.h"
#include "platform/text/utf8.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_label.h"

namespace glimmer {
namespace {

// Splitting CRLF text at '\r' leaves the '\n' at the head of the next line, and this takes it off.
// Text of nothing but blanks gives an empty string; without the early return, substr would throw
// on npos.
std::string Trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// The expected texts are read from RealResources() and not through PackagedResources, so they stay
// the same when a test points the game at an overlay.
class LanguageSelectionTest : public LocalizationFixture {
 protected:
  Button& FlagButton(int flag) {
    SceneObject* object = game().panelFlags->Find("board/button" + std::to_string(flag));
    EXPECT_NE(object, nullptr) << "flag button " << flag;
    return *object->GetComponent<Button>();
  }
  Image& MainFlag() { return *game().panelMain->Find("languageButton/flag")->GetComponent<Image>(); }
  // The packaged picture a flag image should show; the resource cache hands out the one alive.
  static std::shared_ptr<Picture> FlagPicture(const std::string& code) {
    return PackagedResources::Instance().LoadPicture("Sprites/Flags/" + code);
  }
  // `index` counts from 0, so level 12 is index 11. A file with too few lines throws from at() and
  // fails the test.
  static std::string LevelTextLine(const std::string& code, std::size_t index) {
    return Trim(Split(ReadFile(RealResources() / ("Localization/Hints/" + code + ".txt")), '\r').at(index));
  }
  // Field `field` of language n's line of the generated question texts.
  static std::string QuestionField(int language, int field) {
    const auto lines = Split(ReadFile(RealResources() / "Localization/Language/questions.txt"), '\r');
    return Split(lines.at(static_cast<std::size_t>(language)), ';').at(static_cast<std::size_t>(field));
  }
  // Button k ends up at index k - 1, so the slot of a language has the language's own number as
  // its index.
  std::vector<Image*> FlagSlots() {
    std::vector<Image*> slots;
    for (int k = 1; k <= PanelFlagsUnloader::kSlotCount; ++k) {
      slots.push_back(game().panelFlags->Find("board/button" + std::to_string(k))->GetComponent<Image>());
    }
    return slots;
  }
};

// `code` names both the level text file and the flag picture expected for the device.
struct DeviceCase {
  SystemLanguage device;
  int language;
  const char* code;
};

class FirstStartTest : public LanguageSelectionTest, public ::testing::WithParamInterface<DeviceCase> {};

// The override has to come before StartGame, because the first start is what picks the language.
// The flag is compared by pointer, which works because the resource cache returns the picture that
// is already alive.
TEST_P(FirstStartTest, TheDeviceLanguageChoosesTheLanguageItsFlagAndItsTexts) {
  const DeviceCase c = GetParam();
  DeviceLanguage::Override(c.device);
  StartGame();
  EXPECT_EQ(Localization::selectedLanguage, c.language);
  EXPECT_EQ(store().GetInt("SelectedLanguage"), c.language);
  EXPECT_EQ(localization().languageText->text, LanguageField(c.language, 1));
  EXPECT_EQ(localization().levelsText->text, LanguageField(c.language, 6));
  ASSERT_GE(Localization::hints.size(), 200u);
  EXPECT_EQ(Localization::hints[0], LevelTextLine(c.code, 0));
  ASSERT_TRUE(MainFlag().sprite);
  EXPECT_EQ(MainFlag().sprite->picture, FlagPicture(c.code));
}

// Belarusian gets the ru texts and flag and Romanian lands on language 0 with uk, so the code need
// not be that of the device's own language. German covers the plain case.
INSTANTIATE_TEST_SUITE_P(Devices, FirstStartTest,
                         ::testing::Values(DeviceCase{SystemLanguage::Belarusian, 28, "ru"},
                                           DeviceCase{SystemLanguage::Portuguese, 3, "br"},
                                           DeviceCase{SystemLanguage::Romanian, 0, "uk"},
                                           DeviceCase{SystemLanguage::German, 6, "de"}));

TEST_F(LanguageSelectionTest, TheFlagNamedThirtySelectsArabicShapedStoredAndKeptAfterARestart) {
  StartReturningGame();
  game().ShowPanelFlags();
  FlagButton(30).Click();

  EXPECT_EQ(Localization::selectedLanguage, 29);
  EXPECT_EQ(store().GetInt("SelectedLanguage"), 29);
  for (TextLabel* label : localization().RegisteredLabels()) {
    EXPECT_EQ(label->font, "notoNastaliqUrdu") << label->Object().Path();
  }
  const std::string raw = LanguageField(29, 1);
  // Guards the comparisons below: if shaping left this text as it was, they would pass even for a
  // caption that was never shaped.
  EXPECT_NE(RightToLeftShaper::Shape(raw), raw) << "Arabic text changes when shaped";
  EXPECT_EQ(localization().languageText->text, RightToLeftShaper::Shape(raw));
  EXPECT_TRUE(localization().languageText->rightToLeftVisual);
  EXPECT_EQ(localization().yesQuitText->text, RightToLeftShaper::Shape(LanguageField(29, 7)));
  EXPECT_EQ(localization().noStartOverText->text, RightToLeftShaper::Shape(LanguageField(29, 8)));
  EXPECT_EQ(localization().resetGameText->text, RightToLeftShaper::Shape(LanguageField(29, 5)));
  ASSERT_GE(Localization::hints.size(), 12u);
  // Level texts are shaped with Arabic-Indic digits, while the captions above match the shaper's
  // default digits.
  EXPECT_EQ(Localization::hints[11],
            RightToLeftShaper::Shape(LevelTextLine("sa", 11), RightToLeftShaper::Digits::ArabicIndic));

  // Pressing it again gives the same display text, not a second reordering.
  FlagButton(30).Click();
  EXPECT_EQ(localization().languageText->text, RightToLeftShaper::Shape(raw));

  // Back on the main menu the flag is the new one.
  game().BackFromPanelFlags();
  ASSERT_TRUE(MainFlag().sprite);
  EXPECT_EQ(MainFlag().sprite->picture, FlagPicture("sa"));

  // Nothing is clicked after the restart, so language, shaped caption, font and flag must come
  // back by themselves.
  RestartGame();
  EXPECT_EQ(Localization::selectedLanguage, 29);
  EXPECT_EQ(localization().languageText->text, RightToLeftShaper::Shape(raw));
  EXPECT_EQ(localization().shopText->font, "notoNastaliqUrdu");
  ASSERT_TRUE(MainFlag().sprite);
  EXPECT_EQ(MainFlag().sprite->picture, FlagPicture("sa"));
}

TEST_F(LanguageSelectionTest, HebrewIsShapedRightToLeftButKeepsItsFont) {
  StartReturningGame();
  localization().UpdateUI(15);
  // Reading order and font are separate matters: language 15 is reordered like Arabic yet stays
  // with mPlus1p.
  EXPECT_EQ(localization().languageText->font, "mPlus1p");
  EXPECT_EQ(localization().hintText->font, "mPlus1p");
  EXPECT_EQ(localization().quitGameText->text, RightToLeftShaper::Shape(LanguageField(15, 4)));
  EXPECT_TRUE(localization().quitGameText->rightToLeftVisual);

  // A left-to-right language afterwards gives plain text again.
  localization().UpdateUI(16);
  EXPECT_EQ(localization().quitGameText->text, LanguageField(16, 4));
  // The mark has to be cleared along with the text, or plain text would still count as being in
  // display order.
  EXPECT_FALSE(localization().quitGameText->rightToLeftVisual);
}

// Level 12's text ends in its number: Hebrew writes it in Western digits, Arabic in Arabic-Indic
// ones and Urdu in the Eastern (Extended) Arabic-Indic ones, never in another language's.
TEST_F(LanguageSelectionTest, EachRightToLeftLanguageWritesNumbersInItsOwnDigits) {
  struct Case {
    int language;
    const char* code;
    // The script's digit zero; its other digits follow in sequence, so 0x0660 gives 0x0661 and
    // 0x0662 for the 12 searched for below.
    char32_t zero;
  };
  const Case cases[] = {{15, "il", U'0'}, {29, "sa", 0x0660}, {34, "ur", 0x06F0}};
  StartReturningGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    localization().UpdateUI(c.language);
    ASSERT_GE(Localization::hints.size(), 12u);
    // Checks the source first: without a 12 in the file, the search in the shaped text would say
    // nothing about digits.
    ASSERT_NE(LevelTextLine(c.code, 11).find("12"), std::string::npos) << "the text carries the number";
    const std::u32string shown = Utf8::Decode(Localization::hints[11]);
    // The digits are looked for as 1 then 2, since a number keeps its left-to-right order while
    // the letters around it are reordered.
    EXPECT_NE(shown.find(std::u32string{c.zero + 1, c.zero + 2}), std::u32string::npos);
    for (const char32_t zero : {U'0', char32_t{0x0660}, char32_t{0x06F0}}) {
      if (zero == c.zero) continue;
      const auto isDigit = [zero](char32_t ch) { return ch >= zero && ch <= zero + 9; };
      EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), isDigit)) << "digits of another language";
    }
  }
}

TEST_F(LanguageSelectionTest, TheQuitAndStartOverQuestionsSayWhatTheyAskInTheLanguage) {
  StartReturningGame();
  struct Case {
    int language;
    bool rightToLeft;
  };
  for (const Case c : {Case{0, false}, Case{29, true}, Case{31, false}, Case{15, true}, Case{17, false}}) {
    SCOPED_TRACE(c.language);
    localization().UpdateUI(c.language);
    const std::string quit = QuestionField(c.language, 1), startOver = QuestionField(c.language, 2);
    // If the two questions were equal, labels with their texts swapped would go unnoticed.
    EXPECT_NE(quit, startOver);
    EXPECT_EQ(localization().quitQuestionText->text, c.rightToLeft ? RightToLeftShaper::Shape(quit) : quit);
    EXPECT_EQ(localization().startOverQuestionText->text,
              c.rightToLeft ? RightToLeftShaper::Shape(startOver) : startOver);
    EXPECT_EQ(localization().startOverQuestionText->rightToLeftVisual, c.rightToLeft);
    // Compared with another label instead of a font name, so the check holds for each language in
    // the list.
    EXPECT_EQ(localization().quitQuestionText->font, localization().yesQuitText->font);
  }
  // The labels are the ones the two questions show.
  game().Quit();
  EXPECT_TRUE(localization().quitQuestionText->Object().ActiveInHierarchy());
  // Compares addresses: the label that receives the text must be the very object the dialog shows,
  // not a second one with the same words.
  EXPECT_EQ(game().panelConfirmQuit->Find("dialog/questionText"), &localization().quitQuestionText->Object());
  EXPECT_EQ(game().panelStartOver->Find("dialog/questionText"), &localization().startOverQuestionText->Object());
}

TEST_F(LanguageSelectionTest, MissingQuestionTextsLeaveTheQuestionsAndTheRestRuns) {
  StartReturningGame();
  localization().UpdateUI(6);
  const std::string german = localization().startOverQuestionText->text;
  // The file is taken away only after language 6 has filled the labels, so the old German question
  // is there to be kept. An entry of nullopt removes the file, while a string replaces its
  // content.
  PackagedResources::Instance().SetRoot(OverlayResources({{"Localization/Language/questions.txt", std::nullopt}}));
  localization().UpdateUI(10);
  EXPECT_EQ(localization().startOverQuestionText->text, german);
  EXPECT_EQ(localization().shopText->text, LanguageField(10, 2));
  EXPECT_EQ(store().GetInt("SelectedLanguage"), 10);
}

// This label's text is set by its owner and not taken from the language table, so an update has to
// shape what it finds there. The test runs through the three situations: new text, text shaped
// earlier, and new text in another right-to-left language.
TEST_F(LanguageSelectionTest, TextsOtherControllersSetAreShapedOnceAndGetTheFont) {
  StartReturningGame();
  TextLabel& status = scene().CreateObject("status").AddComponent<TextLabel>();
  localization().statusText = &status;
  const std::string raw = LanguageField(34, 2);
  status.text = raw;
  // Urdu's letters stay as written, in display order, for its Nastaliq face to join.
  const std::string urdu = RightToLeftShaper::Shape(raw, RightToLeftShaper::Digits::ExtendedArabicIndic,
                                                    RightToLeftShaper::Letters::AsWritten);
  localization().UpdateUI(34);
  EXPECT_EQ(status.text, urdu);
  EXPECT_EQ(status.font, "notoNastaliqUrdu");
  // A refresh in the same language leaves text already in display order as it is.
  localization().UpdateUI(34);
  EXPECT_EQ(status.text, urdu);
  // New text from its owner is shaped again; Arabic gets the joined forms.
  status.text = raw;
  localization().UpdateUI(29);
  EXPECT_EQ(status.text, RightToLeftShaper::Shape(raw, RightToLeftShaper::Digits::ArabicIndic));
  // Both strings come from the same raw text, so this shows that Arabic and Urdu really take
  // different letter forms or digits.
  EXPECT_NE(status.text, urdu);
}

TEST_F(LanguageSelectionTest, TheFirstPackageReadsTheLevelTextsOfTheLanguage) {
  StartReturningGame();
  localization().UpdateUI(8);
  ASSERT_GE(Localization::hints.size(), 200u);
  EXPECT_EQ(Localization::hints[11], LevelTextLine("es", 11)) << "level 12 is line 11";
  // hintInfo holds the whole file as read, untrimmed, whereas the entries of hints are its trimmed
  // lines.
  EXPECT_EQ(Localization::hintInfo, ReadFile(RealResources() / "Localization/Hints/es.txt"));
  // Language 0 uses line 1 of the language table, never its head line.
  localization().UpdateUI(0);
  EXPECT_EQ(localization().languageText->text, LanguageField(0, 1));
  EXPECT_EQ(localization().shopText->text, LanguageField(0, 2));
}

TEST_F(LanguageSelectionTest, ADownloadedPackageReadsLevelTextsFromItsTextBundleOnlyWithHints) {
  InstallPackage("qx_bexons");
  StartReturningGame(1);
  ASSERT_EQ(PackageManager::ACTIVE_PACKAGE, 1);
  std::string error;
  // The bundle is opened here independently of the game, so its texts can serve as the expected
  // values.
  auto bundle = ContentBundle::Open(AppPaths::PersistentDataPath() / "qx_bexons/qx_bexons_txt", &error);
  ASSERT_TRUE(bundle) << error;
  const std::string english = bundle->LoadText("uk").value();
  const std::string spanish = bundle->LoadText("es").value();

  // Set after the start and before UpdateUI, which consults it on each call. Two languages follow
  // one another so that a text left over from the first would show.
  GameManager::HAS_HINTS = true;
  localization().UpdateUI(0);
  EXPECT_EQ(Localization::hintInfo, english);
  localization().UpdateUI(8);
  EXPECT_EQ(Localization::hintInfo, spanish);
  EXPECT_EQ(Localization::hints.at(11), Trim(Split(spanish, '\r').at(11)));

  // Without hints the texts loaded before stay, while the captions follow the language.
  GameManager::HAS_HINTS = false;
  localization().UpdateUI(10);
  // Language 10 is selected but its level texts are not loaded, so the Spanish ones from the
  // previous update remain.
  EXPECT_EQ(Localization::hintInfo, spanish);
  EXPECT_EQ(localization().languageText->text, LanguageField(10, 1));
}

// Pins the order inside an update: level texts, then the table with its captions, then the font. A
// missing table cuts out the captions and the font, but neither the level texts before it nor the
// storing and shaping.
TEST_F(LanguageSelectionTest, AMissingLanguageTableKeepsTheCaptionsButStoresAndShapes) {
  StartReturningGame();
  localization().UpdateUI(10);
  const std::string french = localization().shopText->text;
  PackagedResources::Instance().SetRoot(OverlayResources({{"Localization/Language/languages.txt", std::nullopt}}));

  localization().UpdateUI(2);
  EXPECT_EQ(localization().shopText->text, french);
  // Language 2 would otherwise bring notoSerifBengali; the label keeps the font it got with
  // language 10.
  EXPECT_EQ(localization().shopText->font, "mPlus1p") << "the font comes after the table";
  EXPECT_EQ(store().GetInt("SelectedLanguage"), 2);
  EXPECT_EQ(Localization::hints.at(0), LevelTextLine("bd", 0)) << "the level texts come before the table";

  localization().UpdateUI(29);
  EXPECT_EQ(store().GetInt("SelectedLanguage"), 29);
  EXPECT_TRUE(localization().shopText->rightToLeftVisual) << "the right-to-left shaping still runs";
}

TEST_F(LanguageSelectionTest, AShortLanguageLineFillsTheLabelsUpToItsLastField) {
  StartReturningGame();
  localization().UpdateUI(10);
  auto lines = Split(ReadFile(RealResources() / "Localization/Language/languages.txt"), '\r');
  // Index 3 is language 2, because the table begins with a head line. The line ends at field 3, so
  // captions from field 4 on have no new text.
  lines.at(3) = "bd;B1;B2;B3";
  std::string table;
  // Joins the lines again with '\r' between them and none in front of the first, undoing the Split
  // above.
  for (std::size_t i = 0; i < lines.size(); ++i) table += (i ? "\r" : "") + lines[i];
  PackagedResources::Instance().SetRoot(OverlayResources({{"Localization/Language/languages.txt", table}}));

  localization().UpdateUI(2);
  EXPECT_EQ(localization().languageText->text, "B1");
  EXPECT_EQ(localization().shopText->text, "B2");
  EXPECT_EQ(localization().infoText->text, "B3");
  // Fields 4, 7 and 8 lie past the end of the short line, so these labels still show the French of
  // language 10.
  EXPECT_EQ(localization().quitGameText->text, LanguageField(10, 4));
  EXPECT_EQ(localization().yesQuitText->text, LanguageField(10, 7));
  EXPECT_EQ(localization().noStartOverText->text, LanguageField(10, 8));
  // Unlike a missing table, a short line does not stop the update before the font step.
  for (TextLabel* label : localization().RegisteredLabels()) {
    EXPECT_EQ(label->font, "notoSerifBengali") << label->Object().Path();
  }
}

TEST_F(LanguageSelectionTest, MissingLevelTextsLeaveTheLastOnesAndTheRestRuns) {
  StartReturningGame();
  localization().UpdateUI(10);
  // A copy, since the update below works on the static list itself.
  const std::vector<std::string> french = Localization::hints;
  PackagedResources::Instance().SetRoot(OverlayResources({{"Localization/Hints/fi.txt", std::nullopt}}));
  localization().UpdateUI(9);
  EXPECT_EQ(Localization::hints, french);
  EXPECT_EQ(localization().languageText->text, LanguageField(9, 1));
  EXPECT_EQ(store().GetInt("SelectedLanguage"), 9);
}

TEST_F(LanguageSelectionTest, FlagPicturesLiveOnlyWhileTheFlagsPanelIsShown) {
  StartReturningGame();
  // The panel's own board and banner come with its first show and stay.
  game().ShowPanelFlags();
  game().BackFromPanelFlags();
  // Counted after one full show and hide, so that the panel's lasting pictures are part of the
  // base and only flags can change the number.
  const long before = Picture::LiveCount();
  // The second round shows that the flags load again after being released and that the count does
  // not creep up.
  for (int round = 0; round < 2; ++round) {
    game().ShowPanelFlags();
    const std::vector<Image*> slots = FlagSlots();
    for (int k = 1; k <= 36; ++k) {
      ASSERT_TRUE(slots[k - 1]->sprite) << "slot " << k;
      EXPECT_EQ(slots[k - 1]->sprite->picture->Width(), 144);
    }
    // The picture fetched for comparison is a temporary released at the end of the statement, so
    // it does not disturb the live count below.
    EXPECT_EQ(slots[1]->sprite->picture, FlagPicture("us"));
    EXPECT_EQ(slots[35]->sprite->picture, FlagPicture("vn"));
    // The last four slots repeat the first flag by sharing its picture, so 40 slots still need 36
    // pictures.
    for (int k = 37; k <= 40; ++k) EXPECT_EQ(slots[k - 1]->sprite->picture, slots[0]->sprite->picture);
    // 36 flags, one of them ("uk") already shown by the main menu.
    EXPECT_EQ(Picture::LiveCount() - before, 35);

    game().BackFromPanelFlags();
    for (Image* slot : FlagSlots()) EXPECT_FALSE(slot->sprite);
    EXPECT_EQ(Picture::LiveCount(), before);
  }
}

TEST_F(LanguageSelectionTest, AFrameMarksTheSelectedFlagAndFollowsTheChoice) {
  // Stored before the start, so language 19 is in force when the panel first opens and the frame
  // belongs on flag 20.
  store().SetInt("SelectedLanguage", 19);
  StartReturningGame();
  game().ShowPanelFlags();
  scene().Tick(1.0 / 60);
  SceneObject* frame = game().panelFlags->Find("board/selectedFlag");
  ASSERT_NE(frame, nullptr);
  auto expectOn = [&](int flag) {
    EXPECT_TRUE(frame->ActiveInHierarchy()) << "flag " << flag;
    // Local positions can be compared directly because frame and flags are both children of the
    // board.
    const Vector3 at = frame->Transform().localPosition, flagAt = FlagButton(flag).Object().Transform().localPosition;
    EXPECT_EQ(at.x, flagAt.x) << "flag " << flag;
    EXPECT_EQ(at.y, flagAt.y) << "flag " << flag;
  };
  expectOn(20);
  // Drawn over the flags without taking their taps.
  EXPECT_GT(frame->SiblingIndex(), FlagButton(36).Object().SiblingIndex());
  EXPECT_FALSE(frame->GetComponent<Image>()->raycastTarget);
  // Takes in the first and the last flag, where a number off by one would leave the range.
  for (int flag : {30, 1, 36}) {
    FlagButton(flag).Click();
    scene().Tick(1.0 / 60);
    expectOn(flag);
  }
  // A change made elsewhere (a start-over, a first start) shows when the panel opens again.
  game().BackFromPanelFlags();
  localization().UpdateUI(4);
  game().ShowPanelFlags();
  // No tick comes between opening the panel and this check, so the frame must be in place as soon
  // as the panel shows.
  expectOn(5);
}

TEST_F(LanguageSelectionTest, TheBackKeyLeavesTheFlagsPanelForTheMainMenu) {
  StartReturningGame();
  game().ShowPanelFlags();
  scene().Tick(1.0 / 60);
  Input::InjectBack();
  // The injected press takes effect with this update, and the tick after it lets the scene
  // respond. The reset then clears the input state so that the press cannot reach a later test.
  Input::Update();
  scene().Tick(1.0 / 60);
  Input::Reset();
  EXPECT_FALSE(game().panelFlags->ActiveSelf());
  EXPECT_TRUE(game().panelMain->ActiveSelf());
  EXPECT_FALSE(game().panelConfirmQuit->ActiveSelf()) << "one press, one step back";
}

// The names cover a missing number, a number that is no number and a missing prefix. Starting from
// language 6 matters: a name wrongly read as 0 or 1 would visibly change the selection.
TEST_F(LanguageSelectionTest, AButtonWithoutAFlagNumberChangesNothing) {
  StartReturningGame();
  localization().UpdateUI(6);
  for (const char* name : {"button", "buttonX", "flag"}) {
    Button& stray = scene().CreateObject(name).AddComponent<Button>();
    localization().OnClicked(stray);
    EXPECT_EQ(Localization::selectedLanguage, 6) << name;
    EXPECT_EQ(store().GetInt("SelectedLanguage"), 6) << name;
  }
}

}  // namespace
}  // namespace glimmer
