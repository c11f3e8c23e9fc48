#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace glimmer {

class Image;
struct Sprite;

// A flip-book: the frame shown follows game time at `framesPerSecond`.
class GifAnimation : public Component {
 public:
  std::vector<std::shared_ptr<Sprite>> frames;
  int framesPerSecond = 15;
  int index = 0;
  Image* image = nullptr;

  // The frame shown at a game time: floor(time x fps) modulo the frame count (0 without frames).
  static int FrameAt(double gameSeconds, int framesPerSecond, int frameCount);

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace glimmer
