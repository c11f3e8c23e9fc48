/*
 * Turns the program's arguments into a CommandLineOptions and builds the help text that describes
 * them. Parsing is one pass from left to right that stops at the first bad argument, with the
 * reason in `error`. Device and language names are checked against the same tables that the help
 * text lists. Nothing is opened or applied here: the result goes to GameApp, which loads the files
 * and looks the names up again.
 */
#include "app/command_line.h"

#include <charconv>

#include "app/text_checks.h"

#include "platform/device/device_language.h"
#include "platform/device/device_profile.h"

namespace glimmer {

std::string CommandLineUsage() {
  std::string devices;
  for (const DeviceProfile& profile : DeviceProfile::All()) {
    devices += (devices.empty() ? "" : ", ") + profile.name;
  }
  // The device's language names, wrapped under the option.
  std::string languages;
  std::size_t lineLength = 0;
  // Relies on the named languages being numbered from 0 without gaps, with Unknown right after the
  // last of them.
  for (int i = 0; i < static_cast<int>(SystemLanguage::Unknown); ++i) {
    const std::string name(DeviceLanguage::Name(static_cast<SystemLanguage>(i)));
    // The 2 leaves room for the separating space and keeps lines to 77 columns: at length 70 a
    // 6-letter name still fits (78), while a 7-letter one (79) starts a new line.
    if (lineLength + name.size() + 2 > 78) {
      languages += "\n";
      lineLength = 0;
    }
    // Length 0 marks the start of a line, both for the first name and after a wrap; 21 spaces
    // reach the column where the option descriptions begin.
    if (lineLength == 0) {
      languages += "                     ";
      lineLength = 21;
    } else {
      languages += " ";
      lineLength += 1;
    }
    languages += name;
    lineLength += name.size();
  }
  return "usage: glimmerdown [options]\n"
         "  --data-dir DIR     keep the player's data in DIR (default $XDG_DATA_HOME/glimmerdown)\n"
         "  --settings FILE    read the settings (addresses, ids, data directory, device) from a JSON file\n"
         "  --device NAME      the screen to pretend to be: " + devices + "\n"
         "  --lang NAME        device language for a first start: a locale like de_DE or one of\n" +
         languages + "\n"
         "  --headless         run without a window\n"
         "  --frames N         run N frames, then end normally\n"
         "  --screenshot FILE  write the last frame to FILE as a PNG\n"
         "  --script FILE      play the commands of FILE (see README.md, \"Scripts\")\n"
         "  --open URL         open a link of the game (handed to the game already running, if any);\n"
         "                     a link given alone (glimmerdown glimmerdown://book) means the same\n"
         "  --help             show this text\n";
}

// A repeated option replaces its earlier value. `--help` does not end the pass, so a bad argument
// after it still makes the call fail.
std::optional<CommandLineOptions> ParseCommandLine(const std::vector<std::string>& arguments, std::string& error) {
  CommandLineOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= arguments.size()) {
        error = "option " + argument + " needs a value";
        return false;
      }
      // Moves the loop's own index on, so the value is not read as an option next. Whatever
      // follows is taken, even if it starts with "--"; `argument` still refers to the option
      // itself, which the error messages rely on.
      out = arguments[++i];
      return true;
    };
    // A value that names a file or directory: present and not empty.
    auto pathValue = [&](std::optional<std::filesystem::path>& out, const char* what) -> bool {
      std::string text;
      if (!value(text)) return false;
      if (text.empty()) {
        error = "option " + argument + " needs " + what;
        return false;
      }
      if (HasControlCharacter(text)) {
        error = "option " + argument + ": the name contains a control character";
        return false;
      }
      out = text;
      return true;
    };
    std::string text;
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--data-dir") {
      if (!pathValue(options.dataDir, "a directory")) return std::nullopt;
    } else if (argument == "--settings") {
      if (!pathValue(options.settingsFile, "a file")) return std::nullopt;
    } else if (argument == "--screenshot") {
      if (!pathValue(options.screenshot, "a file")) return std::nullopt;
    } else if (argument == "--script") {
      if (!pathValue(options.script, "a file")) return std::nullopt;
    } else if (argument == "--device") {
      if (!value(text)) return std::nullopt;
      if (!DeviceProfile::Find(text)) {
        error = "option --device: unknown device \"" + text + "\"";
        return std::nullopt;
      }
      // Kept as text; GameApp::Configure finds the profile by this name again.
      options.device = text;
    } else if (argument == "--lang") {
      if (!value(text)) return std::nullopt;
      if (!DeviceLanguage::Parse(text)) {
        error = "option --lang: unknown language \"" + text + "\"";
        return std::nullopt;
      }
      options.language = text;
    } else if (argument == "--open") {
      if (!value(text)) return std::nullopt;
      if (text.empty()) {
        error = "option --open needs a link";
        return std::nullopt;
      }
      options.open = text;
    } else if (argument == "--frames") {
      if (!value(text)) return std::nullopt;
      long frames = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
      // from_chars stops at the first character that doesn't fit, so "12x" is caught by the end
      // check; empty or overflowing text sets `ec`. "-5" parses and needs the sign check, while 0
      // is accepted and runs no frame.
      if (ec != std::errc() || end != text.data() + text.size() || frames < 0) {
        error = "option --frames: \"" + text + "\" is not a frame count";
        return std::nullopt;
      }
      options.frames = frames;
    } else if (!options.open && argument.find("://") != std::string::npos && argument.rfind("-", 0) != 0) {
      // A link alone, as the desktop passes it to the program registered for the game's links.
      options.open = argument;
    } else {
      // A bare link also ends up here when a link was already set, since only the first may stand
      // alone.
      error = "unknown option " + argument;
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace glimmer
