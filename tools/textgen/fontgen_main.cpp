// Installs the game's fonts and their fallback table into the packaged resources.
//
//   fontgen --manifest <content/localization/fonts.json> --npm-root <node_modules> --out <Fonts>

#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <string>

#include "font_installer.h"
#include "font_manifest.h"

// Reads the command line, loads the manifest, installs its fonts and prints a one-line summary
// with the time taken. Loading and installing report trouble by throwing, and the handler here
// turns that into a message on stderr. The exit code is 0 on success, 1 when the work failed and 2
// when a required option is absent.
int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  // Arguments are taken in pairs of name and value. A last name without a value is skipped, a
  // repeated option keeps its later value, and unknown options are stored but not used.
  for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  if (!options.count("--manifest") || !options.count("--npm-root") || !options.count("--out")) {
    std::fprintf(stderr, "usage: fontgen --manifest <json> --npm-root <dir> --out <dir>\n");
    return 2;
  }
  try {
    const auto start = std::chrono::steady_clock::now();
    const auto manifest =
        glimmer::textgen::FontManifest::Load(options["--manifest"], options["--npm-root"]);
    const auto result = glimmer::textgen::FontInstaller::Install(manifest, options["--out"]);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("fontgen: %zu faces, %zu fields, %d files copied, %.1f MiB of fonts, %lld ms\n",
                manifest.Faces().size(), manifest.Fields().size(), result.copiedFiles,
                static_cast<double>(result.fontBytes) / (1024.0 * 1024.0),
                static_cast<long long>(elapsed.count()));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fontgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
