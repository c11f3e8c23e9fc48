#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "game_fixture.h"
#include "platform/anim/particle_system.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "presentation/panel_messages.h"

namespace glimmer {
namespace {

class MessagesTest : public GameFixture {
 protected:
  TextLabel& Label(const char* path) { return *scene().Find(path)->GetComponent<TextLabel>(); }
};

TEST_F(MessagesTest, TheWelcomeMessageTypesItselfOutWhileTheGameStandsStill) {
  StartGame();
  ASSERT_TRUE(game().welcomeScreen->ActiveSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // The line of language 0 without its first three characters and its ";", trimmed.
  EXPECT_EQ(PanelMessages::message, "Hello player 0");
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

TEST_F(MessagesTest, ARightToLeftLanguageShowsTheWholeMessageAtOnce) {
  DeviceLanguage::Override(SystemLanguage::Hebrew);
  PanelMessages::TypeWriterEnabled = true;
  StartGame();
  EXPECT_EQ(Localization::selectedLanguage, 15);
  EXPECT_EQ(Label("Canvas/welcomeScreen/box/welcomeText").text, "Hello player 15");
  EXPECT_EQ(Label("Canvas/welcomeScreen/box/welcomeText1").text, "");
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
  for (int i = 0; i < 100; ++i) scene().Tick(1.0 / 60);
  EXPECT_TRUE(fireworks->ActiveSelf());
  for (int i = 0; i < 30; ++i) scene().Tick(1.0 / 60);
  EXPECT_FALSE(fireworks->ActiveSelf());
}

}  // namespace
}  // namespace glimmer
