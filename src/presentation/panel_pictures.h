#pragma once

#include <string_view>

namespace glimmer {

class Image;
class SceneObject;

// What the panel loaders share: a packaged picture into an image and out again.
class PanelPictures {
 public:
  // Loads the picture at the path into the image and marks it for redrawing.
  static void Load(Image* image, std::string_view path);
  // Shows the picture at the path in the image, marked for redrawing; a missing picture leaves
  // the image as it was (switch and zoom buttons keep their last face).
  static void Show(Image* image, std::string_view path);
  // Lets go of the loaded picture asset and clears the image's picture.
  static void Release(Image* image, std::string_view path);
  // Asks the engine to drop every asset that nothing refers to any more.
  static void UnloadUnused();
  // The image of the object itself or of its nearest parent that has one; nullptr if none.
  static Image* ImageOfSelfOrParent(const SceneObject& object);
};

}  // namespace glimmer
