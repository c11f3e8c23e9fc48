// bundler: completes one downloadable package in the package server tree,
//   SERVER/asset_bundles/android/<name>/<name>         level pictures and thumbnails (read)
//   SERVER/asset_bundles/android/<name>/<name>_txt     level description and level texts
//   SERVER/asset_bundles/android/<name>/AssetBundles   the bundle manifest
// The level generator writes the picture bundle itself, so each level picture exists once.
//
// bundler --package NAME --levels DIR --hints DIR --server DIR [--depfile FILE]
//   DIR of --levels holds <name>/<name>_cordinates.txt;
//   DIR of --hints holds <name>/<country code>.txt, one per language; a missing one is an error.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "../common/country_codes.h"
#include "../common/replace_file.h"
#include "../common/scene_kinds.h"
#include "bundle_writer.h"
#include "server_package.h"
#include "platform/assets/bundle_manifest.h"

namespace fs = std::filesystem;
using glimmer::BundleManifest;
using glimmer::content::BundleWriter;
using glimmer::content::kCountryCodes;
using glimmer::content::ReplaceFile;
using glimmer::content::ServerPackage;

namespace {

bool ReadFile(const fs::path& path, std::string* bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

std::string DepfilePath(const fs::path& path) {
  std::string escaped;
  for (char c : path.string()) {
    if (c == ' ') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "bundler: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string package;
  fs::path levels, hints, server, depfile;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--package") package = argv[i + 1];
    else if (flag == "--levels") levels = argv[i + 1];
    else if (flag == "--hints") hints = argv[i + 1];
    else if (flag == "--server") server = argv[i + 1];
    else if (flag == "--depfile") depfile = argv[i + 1];
    else return Fail("unknown option " + flag);
  }
  if (package.empty() || levels.empty() || hints.empty() || server.empty()) {
    std::fprintf(stderr,
                 "usage: bundler --package NAME --levels DIR --hints DIR --server DIR "
                 "[--depfile FILE]\n");
    return 2;
  }
  const fs::path levelFolder = levels / package;
  const fs::path out = server / "asset_bundles" / "android" / package;
  std::error_code code;
  fs::create_directories(out, code);
  if (code) return Fail("cannot create " + out.string() + ": " + code.message());
  std::vector<fs::path> inputs;

  BundleWriter texts;
  const fs::path description = levelFolder / (package + "_cordinates.txt");
  std::string bytes;
  if (!ReadFile(description, &bytes)) return Fail("missing level description " + description.string());
  texts.AddText(package + "_cordinates", bytes);
  inputs.push_back(description);
  for (std::string_view code : kCountryCodes) {
    const fs::path hintFile = hints / package / (std::string(code) + ".txt");
    inputs.push_back(hintFile);
    if (!ReadFile(hintFile, &bytes)) {
      return Fail("missing level texts " + hintFile.string() +
                  " (the localized_texts step must run first)");
    }
    texts.AddText(std::string(code), bytes);
  }

  const fs::path textBundle = out / (package + "_txt");
  const fs::path pictureBundle = out / package;
  inputs.push_back(pictureBundle);
  std::string error;
  if (!texts.Write(textBundle, &error)) return Fail(error);

  // What the server hands out must open in the game and hold every level.
  if (!ServerPackage::Complete(out, package, &error)) {
    return Fail(error + " (the levels step writes the picture bundle and must run first)");
  }
  const fs::path manifestFile = out / "AssetBundles";
  std::string manifestText;
  if (!ReadFile(manifestFile, &manifestText)) return Fail("cannot read " + manifestFile.string());
  const auto manifest = BundleManifest::Parse(manifestText, &error);
  if (!manifest) return Fail(error);

  if (!depfile.empty()) {
    std::string deps = DepfilePath(manifestFile) + ":";
    for (const fs::path& input : inputs) deps += " \\\n  " + DepfilePath(input);
    deps += "\n";
    if (!ReplaceFile(depfile, deps)) return Fail("cannot write " + depfile.string());
  }
  for (const auto& entry : manifest->Entries()) {
    std::printf("bundler: %s/%s %llu bytes\n", package.c_str(), entry.fileName.c_str(),
                static_cast<unsigned long long>(entry.size));
  }
  return 0;
}
