// content_check --levels DIR [--package NAME]... : checks generated level folders
// DIR/<name>/ and prints every problem. Exit status 0 when all is fit to ship.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../common/scene_kinds.h"
#include "level_checker.h"

int main(int argc, char** argv) {
  std::string levels;
  std::vector<std::string> packages;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--levels") == 0) {
      levels = argv[i + 1];
    } else if (std::strcmp(argv[i], "--package") == 0) {
      packages.push_back(argv[i + 1]);
    }
  }
  if (levels.empty()) {
    std::fprintf(stderr, "usage: content_check --levels DIR [--package NAME]...\n");
    return 2;
  }
  if (packages.empty()) {
    for (std::string_view name : glimmer::content::kPackageNames) packages.emplace_back(name);
  }
  int problemCount = 0;
  for (const std::string& name : packages) {
    const auto problems = glimmer::content::LevelChecker::CheckPackageFolder(
        std::filesystem::path(levels) / name, name, glimmer::content::kLevelsPerPackage);
    for (const std::string& problem : problems) std::printf("%s: %s\n", name.c_str(), problem.c_str());
    problemCount += static_cast<int>(problems.size());
    std::printf("%s: %s\n", name.c_str(), problems.empty() ? "ok" : "FAILED");
  }
  return problemCount == 0 ? 0 : 1;
}
