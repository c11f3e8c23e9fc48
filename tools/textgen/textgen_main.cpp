// Writes the game's localized text resources from the authored sources in content/localization.
//
//   textgen --source <content/localization> --resources <resource folder> --content <content folder>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <string>

#include "localized_resource_writer.h"
#include "text_catalog.h"

namespace {

// Takes the arguments in pairs, name then value, starting after the program name. A last name
// without a value is dropped, and a repeated name keeps its last value. Unknown names are stored
// but never looked at.
std::map<std::string, std::string> ParseOptions(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  return options;
}

}  // namespace

// Exits with 0 on success, 1 when loading or writing throws and 2 when an option is missing.
int main(int argc, char** argv) {
  auto options = ParseOptions(argc, argv);
  if (!options.count("--source") || !options.count("--resources") || !options.count("--content")) {
    std::fprintf(stderr,
                 "usage: textgen --source <dir> --resources <resource dir> --content <dir>\n");
    return 2;
  }
  try {
    const auto start = std::chrono::steady_clock::now();
    // The whole catalog is loaded before the first write, so a faulty source file leaves the
    // existing resources untouched.
    const auto catalog = glimmer::textgen::TextCatalog::Load(options["--source"]);
    // The writer keeps a reference to the catalog, which must therefore outlive it.
    const glimmer::textgen::LocalizedResourceWriter writer(catalog);
    const int changed = writer.Write(options["--resources"], options["--content"]);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("textgen: %zu languages, %d files changed, %lld ms\n",
                catalog.Languages().size(), changed, static_cast<long long>(elapsed.count()));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "textgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
