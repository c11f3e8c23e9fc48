#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/device_profile.h"

namespace glimmer {

// The configuration values of the build: addresses, service ids, where the player's data lives
// and which device the desktop pretends to be. Every field has a compiled-in default; a settings
// file (JSON) may set any of them, and the command line overrides the data directory and device.
class AppSettings {
 public:
  static constexpr std::size_t kAchievementCount = 10;

  // Ends in "/"; downloads go to it + "asset_bundles/android/<package>/<file>".
  std::string packageServerBaseAddress = "http://127.0.0.1:8765/";
  // Scheme and host of the game's web site; deep links are it + "/playgame" and the like.
  std::string deepLinkBaseAddress = "https://glimmerdown.example";
  std::string moreGamesAddress = "https://glimmerdown.example/games";
  // An app's details page on the store's web site, completed by the app id.
  std::string storeWebAddress = "https://glimmerdown.example/store/apps/details?id=";
  // Where analytics batches are sent (HTTP POST of JSON); empty: they stay in the local queue.
  std::string analyticsAddress;
  // A server-sent event stream of push messages; empty: no messages arrive.
  std::string messagesAddress;
  std::string adUnitId = "glimmerdown-rewarded-video";
  std::string leaderboardId = "glimmerdown-solved-pictures";
  // Achievement k (1 to 10) belongs to award k.
  std::array<std::string, kAchievementCount> achievementIds = DefaultAchievementIds();
  // Unset: the platform's default (see DataDirectory::Resolve).
  std::optional<std::filesystem::path> dataDirectory;
  DeviceProfile device = DeviceProfile::Default();
  // Where the profile camera captures from: "auto" (the machine's cameras, else the test
  // picture), "device" (only the machine's cameras), "test" (the test picture) or "none".
  std::string camera = "auto";

  // The defaults overlaid with a JSON object of settings. Unknown keys, values of the wrong
  // type and values out of range are refused: nullopt with a one-line reason in `error`.
  // A relative data directory is taken from `baseDirectory`.
  static std::optional<AppSettings> FromJson(std::string_view text, const std::filesystem::path& baseDirectory,
                                             std::string& error);
  // FromJson of a file; its errors name the file.
  static std::optional<AppSettings> Load(const std::filesystem::path& file, std::string& error);

 private:
  static std::array<std::string, kAchievementCount> DefaultAchievementIds();
};

}  // namespace glimmer
