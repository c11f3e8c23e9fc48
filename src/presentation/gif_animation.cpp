/*
 * Derives the frame from the game clock instead of counting updates, so a slow update skips
 * pictures rather than slowing the animation.
 */
#include "presentation/gif_animation.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"

namespace glimmer {

int GifAnimation::FrameAt(double gameSeconds, int framesPerSecond, int frameCount) {
  if (frameCount <= 0) return 0;
  const double frame = std::floor(gameSeconds * framesPerSecond);
  if (!std::isfinite(frame) || frame < 0) return 0;
  // The remainder is taken in double, before the cast, so a huge frame number can't overflow int.
  // At 1.5 s and 15 fps, frame 22 of 8 pictures shows index 6.
  return static_cast<int>(std::fmod(frame, static_cast<double>(frameCount)));
}

void GifAnimation::OnFirstFrame() {
  if (!image) image = Object().GetComponent<Image>();
}

void GifAnimation::OnFrame() {
  if (frames.empty() || !image) return;  // at least one frame is required
  index = FrameAt(Time::time(), framesPerSecond, static_cast<int>(frames.size()));
  if (image->sprite != frames[index]) image->sprite = frames[index];
}

}  // namespace glimmer
