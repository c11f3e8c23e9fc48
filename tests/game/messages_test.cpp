/*
 * Drives the started game through its fixture and reads the scene after counted frames, to pin how
 * the welcome message and the completion panel unfold over time. The welcome tests compare label
 * text before and after single ticks, for a message typed step by step and for right-to-left text
 * shown at once. Both depend on the static typewriter flag and on stored preferences, so a test
 * that starts the game twice must restore them in between. The last test brackets the length of an
 * effect between two tick counts.
 */
#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "game_fixture.h"
#include "platform/anim/particle_system.h"
#include "platform/core/time.h"
#include "platform/store/preference_store.h"
#include "platform/text/right_to_left_shaper.h"
#include "platform/text/utf8.h"

#include <fstream>
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "presentation/panel_messages.h"

namespace glimmer {
namespace {

class MessagesTest : public GameFixture {
 protected:
  // The path must lead to an object that carries a TextLabel, because both lookups are
  // dereferenced unchecked.
  TextLabel& Label(const char* path) { return *scene().Find(path)->GetComponent<TextLabel>(); }
};

TEST_F(MessagesTest, TheWelcomeMessageTypesItselfOutWhileTheGameStandsStill) {
  StartGame();
  ASSERT_TRUE(game().welcomeScreen->ActiveSelf());
  // Game time is stopped here, so the typing checked below has to advance by frames and not by
  // scaled time.
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // The line of language 0 without its first three characters and its ";", trimmed.
  EXPECT_EQ(PanelMessages::message, "Hello player 0");
  // The reference stays bound to the live label, so each later check sees the text as the last
  // tick or the closing left it.
  TextLabel& typed = Label("Canvas/welcomeScreen/box/welcomeText1");
  EXPECT_LT(typed.text.size(), PanelMessages::message.size()) << "typed one character a frame";
  scene().Tick(1.0 / 60);
  scene().Tick(1.0 / 60);
  EXPECT_EQ(typed.text, "Hel");
  // Closing during typing shows the whole message and lets the game run again.
  game().welcomeScreen->SetActive(false);
  EXPECT_EQ(typed.text, "Hello player 0");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(PanelMessages::TypeWriterEnabled) << "only the first welcome of a run is typed";
}

// Right-to-left messages: the label holds display order (the shaper's output), and the whole
// message shows at once instead of being typed (half-typed words would show half-joined).
TEST_F(MessagesTest, ARightToLeftMessageIsShapedAndShownWholeAtOnce) {
  const std::u32string hebrew = U"\u05E9\u05DC\u05D5\u05DD \u05DC\u05DA";      // two Hebrew words
  const std::u32string arabic = U"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643";  // two Arabic words
  struct Case {
    SystemLanguage device;
    int language;
    std::u32string text;
  };
  // Each case pairs a device language with the language index the game must select for it.
  for (const Case& c : {Case{SystemLanguage::Hebrew, 15, hebrew}, Case{SystemLanguage::Arabic, 29, arabic}}) {
    SCOPED_TRACE(c.language);
    std::string welcome;
    // A line's position is its language index, so the right-to-left text lands at 15 or 29 and a
    // wrong index would show Hello.
    for (int language = 0; language < 36; ++language) {
      welcome += "xx:" + (language == c.language ? Utf8::Encode(c.text) : std::string("Hello")) + "\r";
    }
    // The temporary stream closes at the end of this statement, so the file is complete before
    // StartGame; binary mode keeps each "\r" as written.
    std::ofstream(dataDir() / "resources/Localization/Language/welcome.txt", std::ios::binary) << welcome;
    DeviceLanguage::Override(c.device);
    StartGame();
    ASSERT_EQ(Localization::selectedLanguage, c.language);
    TextLabel& label = Label("Canvas/welcomeScreen/box/welcomeText");
    EXPECT_TRUE(label.rightToLeftVisual);
    scene().Tick(1.0 / 60);
    EXPECT_EQ(label.text, RightToLeftShaper::Shape(Utf8::Encode(c.text))) << "the first frame shows it whole";
    EXPECT_EQ(Label("Canvas/welcomeScreen/box/welcomeText1").text, "");
    game().welcomeScreen->SetActive(false);
    EXPECT_EQ(label.text, RightToLeftShaper::Shape(Utf8::Encode(c.text))) << "closing shows it whole";
    EXPECT_EQ(Label("Canvas/welcomeScreen/box/welcomeText1").text, "");
    // The flag is static and outlives a game start, and the stored preferences do too; both are
    // put back so that the second language meets the same first start as the first.
    PanelMessages::TypeWriterEnabled = true;
    PreferenceStore::Instance().DeleteAll();
  }
}

TEST_F(MessagesTest, TheCompletionPapyrusFiresFireworksForTwoSeconds) {
  StartGame();
  game().welcomeScreen->SetActive(false);
  game().NextLevel();
  game().panelHint->SetActive(true);
  SceneObject* fireworks = scene().Find("Canvas/panelGame/panelHint/fireworks");
  ASSERT_NE(fireworks, nullptr);
  EXPECT_TRUE(fireworks->ActiveSelf());
  EXPECT_FALSE(scene().Find("Canvas/panelGame/panelHint/papyrus/textHint1")->ActiveSelf()) << "no per-level texts";
  // 100 ticks make about 1.67 s and the 30 further ones about 2.17 s, so the two-second end must
  // fall between the two checks.
  for (int i = 0; i < 100; ++i) scene().Tick(1.0 / 60);
  EXPECT_TRUE(fireworks->ActiveSelf());
  for (int i = 0; i < 30; ++i) scene().Tick(1.0 / 60);
  EXPECT_FALSE(fireworks->ActiveSelf());
}

}  // namespace
}  // namespace glimmer
