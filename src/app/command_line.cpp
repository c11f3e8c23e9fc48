#include "app/command_line.h"

#include <charconv>

#include "platform/device/device_language.h"

namespace glimmer {

std::string CommandLineUsage() {
  return "usage: glimmerdown [options]\n"
         "  --data-dir DIR   keep the player's data in DIR (default $XDG_DATA_HOME/glimmerdown)\n"
         "  --lang NAME      device language for a first start (a name like German or a locale like de_DE)\n"
         "  --headless       run without a window\n"
         "  --frames N       run N frames, then end normally\n"
         "  --help           show this text\n";
}

std::optional<CommandLineOptions> ParseCommandLine(const std::vector<std::string>& arguments, std::string& error) {
  CommandLineOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= arguments.size()) {
        error = "option " + argument + " needs a value";
        return false;
      }
      out = arguments[++i];
      return true;
    };
    std::string text;
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--data-dir") {
      if (!value(text)) return std::nullopt;
      if (text.empty()) {
        error = "option --data-dir needs a directory";
        return std::nullopt;
      }
      options.dataDir = text;
    } else if (argument == "--lang") {
      if (!value(text)) return std::nullopt;
      if (!DeviceLanguage::Parse(text)) {
        error = "option --lang: unknown language \"" + text + "\"";
        return std::nullopt;
      }
      options.language = text;
    } else if (argument == "--frames") {
      if (!value(text)) return std::nullopt;
      long frames = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
      if (ec != std::errc() || end != text.data() + text.size() || frames < 0) {
        error = "option --frames: \"" + text + "\" is not a frame count";
        return std::nullopt;
      }
      options.frames = frames;
    } else {
      error = "unknown option " + argument;
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace glimmer
