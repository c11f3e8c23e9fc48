#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "picture_source.h"

namespace glimmer::content {

// Where the build keeps each generated package, every level picture written once:
//   package 0   RESOURCES/<L>.png, RESOURCES/<1000 + L>.png, RESOURCES/<name>_cordinates.txt
//               (the app's packaged resources)
//   packages 1-3  SERVER/asset_bundles/android/<name>/<name> (the picture bundle, as served)
//               and LEVELS/<name>/<name>_cordinates.txt (bundled into the text bundle)
// Every package also keeps LEVELS/<name>/<name>_scene.txt, the generator's record of what stands
// on what (scene_record.h), which the checker reads and nothing ships.
struct ContentTree {
  std::filesystem::path levels;
  std::filesystem::path resources;
  std::filesystem::path server;

  std::filesystem::path DescriptionFile(int package) const;
  std::filesystem::path SceneRecordFile(int package) const;
  std::filesystem::path PictureBundle(int package) const;
  // nullptr and the reason in `error` when the package's pictures cannot be opened.
  std::unique_ptr<PictureSource> OpenPictures(int package, std::string* error) const;
  // Every problem of one package's generated levels.
  std::vector<std::string> Check(int package, unsigned threads = 0) const;
};

}  // namespace glimmer::content
