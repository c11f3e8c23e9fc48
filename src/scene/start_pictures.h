#pragma once

#include <string>
#include <vector>

namespace glimmer {

// The packaged pictures that building the scene and drawing its first frame decode, in the order
// they are first needed. Decoding them ahead on the worker pool while the program opens its
// store, services and screen lets the build take them ready instead of decoding one after the
// other on the main thread. A path missing here is decoded where it is used, as before.
const std::vector<std::string>& StartPicturePaths();

// Starts decoding StartPicturePaths() ahead (see PackagedResources::DecodeAhead).
void DecodeStartPicturesAhead();

}  // namespace glimmer
