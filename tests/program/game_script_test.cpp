// Reading scripts: every command's fields, comments and line ends. The refusals of bad lines are
// checked on the real program by bad_settings_and_scripts_exit_2.sh.
#include "app/game_script.h"

#include <gtest/gtest.h>

namespace glimmer {
namespace {

using Kind = ScriptCommand::Kind;

TEST(GameScriptTest, ReadsEveryCommandWithItsLine) {
  // The text mixes what the reader must cope with: CRLF line ends, a leading tab, a comment after
  // a command and a last line without a line end. A carriage return left on a line would show up
  // in the fields that end it, such as the screenshot file or the expected value.
  const std::string text =
      "# a demo\r\n"
      "\r\n"
      "wait 30f\r\n"
      "wait 1.5s   # trailing comment\r\n"
      "tap 540 1200.5\r\n"
      "tap @Canvas/panelMain/playButton\r\n"
      "tap @difference/differencePicture 0.25 1\r\n"
      "\tdown 3 10 20\r\n"
      "move 3 15 25\r\n"
      "up 3\r\n"
      "key back\r\n"
      "screenshot /tmp/menu.png\r\n"
      "expect-pref qx_dravens0 31\r\n"
      "expect-active @Canvas/panelGame false\r\n"
      "quit";
  std::string error;
  const auto script = GameScript::Parse(text, error);
  ASSERT_TRUE(script) << error;
  const auto& c = script->Commands();
  // Fifteen lines give thirteen commands, since the comment and the blank line produce none.
  ASSERT_EQ(c.size(), 13u);

  EXPECT_EQ(c[0].kind, Kind::WaitFrames);
  EXPECT_EQ(c[0].frames, 30);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].kind, Kind::WaitSeconds);
  EXPECT_DOUBLE_EQ(c[1].seconds, 1.5);
  EXPECT_EQ(c[2].kind, Kind::TapPoint);
  EXPECT_FLOAT_EQ(c[2].point.x, 540);
  EXPECT_FLOAT_EQ(c[2].point.y, 1200.5f);
  EXPECT_EQ(c[3].kind, Kind::TapObject);
  // The @ only marks an object path and is not stored.
  EXPECT_EQ(c[3].path, "Canvas/panelMain/playButton");
  // A tap without fractions aims at the middle of the object.
  EXPECT_FLOAT_EQ(c[3].fraction.x, 0.5f);
  EXPECT_FLOAT_EQ(c[3].fraction.y, 0.5f);
  EXPECT_FLOAT_EQ(c[4].fraction.x, 0.25f);
  EXPECT_FLOAT_EQ(c[4].fraction.y, 1.0f);
  EXPECT_EQ(c[5].kind, Kind::FingerDown);
  EXPECT_EQ(c[5].finger, 3);
  EXPECT_EQ(c[6].kind, Kind::FingerMove);
  EXPECT_FLOAT_EQ(c[6].point.y, 25);
  EXPECT_EQ(c[7].kind, Kind::FingerUp);
  EXPECT_EQ(c[8].kind, Kind::KeyBack);
  EXPECT_EQ(c[9].kind, Kind::Screenshot);
  EXPECT_EQ(c[9].file, "/tmp/menu.png");
  EXPECT_EQ(c[10].kind, Kind::ExpectPref);
  EXPECT_EQ(c[10].key, "qx_dravens0");
  // The expected value is kept as text, because only the store can tell whether the key holds a
  // number or a string.
  EXPECT_EQ(c[10].value, "31");
  EXPECT_EQ(c[11].kind, Kind::ExpectActive);
  EXPECT_FALSE(c[11].expectedActive);
  EXPECT_EQ(c[12].kind, Kind::Quit);
  EXPECT_EQ(c[12].line, 15);
}

TEST(GameScriptTest, AnEmptyScriptHasNoCommands) {
  std::string error;
  // Nothing to do is a valid script: the result is set and its list is empty, unlike a refused
  // script, which gives no result.
  const auto script = GameScript::Parse("\n# nothing\n   \n", error);
  ASSERT_TRUE(script) << error;
  EXPECT_TRUE(script->Commands().empty());
}

TEST(GameScriptTest, AFingerMayGoDownAgainAfterItCameUp) {
  std::string error;
  EXPECT_TRUE(GameScript::Parse("down 0 1 1\nup 0\ndown 0 2 2\nup 0\n", error)) << error;
  // Parsing tracks which fingers are down, so a second release is refused before anything is
  // played.
  EXPECT_FALSE(GameScript::Parse("down 0 1 1\nup 0\nup 0\n", error));
  EXPECT_EQ(error, "line 3: finger 0 is not down");
}

TEST(GameScriptTest, AnAnywherePathNamesOneObject) {
  std::string error;
  const auto script = GameScript::Parse("tap @*/okButton 0.2 0.5\nexpect-active @*/panelGame true\n", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->Commands()[0].path, "*/okButton");
  EXPECT_EQ(script->Commands()[1].path, "*/panelGame");
  // Refused are a missing name, a name with a parent in front of it, and a missing name in a
  // command other than tap.
  for (const char* bad : {"tap @*/\n", "tap @*/box/okButton\n", "expect-active @*/ true\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(GameScript::Parse(bad, error));
    EXPECT_NE(error.find("is not @*/NAME with one object name"), std::string::npos) << error;
  }
}

TEST(GameScriptTest, PointsAreCheckedAgainstTheScreen) {
  std::string error;
  // Pixels run from 0 to width - 1: the last pixel is on the screen, one further is not.
  const auto corner = GameScript::Parse("tap 1079 2339\n", error);
  ASSERT_TRUE(corner) << error;
  EXPECT_TRUE(corner->FitsScreen(1080, 2340, error)) << "the far corner is still on the screen";
  // The same script can fit one screen and not another: row 2339 lies past 1919, the last row of a
  // screen 1920 high.
  EXPECT_FALSE(corner->FitsScreen(1080, 1920, error));
  EXPECT_EQ(error, "line 1: 1079 2339 lies outside the 1080 x 1920 screen");
  for (const char* outside : {"tap 1080 100\n", "tap 100 2340\n"}) {
    // Parsing knows no screen size, so these points are read without complaint and only FitsScreen
    // refuses them.
    const auto edge = GameScript::Parse(outside, error);
    ASSERT_TRUE(edge) << error;
    EXPECT_FALSE(edge->FitsScreen(1080, 2340, error)) << outside;
  }

  const auto moved = GameScript::Parse("down 1 10 10\nmove 1 1081 10\n", error);
  ASSERT_TRUE(moved) << error;
  EXPECT_FALSE(moved->FitsScreen(1080, 2340, error));
  EXPECT_EQ(error, "line 2: 1081 10 lies outside the 1080 x 2340 screen");
}

// "device" and "window" change the screen the points after them must lie on.
TEST(GameScriptTest, PointsAfterADeviceOrWindowChangeAreCheckedAgainstTheNewScreen) {
  std::string error;
  // A window changes the shape of the screen and keeps the width of the device. On the tablet, 500
  // x 1000 turns a width of 1536 into a height of 1536 * 1000 / 500 = 3072, and on the notch
  // device 600 x 900 gives 1080 * 900 / 600 = 1620. The taps at 1535 3071 and 1079 1619 are the
  // far corners of those screens.
  const auto script = GameScript::Parse("tap 1079 1919\ndevice tablet\ntap 1535 2047\nwindow 500 1000\n"
                                        "tap 1535 3071\ndevice notch\nwindow 600 900\ntap 1079 1619\n",
                                        error);
  ASSERT_TRUE(script) << error;
  const auto& c = script->Commands();
  EXPECT_EQ(c[1].kind, Kind::Device);
  EXPECT_EQ(c[1].value, "tablet");
  EXPECT_EQ(c[3].kind, Kind::Window);
  EXPECT_EQ(c[3].windowWidth, 500);
  EXPECT_EQ(c[3].windowHeight, 1000);
  EXPECT_TRUE(script->FitsScreen(*DeviceProfile::Find("phone"), error)) << error;
  // The starting screen comes from the caller, and column 1079 is past 719, the last one here.
  // Checking stops at this first misfit.
  EXPECT_FALSE(script->FitsScreen(720, 1280, error)) << "the first point is checked on the first screen";
  EXPECT_EQ(error, "line 1: 1079 1919 lies outside the 720 x 1280 screen");

  // The window makes the screen 1620 rows high, so the last row is 1619 and 1620 is the first one
  // outside. The unchanged notch screen, 2340 high, would have accepted it.
  const auto shorter = GameScript::Parse("device notch\nwindow 600 900\ntap 10 1620\n", error);
  ASSERT_TRUE(shorter) << error;
  EXPECT_FALSE(shorter->FitsScreen(*DeviceProfile::Find("phone"), error));
  EXPECT_EQ(error, "line 3: 10 1620 lies outside the 1080 x 1620 screen");
}

}  // namespace
}  // namespace glimmer
