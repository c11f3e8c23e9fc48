/*
 * Turns a JSON settings file into an AppSettings, or gives nullopt and a readable reason. Load
 * checks the file's kind and size, reads it whole and passes the text to FromJson, which parses
 * it, refuses repeated keys and hands the document to SettingsReader. That class looks each key up
 * in a table of readers, and the first value refused ends the read. Values are checked in locals
 * before they reach the settings, and a key left out keeps its default. A half-filled AppSettings
 * is never returned, because FromJson fills a local one and drops it on failure.
 */
#include "app/app_settings.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "app/text_checks.h"
#include "platform/camera/gstreamer_camera.h"

namespace glimmer {

namespace {

using nlohmann::json;

// The largest screen side a profile may ask for; beyond it no texture of the screen's size fits.
constexpr int kMaxScreenSide = 8192;

// substr cuts the count to the text's length, so a text shorter than the prefix simply compares
// unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
// The size test has to come first: the unsigned subtraction would wrap for a shorter text and
// substr would then throw.
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A settings file is a few hundred bytes; a larger one is a mistake or an attack on memory.
constexpr std::uintmax_t kMaxSettingsFileBytes = 1 << 20;

// A host name of dot-separated labels of letters, digits and "-", or a bracketed IPv6 address,
// with an optional port; "" when it is one, else the reason.
std::string HostProblem(std::string_view authority) {
  // The authority must not be empty, since front() is read without a test further down;
  // AddressProblem makes sure of that before calling.
  std::string_view host = authority, port;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    // A bracket found at index 1 means "[]", with nothing inside.
    if (close == std::string_view::npos || close == 1) return "has a broken IPv6 host";
    const std::string_view inside = authority.substr(1, close - 1);
    if (inside.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos) return "has a broken IPv6 host";
    host = {};
    // For "[a:b]:80" the bracket closes at 4, the inside is "a:b", `after` is ":80" and the port
    // "80". Only a colon may follow the bracket.
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') return "has a broken IPv6 host";
    if (!after.empty()) port = after.substr(1);
    if (after.size() == 1) return "has an empty port";
  } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    // Splitting at the last colon leaves any earlier one in the host, where the character check
    // below refuses it: "a:b:80" gives the host "a:b".
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    if (port.empty()) return "has an empty port";
  }
  if (!port.empty()) {
    // At most five digits and nothing else, so stoi can neither throw nor overflow: the largest
    // value it meets is 99999.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) return "has a bad port";
    const int number = std::stoi(std::string(port));
    if (number < 1 || number > 65535) return "has a port outside 1 to 65535";
  }
  // A bracketed host was checked above and `host` emptied, so going on would wrongly report that
  // there is no host.
  if (authority.front() == '[') return "";
  if (host.empty()) return "has no host";
  // "@" is not in the set either, so a user name in front of the host is refused.
  if (host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") != std::string_view::npos) {
    return "has a host with characters a host name cannot hold";
  }
  // Refuses ".a", "a." and "a..b". front() and back() need the empty host to have been turned away
  // already.
  if (host.front() == '.' || host.back() == '.' || host.find("..") != std::string_view::npos) {
    return "has a host with an empty name part";
  }
  return "";
}

// An http or https address with a host; "" when it is one, else the reason.
std::string AddressProblem(std::string_view address) {
  if (HasControlCharacter(address)) return "contains a control character";
  std::string_view rest;
  // The scheme is compared exactly, so one in capitals is refused.
  if (StartsWith(address, "https://")) {
    rest = address.substr(8);
  } else if (StartsWith(address, "http://")) {
    rest = address.substr(7);
  } else {
    return "is not an http or https address";
  }
  if (rest.find_first_of(" \t") != std::string_view::npos) return "contains white space";
  // The authority ends at the first "/", "?" or "#", or at the end of the text when there is none:
  // "name:8080/a?b" gives "name:8080". What follows it is checked for white space and control
  // characters only.
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty()) return "has no host";
  return HostProblem(authority);
}

// Keys met so far in each JSON object being read; a key met twice in one object is refused,
// where the parser alone would keep the last one without a word.
class DuplicateKeyFinder {
 public:
  // Called by the parser for each event. Every object has its own set, so "name" may stand both in
  // an object and in one nested inside it. Only the first duplicate is remembered. The return
  // value is always true because false would make the parser drop the value.
  bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) {
      open_.emplace_back();
    } else if (event == json::parse_event_t::object_end) {
      if (!open_.empty()) open_.pop_back();
    } else if (event == json::parse_event_t::key && !open_.empty() && duplicate_.empty()) {
      const std::string key = parsed.get<std::string>();
      if (!open_.back().insert(key).second) duplicate_ = key;
    }
    return true;
  }
  const std::string& Duplicate() const { return duplicate_; }

 private:
  // One set for each object still open, the innermost last.
  std::vector<std::set<std::string>> open_;
  std::string duplicate_;
};

// Checks a parsed document and writes it into the caller's settings. It keeps references to the
// settings and the error text, so both must outlive it. Failures go through Fail, which stores the
// message and returns false, so a reader can end with `return Fail(...)`.
class SettingsReader {
 public:
  SettingsReader(AppSettings& settings, std::filesystem::path baseDirectory, std::string& error)
      : settings_(settings), baseDirectory_(std::move(baseDirectory)), error_(error) {}

  bool Read(const json& document) {
    if (!document.is_object()) return Fail("the settings must be a JSON object");
    // Each entry ties a key to the reader that checks it. A new setting needs an entry here, or
    // Read refuses it as unknown.
    const std::map<std::string, std::function<bool(const json&)>, std::less<>> readers = {
        {"packageServerBaseAddress", [this](const json& v) { return ReadPackageServer(v); }},
        {"deepLinkBaseAddress", [this](const json& v) { return ReadDeepLinkBase(v); }},
        {"moreGamesAddress",
         [this](const json& v) { return ReadAddress("moreGamesAddress", v, settings_.moreGamesAddress); }},
        {"storeWebAddress", [this](const json& v) { return ReadStoreWebAddress(v); }},
        {"adUnitId", [this](const json& v) { return ReadId("adUnitId", v, settings_.adUnitId); }},
        {"leaderboardId", [this](const json& v) { return ReadId("leaderboardId", v, settings_.leaderboardId); }},
        {"achievementIds", [this](const json& v) { return ReadAchievementIds(v); }},
        {"analyticsAddress",
         [this](const json& v) { return ReadOptionalAddress("analyticsAddress", v, settings_.analyticsAddress); }},
        {"messagesAddress",
         [this](const json& v) { return ReadOptionalAddress("messagesAddress", v, settings_.messagesAddress); }},
        {"dataDirectory", [this](const json& v) { return ReadDataDirectory(v); }},
        {"device", [this](const json& v) { return ReadDevice(v); }},
        {"camera", [this](const json& v) { return ReadCamera(v); }},
    };
    // nlohmann's default object is sorted by key, so of several bad settings the first by name is
    // reported, not the first in the file.
    for (const auto& [key, value] : document.items()) {
      const auto reader = readers.find(key);
      if (reader == readers.end()) return Fail("unknown setting \"" + key + "\"");
      if (!reader->second(value)) return false;
    }
    return true;
  }

 private:
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // The parse serves only as a check here; the setting keeps the text itself.
  bool ReadCamera(const json& value) {
    std::string camera;
    if (!ReadString("camera", value, camera)) return false;
    if (!ParseCameraSource(camera)) {
      return Fail("\"camera\": \"" + camera + "\" is not one of \"auto\", \"device\", \"test\" or \"none\"");
    }
    settings_.camera = std::move(camera);
    return true;
  }

  // The type is tested before get, which would throw on any other type. FromJson catches
  // exceptions only around the parse, so a throw from here would reach its caller.
  bool ReadString(std::string_view key, const json& value, std::string& out) {
    if (!value.is_string()) return Fail("\"" + std::string(key) + "\" must be a string");
    out = value.get<std::string>();
    return true;
  }

  // `out` changes only when the address passes. The message is put together from the key, the
  // address and the reason AddressProblem gives.
  bool ReadAddress(std::string_view key, const json& value, std::string& out) {
    std::string address;
    if (!ReadString(key, value, address)) return false;
    if (const std::string problem = AddressProblem(address); !problem.empty()) {
      return Fail("\"" + std::string(key) + "\": \"" + address + "\" " + problem);
    }
    out = std::move(address);
    return true;
  }

  // An address that may be left empty: the service it names is then not used.
  bool ReadOptionalAddress(std::string_view key, const json& value, std::string& out) {
    // Only the empty string takes this way out; null or a number goes on to ReadAddress and is
    // refused there.
    if (value.is_string() && value.get<std::string>().empty()) {
      out.clear();
      return true;
    }
    return ReadAddress(key, value, out);
  }

  bool ReadPackageServer(const json& value) {
    std::string address;
    if (!ReadAddress("packageServerBaseAddress", value, address)) return false;
    // Download addresses are formed by appending "asset_bundles/android/...".
    if (!EndsWith(address, "/")) return Fail("\"packageServerBaseAddress\": \"" + address + "\" must end in \"/\"");
    settings_.packageServerBaseAddress = std::move(address);
    return true;
  }

  bool ReadDeepLinkBase(const json& value) {
    std::string address;
    if (!ReadAddress("deepLinkBaseAddress", value, address)) return false;
    // Links are compared as exact strings with it + "/playgame"; a trailing "/" would never match.
    if (EndsWith(address, "/")) return Fail("\"deepLinkBaseAddress\": \"" + address + "\" must not end in \"/\"");
    settings_.deepLinkBaseAddress = std::move(address);
    return true;
  }

  bool ReadStoreWebAddress(const json& value) {
    std::string address;
    if (!ReadAddress("storeWebAddress", value, address)) return false;
    // The address must stop right after "id=", so one that already names an app is refused.
    if (!EndsWith(address, "/store/apps/details?id=")) {
      return Fail("\"storeWebAddress\": \"" + address + "\" must end in \"/store/apps/details?id=\"");
    }
    settings_.storeWebAddress = std::move(address);
    return true;
  }

  // Takes any string that is not empty. The key is used only in messages, so callers may pass a
  // path such as "device.name".
  bool ReadId(std::string_view key, const json& value, std::string& out) {
    std::string id;
    if (!ReadString(key, value, id)) return false;
    if (id.empty()) return Fail("\"" + std::string(key) + "\" must not be empty");
    out = std::move(id);
    return true;
  }

  bool ReadAchievementIds(const json& value) {
    // Both tests are needed before value[k] is read below: the value must be a list, and of
    // exactly the right length.
    if (!value.is_array() || value.size() != AppSettings::kAchievementCount) {
      return Fail("\"achievementIds\" must be a list of " + std::to_string(AppSettings::kAchievementCount) +
                  " strings");
    }
    // Gathered in a local array, so a bad entry halfway leaves the ids already in the settings
    // whole.
    std::array<std::string, AppSettings::kAchievementCount> ids;
    for (std::size_t k = 0; k < ids.size(); ++k) {
      if (!ReadId("achievementIds[" + std::to_string(k) + "]", value[k], ids[k])) return false;
    }
    settings_.achievementIds = std::move(ids);
    return true;
  }

  bool ReadDataDirectory(const json& value) {
    std::string text;
    if (!ReadString("dataDirectory", value, text)) return false;
    if (text.empty()) return Fail("\"dataDirectory\" must not be empty");
    if (HasControlCharacter(text)) return Fail("\"dataDirectory\" contains a control character");
    std::filesystem::path directory(text);
    // With the base "/opt/game", "data/../saves" becomes "/opt/game/saves". lexically_normal works
    // on the text alone, so the directory need not exist and links are not followed.
    if (directory.is_relative()) directory = baseDirectory_ / directory;
    settings_.dataDirectory = directory.lexically_normal();
    return true;
  }

  // A profile name ("notch"), or a screen of its own: {"width", "height", "safeArea": [x, y, w, h]}
  // with the safe area from the lower-left corner.
  bool ReadDevice(const json& value) {
    if (value.is_string()) {
      const std::string name = value.get<std::string>();
      const auto profile = DeviceProfile::Find(name);
      if (!profile) return Fail("\"device\": unknown device \"" + name + "\"");
      settings_.device = *profile;
      return true;
    }
    if (!value.is_object()) return Fail("\"device\" must be a device name or an object");
    // A given width or height is at least 1, so the zero test after the loop finds a missing one,
    // provided a new DeviceProfile starts with both at zero.
    DeviceProfile profile;
    profile.name = "custom";
    for (const auto& [key, field] : value.items()) {
      if (key == "name") {
        if (!ReadId("device.name", field, profile.name)) return false;
      } else if (key == "width" || key == "height") {
        // Compared as long long before the cast to int, so a huge number is refused and not cut
        // short. 1080.0 is refused too, as it is not stored as an integer.
        if (!field.is_number_integer() || field.get<long long>() < 1 || field.get<long long>() > kMaxScreenSide) {
          return Fail("\"device." + key + "\" must be a whole number of pixels from 1 to " +
                      std::to_string(kMaxScreenSide));
        }
        (key == "width" ? profile.width : profile.height) = static_cast<int>(field.get<long long>());
      } else if (key == "safeArea") {
        // Only the form is checked here. Keys come sorted, so "safeArea" is read before "width",
        // and the test against the screen has to wait until the loop is over.
        if (!field.is_array() || field.size() != 4 ||
            !std::all_of(field.begin(), field.end(), [](const json& n) { return n.is_number(); })) {
          return Fail("\"device.safeArea\" must be [x, y, width, height]");
        }
        profile.safeArea = {field[0].get<float>(), field[1].get<float>(), field[2].get<float>(), field[3].get<float>()};
      } else {
        return Fail("unknown setting \"device." + key + "\"");
      }
    }
    if (profile.width == 0 || profile.height == 0) return Fail("\"device\" needs a width and a height");
    // Without a safe area of its own the whole screen counts as safe.
    if (!value.contains("safeArea")) {
      profile.safeArea = {0, 0, static_cast<float>(profile.width), static_cast<float>(profile.height)};
    }
    // On a 1080 x 2340 screen [0, 60, 1080, 2200] passes, as 60 + 2200 is 2260; [0, 200, 1080,
    // 2200] reaches 2400 and is refused.
    const Rect safe = profile.safeArea;
    if (safe.x < 0 || safe.y < 0 || safe.width < 1 || safe.height < 1 || safe.x + safe.width > profile.width ||
        safe.y + safe.height > profile.height) {
      return Fail("\"device.safeArea\" must lie inside the " + std::to_string(profile.width) + " x " +
                  std::to_string(profile.height) + " screen");
    }
    settings_.device = std::move(profile);
    return true;
  }

  AppSettings& settings_;
  std::filesystem::path baseDirectory_;
  std::string& error_;
};

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says where and why.
std::string WithoutExceptionId(std::string message) {
  if (!message.empty() && message.front() == '[') {
    if (const auto end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
  }
  // Line breaks become spaces, so the reason stays on one line.
  for (char& c : message) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return message;
}

}  // namespace

// The numbers start at 1, so slot 0 holds the id ending in "-1".
std::array<std::string, AppSettings::kAchievementCount> AppSettings::DefaultAchievementIds() {
  std::array<std::string, kAchievementCount> ids;
  for (std::size_t k = 0; k < ids.size(); ++k) ids[k] = "glimmerdown-award-" + std::to_string(k + 1);
  return ids;
}

std::optional<AppSettings> AppSettings::FromJson(std::string_view text, const std::filesystem::path& baseDirectory,
                                                 std::string& error) {
  json document;
  // The parser takes its callback as a std::function, which copies the lambda; through the shared
  // pointer all copies fill the one finder that is asked below.
  auto duplicates = std::make_shared<DuplicateKeyFinder>();
  try {
    document = json::parse(text, [duplicates](int depth, json::parse_event_t event, json& parsed) {
      return (*duplicates)(depth, event, parsed);
    });
  } catch (const json::exception& e) {
    error = WithoutExceptionId(e.what());
    return std::nullopt;
  }
  // Asked only after the parse, so a syntax error anywhere in the text is reported before a
  // repeated key.
  if (!duplicates->Duplicate().empty()) {
    error = "the setting \"" + duplicates->Duplicate() + "\" is given twice";
    return std::nullopt;
  }
  AppSettings settings;
  SettingsReader reader(settings, baseDirectory, error);
  if (!reader.Read(document)) return std::nullopt;
  return settings;
}

std::optional<AppSettings> AppSettings::Load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  // The error_code overloads report failure without throwing. Links are followed, so a link to a
  // regular file is accepted.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "settings file " + file.string() + ": " +
            (std::filesystem::exists(file, ec) ? "is not a regular file" : "no such file");
    return std::nullopt;
  }
  // When the size cannot be told the file is not refused here; the read below decides.
  if (const auto size = std::filesystem::file_size(file, ec); !ec && size > kMaxSettingsFileBytes) {
    error = "settings file " + file.string() + ": larger than " + std::to_string(kMaxSettingsFileBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // An empty file sets the fail bit on `text`, not on `in`, so it passes this test and is refused
  // by the parser.
  if (!in || in.bad()) {
    error = "settings file " + file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::string reason;
  // The file's own folder is the base for a relative data directory, whatever the working
  // directory is. FromJson's reason goes into its own string so that the file name can be put in
  // front of it.
  auto settings = FromJson(text.str(), file.parent_path(), reason);
  if (!settings) error = "settings file " + file.string() + ": " + reason;
  return settings;
}

}  // namespace glimmer
