// content_check --levels DIR --resources DIR --server DIR [--package NAME]... [--difficulty 1]
//               [--total DIR] :
// checks the generated levels where the build keeps them (see content_tree.h) and prints every
// problem; with --difficulty also each package's difficulty curve (first and last 20 levels);
// with --total what everything under DIR (the build's content folder) weighs, in bytes.
// Exit status 0 when all is fit to ship.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../common/scene_kinds.h"
#include "content_size.h"
#include "content_tree.h"
#include "difficulty_curve.h"

// Reads the options, checks each selected package, measures its curve if asked, and prints the
// total size last. Problems from all packages add up in problemCount, which decides between exit
// status 0 and 1.
int main(int argc, char** argv) {
  glimmer::content::ContentTree tree;
  std::vector<std::string> packages;
  bool difficulty = false;
  std::string total;
  // Options come in pairs of name and value; the bound ensures that argv[i + 1] is a real
  // argument.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--levels") == 0) {
      tree.levels = argv[i + 1];
    } else if (std::strcmp(argv[i], "--resources") == 0) {
      tree.resources = argv[i + 1];
    } else if (std::strcmp(argv[i], "--server") == 0) {
      tree.server = argv[i + 1];
    } else if (std::strcmp(argv[i], "--difficulty") == 0) {
      // Every value except "0" turns the curve on.
      difficulty = std::strcmp(argv[i + 1], "0") != 0;
    } else if (std::strcmp(argv[i], "--total") == 0) {
      total = argv[i + 1];
    } else if (std::strcmp(argv[i], "--package") == 0) {
      packages.push_back(argv[i + 1]);
    }
  }
  // All three folders are required. Status 2 sets a wrong call apart from status 1, which means
  // problems were found.
  if (tree.levels.empty() || tree.resources.empty() || tree.server.empty()) {
    std::fprintf(stderr,
                 "usage: content_check --levels DIR --resources DIR --server DIR "
                 "[--package NAME]... [--difficulty 1] [--total DIR]\n");
    return 2;
  }
  int problemCount = 0;
  for (int package = 0; package < glimmer::content::kPackageCount; ++package) {
    const std::string name(glimmer::content::kPackageNames[static_cast<std::size_t>(package)]);
    // An empty list selects every package.
    if (!packages.empty() && std::find(packages.begin(), packages.end(), name) == packages.end()) {
      continue;
    }
    const auto problems = tree.Check(package);
    for (const std::string& problem : problems) std::printf("%s: %s\n", name.c_str(), problem.c_str());
    problemCount += static_cast<int>(problems.size());
    std::printf("%s: %s\n", name.c_str(), problems.empty() ? "ok" : "FAILED");
    if (!difficulty) continue;
    std::string error;
    // Measure runs only if the pictures opened, so `error` describes whichever of the two steps
    // failed.
    const auto pictures = tree.OpenPictures(package, &error);
    const auto curve = pictures ? glimmer::content::DifficultyCurve::Measure(
                                      tree.DescriptionFile(package), *pictures,
                                      glimmer::content::kLevelsPerPackage, &error)
                                : std::nullopt;
    if (!curve) {
      std::printf("%s: no difficulty curve: %s\n", name.c_str(), error.c_str());
      // A curve that cannot be measured counts as a problem, so the exit status is 1 even if the
      // package was reported ok.
      ++problemCount;
      continue;
    }
    const double first = curve->Mean(1, 20);
    // Twenty levels from 181 end at level 200.
    const double last = curve->Mean(181, 20);
    // The factor is last over first: means of 0.40 and 0.60 print x1.50. A first mean of 0 prints
    // x0.00 instead of dividing by zero. These figures are informative and do not change
    // problemCount.
    std::printf("%s: difficulty levels 1-20 %.2f, 181-200 %.2f (x%.2f), weakest difference at "
                "%.2f of the visibility rules\n",
                name.c_str(), first, last, first > 0 ? last / first : 0.0, curve->weakestMargin);
  }
  if (!total.empty()) {
    // The size is printed only and has no influence on the exit status.
    std::printf("generated content: %s\n", glimmer::content::ContentSize::Of(total).Describe().c_str());
  }
  return problemCount == 0 ? 0 : 1;
}
