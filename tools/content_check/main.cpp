// content_check --levels DIR --resources DIR --server DIR [--package NAME]... : checks the
// generated levels where the build keeps them (see content_tree.h) and prints every problem.
// Exit status 0 when all is fit to ship.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../common/scene_kinds.h"
#include "content_tree.h"

int main(int argc, char** argv) {
  glimmer::content::ContentTree tree;
  std::vector<std::string> packages;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--levels") == 0) {
      tree.levels = argv[i + 1];
    } else if (std::strcmp(argv[i], "--resources") == 0) {
      tree.resources = argv[i + 1];
    } else if (std::strcmp(argv[i], "--server") == 0) {
      tree.server = argv[i + 1];
    } else if (std::strcmp(argv[i], "--package") == 0) {
      packages.push_back(argv[i + 1]);
    }
  }
  if (tree.levels.empty() || tree.resources.empty() || tree.server.empty()) {
    std::fprintf(stderr,
                 "usage: content_check --levels DIR --resources DIR --server DIR "
                 "[--package NAME]...\n");
    return 2;
  }
  int problemCount = 0;
  for (int package = 0; package < glimmer::content::kPackageCount; ++package) {
    const std::string name(glimmer::content::kPackageNames[static_cast<std::size_t>(package)]);
    if (!packages.empty() && std::find(packages.begin(), packages.end(), name) == packages.end()) {
      continue;
    }
    const auto problems = tree.Check(package);
    for (const std::string& problem : problems) std::printf("%s: %s\n", name.c_str(), problem.c_str());
    problemCount += static_cast<int>(problems.size());
    std::printf("%s: %s\n", name.c_str(), problems.empty() ? "ok" : "FAILED");
  }
  return problemCount == 0 ? 0 : 1;
}
