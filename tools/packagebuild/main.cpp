// packagebuild: makes a level package of the game from your own pictures.
//
// packagebuild --name NAME --pairs DIR [--server DIR] [--threads N]
//   NAME   the downloadable package it replaces: qx_bexons, qx_corvils or qx_ambrels
//   DIR    of --pairs: pairs of pictures <stem>_original.jpg and <stem>_changed.jpg (or .png),
//          any size; each pair should differ in five places
//   DIR    of --server: the package server tree to write (default: server)
// Prints for each pair why it was taken or refused; exit status 0 when the package was written.

#include <cstdio>
#include <string>

#include "package_builder.h"

int main(int argc, char** argv) {
  glimmer::content::PackageBuilder::Options options;
  options.server = "server";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--name") options.name = value;
    else if (flag == "--pairs") options.pairs = value;
    else if (flag == "--server") options.server = value;
    else if (flag == "--threads") options.threads = static_cast<unsigned>(std::stoul(value));
    else {
      std::fprintf(stderr, "packagebuild: unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  if (options.name.empty() || options.pairs.empty() || argc % 2 == 0) {
    std::fprintf(stderr, "usage: packagebuild --name NAME --pairs DIR [--server DIR] [--threads N]\n");
    return 2;
  }
  return glimmer::content::PackageBuilder::Build(options, stdout);
}
