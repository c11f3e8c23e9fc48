#pragma once

#include <memory>
#include <string>

#include "platform/graphics/picture.h"

namespace glimmer {

// A live camera capture. Frames arrive on the platform's own threads, already converted to
// RGBA; the main thread takes the newest one into Texture() with Update(), which only copies.
// Width() stays below 100 until the first frame has arrived.
class CameraCapture {
 public:
  virtual ~CameraCapture() = default;

  // Starts capturing. False (and a log line) when the camera cannot be opened: absent, busy or
  // refused. Never waits for a frame.
  virtual bool Play() = 0;
  // Harmless on a capture that never started.
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  // True once the camera has reported a failure since Play(); the reason is in Error().
  virtual bool Failed() const = 0;
  virtual std::string Error() const = 0;

  // Takes the newest frame into Texture() (and applies it). True when a new frame came in.
  virtual bool Update() = 0;
  // The last frame taken, bottom row first as every picture; 16 x 16 until a frame arrives.
  virtual const std::shared_ptr<Picture>& Texture() const = 0;
  int Width() const { return Texture() ? Texture()->Width() : 0; }
  int Height() const { return Texture() ? Texture()->Height() : 0; }

  // Clockwise angle (0, 90, 180, 270) by which the frames must be turned to stand upright.
  virtual int VideoRotationAngle() const = 0;
  // The frames arrive upside down (rows top first) and must be flipped to be seen upright.
  virtual bool VideoVerticallyMirrored() const = 0;
  // Frames taken by Update() since Play() (for measurements).
  virtual long FramesTaken() const = 0;
};

}  // namespace glimmer
