// The pictures decoded ahead for the start are ones the game ships: a renamed or removed picture
// left in the list would be a decode for nothing on every start.
#include "scene/start_pictures.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/assets/packaged_resources.h"

namespace glimmer {
namespace {

TEST(StartPicturesTest, EveryPathIsAShippedPictureListedOnce) {
  const PackagedResources resources;
  std::set<std::string> seen;
  for (const std::string& path : StartPicturePaths()) {
    EXPECT_TRUE(std::filesystem::is_regular_file(resources.PictureFile(path))) << path;
    EXPECT_TRUE(seen.insert(path).second) << path << " is listed twice";
  }
}

}  // namespace
}  // namespace glimmer
