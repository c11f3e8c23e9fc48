#pragma once

#include <functional>
#include <memory>

#include "platform/core/math_types.h"

namespace glimmer {

class Button;
class CameraManager;
class Picture;
class SceneObject;
class SoundManager;

// The television on the book's profile page: the preview, noise and glass over the photo's
// place on the left page (`leftPagePoint` maps fractions of the page to `parent`'s units) and the snapshot flash over the whole
// `panel`. The screen shows while `tvOnOffButton` does (the book open on page 1); the
// button's place must be set before.
CameraManager& BuildProfileCamera(SceneObject& parent, SceneObject& panel,
                                  const std::function<Vector2(Vector2)>& leftPagePoint,
                                  std::shared_ptr<Picture> profileTexture, SoundManager& sounds,
                                  Button& tvOnOffButton);

}  // namespace glimmer
