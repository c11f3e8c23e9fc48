// Settings files: what a partial file leaves at its defaults, and how paths and devices are read.
// Refused files are checked on the real program by bad_settings_and_scripts_exit_2.sh.
#include "app/app_settings.h"

#include <gtest/gtest.h>

namespace glimmer {
namespace {

// The package server address and the device name are expected as literals, so changing those
// compiled-in defaults fails this test. moreGamesAddress and achievementIds are compared with a
// default-constructed AppSettings and follow such a change.
TEST(AppSettingsTest, AFileSetsOnlyWhatItNames) {
  std::string error;
  const auto settings = AppSettings::FromJson(R"({"adUnitId": "unit-7", "deepLinkBaseAddress": "https://a.example"})",
                                              "/etc", error);
  ASSERT_TRUE(settings) << error;
  const AppSettings defaults;
  EXPECT_EQ(settings->adUnitId, "unit-7");
  EXPECT_EQ(settings->deepLinkBaseAddress, "https://a.example");
  EXPECT_EQ(settings->packageServerBaseAddress, "http://127.0.0.1:8765/");
  EXPECT_EQ(settings->moreGamesAddress, defaults.moreGamesAddress);
  EXPECT_EQ(settings->achievementIds, defaults.achievementIds);
  EXPECT_EQ(settings->device.name, "phone");
  // An unnamed data directory stays unset instead of becoming an empty path, so a caller can tell
  // that the file did not choose one.
  EXPECT_FALSE(settings->dataDirectory);
}

TEST(AppSettingsTest, DefaultsKeepTheirOwnRules) {
  // The compiled-in values must pass the checks a file's values get.
  const AppSettings defaults;
  std::string error;
  std::string ids;
  // Builds the inside of a JSON list: the ids A and B become "A", "B", with the comma placed only
  // before the second and later ones.
  for (const std::string& id : defaults.achievementIds) ids += (ids.empty() ? "\"" : ", \"") + id + "\"";
  // The values are pasted in without escaping, so a quote or a backslash in a default would change
  // the JSON itself. dataDirectory is left out because its default is unset.
  const std::string text = "{\"packageServerBaseAddress\": \"" + defaults.packageServerBaseAddress +
                           "\", \"deepLinkBaseAddress\": \"" + defaults.deepLinkBaseAddress +
                           "\", \"moreGamesAddress\": \"" + defaults.moreGamesAddress + "\", \"storeWebAddress\": \"" +
                           defaults.storeWebAddress + "\", \"adUnitId\": \"" + defaults.adUnitId +
                           "\", \"leaderboardId\": \"" + defaults.leaderboardId + "\", \"achievementIds\": [" + ids +
                           "], \"device\": \"" + defaults.device.name + "\"}";
  EXPECT_TRUE(AppSettings::FromJson(text, "/", error)) << error;
}

TEST(AppSettingsTest, ARelativeDataDirectoryLiesBesideTheFile) {
  std::string error;
  // The second argument is the folder of the settings file, not the file. /home/ada/config joined
  // with ../player must also be normalised to /home/ada/player, because path equality compares the
  // spelling.
  const auto relative = AppSettings::FromJson(R"({"dataDirectory": "../player"})", "/home/ada/config", error);
  ASSERT_TRUE(relative) << error;
  EXPECT_EQ(relative->dataDirectory, std::filesystem::path("/home/ada/player"));
  // An absolute path ignores the folder argument.
  const auto absolute = AppSettings::FromJson(R"({"dataDirectory": "/var/glimmer"})", "/home/ada/config", error);
  ASSERT_TRUE(absolute) << error;
  EXPECT_EQ(absolute->dataDirectory, std::filesystem::path("/var/glimmer"));
}

TEST(AppSettingsTest, ADeviceIsAProfileNameOrAScreenOfItsOwn) {
  std::string error;
  const auto named = AppSettings::FromJson(R"({"device": "notch"})", "/", error);
  ASSERT_TRUE(named) << error;
  EXPECT_EQ(named->device.height, 2340);
  // The rectangle is x, y, width, height: 60 + 2200 = 2260, which leaves 80 of the 2340 rows
  // outside the safe area at the other end.
  EXPECT_EQ(named->device.safeArea, (Rect{0, 60, 1080, 2200}));

  const auto whole = AppSettings::FromJson(R"({"device": {"width": 720, "height": 1280}})", "/", error);
  ASSERT_TRUE(whole) << error;
  EXPECT_EQ(whole->device.safeArea, (Rect{0, 0, 720, 1280})) << "without a safe area the whole screen is safe";

  // The safeArea array has the same order as Rect. Here 40 + 1200 = 1240 of 1280 rows, so 40 stay
  // unsafe at each end.
  const auto notched =
      AppSettings::FromJson(R"({"device": {"name": "fold", "width": 720, "height": 1280, "safeArea": [0, 40, 720, 1200]}})",
                            "/", error);
  ASSERT_TRUE(notched) << error;
  EXPECT_EQ(notched->device.name, "fold");
  EXPECT_EQ(notched->device.safeArea, (Rect{0, 40, 720, 1200}));
}

}  // namespace
}  // namespace glimmer
