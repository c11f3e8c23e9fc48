/*
 * Turns the text of a game script into a list of checked commands, and can then check that the
 * points in it lie on the screen. A file is read whole and cut into lines, each line into words,
 * and a short-lived parser object fills one command from those words. The set of fingers held down
 * is carried from line to line, so lines must be parsed in the order they will play. The first bad
 * line ends the parse. Parsing knows no screen size, so the screen check is a separate call on the
 * finished script.
 */
#include "app/game_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace glimmer {

namespace {

// What a wait-for gives the game by default before the script fails.
constexpr double kDefaultWaitForSeconds = 30;

// The text read, in double quotes, for an error message. Appended: GCC 12 at -O3 takes the insert
// of `"\"" + std::string(text)` for an overlapping copy.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted.append(text).push_back('"');
  return quoted;
}

// Splits at spaces and tabs: "tap 10 20 # start" gives three words, while the "#" in "a#b" stays
// part of its word. The words are views into the caller's text, which must outlive them. A blank
// or comment line gives an empty vector.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // Blanks at the end of a line bring the scan here with no word left; without the break,
    // line[i] would be read past the end.
    if (i >= line.size()) break;
    // A word that starts with "#" starts a comment.
    if (line[i] == '#') break;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

// from_chars takes no leading blank or plus sign and ignores the locale, so "1.5" reads the same
// on every machine. The whole text must be used up: "12px" stops at "p" and is refused.
std::optional<double> Number(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", which would slip through the callers' range checks,
  // since neither is below 0.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Like Number, but for integers: "1.5" stops at the point and is refused, and a value too large
// for long is an error. Negative values pass, so the callers check the range.
std::optional<long> Whole(std::string_view text) {
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Parses one line's words into a command; on a bad line sets `error` (without the line number).
class LineParser {
 public:
  // Keeps references only, so the words, the set and the error string must outlive the parser.
  // GameScript::Parse makes a new parser for each line and hands them all the same set.
  LineParser(const std::vector<std::string_view>& words, std::set<int>& fingersDown, std::string& error)
      : words_(words), fingersDown_(fingersDown), error_(error) {}

  // The words must not be empty, since the first one names the command. On false the command may
  // be half filled and has to be thrown away.
  bool Parse(ScriptCommand& command) {
    const std::string_view name = words_[0];
    if (name == "wait") return Arguments(1) && Wait(words_[1], command);
    if (name == "tap") return Tap(command);
    if (name == "down") {
      command.kind = ScriptCommand::Kind::FingerDown;
      if (!Arguments(3) || !Finger(words_[1], command.finger) || !Point(words_[2], words_[3], command.point)) {
        return false;
      }
      // The second member of insert's result is false when the id was already in the set. The
      // finger is added only after its id and point have passed.
      if (!fingersDown_.insert(command.finger).second) return Fail("finger " + std::string(words_[1]) + " is already down");
      return true;
    }
    if (name == "move") {
      command.kind = ScriptCommand::Kind::FingerMove;
      if (!Arguments(3) || !Finger(words_[1], command.finger) || !Point(words_[2], words_[3], command.point)) {
        return false;
      }
      // A script has no branches, so the order of the lines is the order of play, and the set
      // tells which fingers will be down at this command.
      if (!fingersDown_.contains(command.finger)) return Fail("finger " + std::string(words_[1]) + " is not down");
      return true;
    }
    if (name == "up") {
      command.kind = ScriptCommand::Kind::FingerUp;
      if (!Arguments(1) || !Finger(words_[1], command.finger)) return false;
      // erase gives the number of ids removed, so 0 means the finger was never pressed or is
      // already lifted. After a good "up" the id is free for another "down".
      if (fingersDown_.erase(command.finger) == 0) return Fail("finger " + std::string(words_[1]) + " is not down");
      return true;
    }
    if (name == "key") {
      if (!Arguments(1)) return false;
      if (words_[1] == "back") {
        command.kind = ScriptCommand::Kind::KeyBack;
      } else if (words_[1] == "space") {
        command.kind = ScriptCommand::Kind::KeySpace;
      } else {
        return Fail("unknown key \"" + std::string(words_[1]) + "\" (back or space)");
      }
      return true;
    }
    if (name == "screenshot") {
      command.kind = ScriptCommand::Kind::Screenshot;
      if (!Arguments(1)) return false;
      command.file = std::string(words_[1]);
      return true;
    }
    if (name == "expect-pref") {
      command.kind = ScriptCommand::Kind::ExpectPref;
      if (!Arguments(2)) return false;
      // Both words are copied into strings, because the views last only as long as the script
      // text. The value stays text: whether it is compared as a number depends on what the store
      // holds when the command plays.
      command.key = words_[1];
      command.value = words_[2];
      return true;
    }
    if (name == "expect-active") {
      command.kind = ScriptCommand::Kind::ExpectActive;
      if (!Arguments(2) || !ObjectPath(words_[1], command.path)) return false;
      if (words_[2] == "true") {
        command.expectedActive = true;
      } else if (words_[2] == "false") {
        command.expectedActive = false;
      } else {
        return Fail("expect-active needs true or false, not \"" + std::string(words_[2]) + "\"");
      }
      return true;
    }
    if (name == "wait-for") {
      command.kind = ScriptCommand::Kind::WaitShown;
      // Set before the optional third word is read, so a line without a time limit keeps this one.
      command.seconds = kDefaultWaitForSeconds;
      if (words_.size() != 2 && words_.size() != 3) return Fail("wait-for takes @path and at most a time limit like 10s");
      if (!ObjectPath(words_[1], command.path)) return false;
      if (words_.size() == 3) {
        const std::string_view limit = words_[2];
        // "10s" hands "10" to Number; a bare "s" is too short and gives nullopt.
        const auto seconds = limit.size() >= 2 && limit.back() == 's' ? Number(limit.substr(0, limit.size() - 1))
                                                                       : std::nullopt;
        // A limit of zero is refused here, although "wait 0s" is allowed.
        if (!seconds || *seconds <= 0) {
          return Fail("wait-for needs a time limit like 10s, not \"" + std::string(limit) + "\"");
        }
        command.seconds = *seconds;
      }
      return true;
    }
    if (name == "device") {
      command.kind = ScriptCommand::Kind::Device;
      if (!Arguments(1)) return false;
      // An unknown name is caught before the game starts, and the message lists the known ones.
      // Only the name is kept; the player looks the profile up again when the command runs.
      if (!DeviceProfile::Find(words_[1])) {
        std::string names;
        for (const DeviceProfile& profile : DeviceProfile::All()) names += (names.empty() ? "" : ", ") + profile.name;
        return Fail("unknown device \"" + std::string(words_[1]) + "\" (" + names + ")");
      }
      command.value = words_[1];
      return true;
    }
    if (name == "window") {
      command.kind = ScriptCommand::Kind::Window;
      if (!Arguments(2)) return false;
      const auto width = Whole(words_[1]), height = Whole(words_[2]);
      // The bounds are checked while the values are still long, so the casts to int below cannot
      // cut anything off. Both ends, 1 and kMaxWindowSide, are allowed.
      if (!width || !height || *width < 1 || *height < 1 || *width > GameScript::kMaxWindowSide ||
          *height > GameScript::kMaxWindowSide) {
        return Fail("window needs a width and a height from 1 to " + std::to_string(GameScript::kMaxWindowSide) +
                    ", not \"" + std::string(words_[1]) + " " + std::string(words_[2]) + "\"");
      }
      command.windowWidth = static_cast<int>(*width);
      command.windowHeight = static_cast<int>(*height);
      return true;
    }
    if (name == "quit") {
      command.kind = ScriptCommand::Kind::Quit;
      return Arguments(0);
    }
    return Fail("unknown command \"" + std::string(name) + "\"");
  }

 private:
  // Returns false so that a check can set the reason and give up in one statement.
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // "down 0 10" has two words after the name and gives "down takes 3 arguments, not 2". It has to
  // come first in the && chains, because it also guards the indexes into words_ that follow.
  bool Arguments(std::size_t count) {
    const std::size_t given = words_.size() - 1;
    if (given == count) return true;
    return Fail(std::string(words_[0]) + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") +
                ", not " + std::to_string(given));
  }

  // The last letter picks the unit: "30f" is 30 frames, "1.5s" is 1.5 seconds. "1.5f" is refused
  // by Whole and falls through to the message at the end, as does a number without a unit. Zero is
  // allowed and means no wait.
  bool Wait(std::string_view amount, ScriptCommand& command) {
    if (amount.size() >= 2 && amount.back() == 'f') {
      const auto frames = Whole(amount.substr(0, amount.size() - 1));
      if (frames && *frames >= 0) {
        command.kind = ScriptCommand::Kind::WaitFrames;
        command.frames = *frames;
        return true;
      }
    } else if (amount.size() >= 2 && amount.back() == 's') {
      const auto seconds = Number(amount.substr(0, amount.size() - 1));
      if (seconds && *seconds >= 0) {
        command.kind = ScriptCommand::Kind::WaitSeconds;
        command.seconds = *seconds;
        return true;
      }
    }
    return Fail("wait needs frames like 30f or seconds like 1.5s, not \"" + std::string(amount) + "\"");
  }

  // A leading "@" picks the object form, which has two or four words: "tap @a 0 1" means the lower
  // left corner, and "tap @a 0.5" is refused. Without U V the command keeps its default fraction,
  // the middle of the object.
  bool Tap(ScriptCommand& command) {
    if (words_.size() > 1 && !words_[1].empty() && words_[1].front() == '@') {
      command.kind = ScriptCommand::Kind::TapObject;
      if (words_.size() != 2 && words_.size() != 4) {
        return Fail("tap @path takes no more than a place in the object, U V");
      }
      if (!ObjectPath(words_[1], command.path)) return false;
      if (words_.size() == 4) {
        const auto u = Number(words_[2]), v = Number(words_[3]);
        if (!u || !v || *u < 0 || *u > 1 || *v < 0 || *v > 1) {
          return Fail("tap @path U V needs fractions from 0 to 1, not \"" + std::string(words_[2]) + " " +
                      std::string(words_[3]) + "\"");
        }
        command.fraction = {static_cast<float>(*u), static_cast<float>(*v)};
      }
      return true;
    }
    command.kind = ScriptCommand::Kind::TapPoint;
    return Arguments(2) && Point(words_[1], words_[2], command.point);
  }

  // The range check also protects the player, which uses the id as an index into its finger
  // positions.
  bool Finger(std::string_view text, int& finger) {
    const auto id = Whole(text);
    if (!id || *id < 0 || *id > GameScript::kMaxFinger) {
      return Fail("finger id must be 0 to " + std::to_string(GameScript::kMaxFinger) + ", not \"" +
                  std::string(text) + "\"");
    }
    finger = static_cast<int>(*id);
    return true;
  }

  // Only negative values are refused here, as the upper limit depends on the screen and is left to
  // FitsScreen. Parts of a pixel are accepted.
  bool Point(std::string_view xText, std::string_view yText, Vector2& point) {
    const auto x = Number(xText), y = Number(yText);
    if (!x || !y || *x < 0 || *y < 0) {
      return Fail(Quoted(std::string(xText) + " " + std::string(yText)) + " is not a screen point (X Y in pixels)");
    }
    point = {static_cast<float>(*x), static_cast<float>(*y)};
    return true;
  }

  bool ObjectPath(std::string_view text, std::string& path) {
    if (text.size() < 2 || text.front() != '@') {
      return Fail(Quoted(text) + " is not an object path like @Canvas/panelMain/playButton");
    }
    path = text.substr(1);
    // "@*/NAME": the one object called NAME anywhere in the scene.
    if (path.rfind(GameScript::kAnywherePrefix, 0) == 0) {
      const std::string_view name = std::string_view(path).substr(GameScript::kAnywherePrefix.size());
      if (name.empty() || name.find('/') != std::string_view::npos) {
        return Fail(Quoted(text) + " is not @*/NAME with one object name");
      }
    }
    return true;
  }

  const std::vector<std::string_view>& words_;
  std::set<int>& fingersDown_;
  std::string& error_;
};

}  // namespace

std::optional<GameScript> GameScript::Parse(std::string_view text, std::string& error) {
  GameScript script;
  std::set<int> fingersDown;
  int lineNumber = 0;
  std::size_t start = 0;
  // With "<=" a text that ends in a newline gets one last pass over an empty line: "quit\n" gives
  // "quit" and "". After the last line start is size + 1, which ends the loop. An empty text gives
  // a script without commands, not an error.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // In a file with CRLF line ends the last word would otherwise keep the "\r", and "key back"
    // would be an unknown key.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Counted before blank lines are skipped, so the number matches the one an editor shows.
    ++lineNumber;
    start = end + 1;

    const std::vector<std::string_view> words = Tokens(line);
    if (words.empty()) continue;
    ScriptCommand command;
    command.line = lineNumber;
    std::string reason;
    if (!LineParser(words, fingersDown, reason).Parse(command)) {
      error = "line " + std::to_string(lineNumber) + ": " + reason;
      return std::nullopt;
    }
    script.commands_.push_back(std::move(command));
  }
  return script;
}

// The file system calls take an error code instead of throwing, so a file that cannot be examined
// ends in a message in `error` too.
std::optional<GameScript> GameScript::Load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "script " + file.string() + ": " + (std::filesystem::exists(file, ec) ? "is not a regular file" : "no such file");
    return std::nullopt;
  }
  // Checked before reading, so an oversized file is not loaded into memory first. If the size
  // cannot be had, the read below decides.
  if (const auto size = std::filesystem::file_size(file, ec); !ec && size > kMaxFileBytes) {
    error = "script " + file.string() + ": larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // For an empty file this insertion marks `text` as failed, not `in`, so the file still passes as
  // a script without commands.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    error = "script " + file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::string reason;
  auto script = Parse(text.str(), reason);
  if (!script) {
    // The reason already starts with "line N:", so a space is enough to join them.
    // ScriptPlayer::Fail builds the same form from name_, and errors look alike before and during
    // play.
    error = "script " + file.string() + " " + reason;
    return std::nullopt;
  }
  script->name_ = "script " + file.string();
  return script;
}

bool GameScript::FitsScreen(int width, int height, std::string& error) const {
  return FitsScreen(DeviceProfile{"", width, height, {0, 0, static_cast<float>(width), static_cast<float>(height)}},
                    error);
}

// Walks the commands in playing order and keeps the size the screen will have at each one. Taps on
// objects are not checked, since their place is known only while the game runs.
bool GameScript::FitsScreen(const DeviceProfile& start, std::string& error) const {
  DeviceProfile device = start;
  int width = start.width, height = start.height;
  for (const ScriptCommand& command : commands_) {
    if (command.kind == ScriptCommand::Kind::Device) {
      if (const auto profile = DeviceProfile::Find(command.value)) device = *profile;
      width = device.width;
      height = device.height;
    } else if (command.kind == ScriptCommand::Kind::Window) {
      // The shape is always worked out from the device, not from the window before it, so several
      // "window" commands in a row do not add up.
      height = device.ShapedLike(command.windowWidth, command.windowHeight).height;
      width = device.width;
    }
    const bool hasPoint = command.kind == ScriptCommand::Kind::TapPoint ||
                          command.kind == ScriptCommand::Kind::FingerDown ||
                          command.kind == ScriptCommand::Kind::FingerMove;
    // Pixels run from 0 to width - 1: a point at the width itself is already off the screen.
    if (hasPoint && (command.point.x >= width || command.point.y >= height)) {
      std::ostringstream message;
      message << "line " << command.line << ": " << command.point.x << " " << command.point.y << " lies outside the "
              << width << " x " << height << " screen";
      error = message.str();
      return false;
    }
  }
  return true;
}

}  // namespace glimmer
