#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace glimmer {

class Image;
class SceneObject;

// The pictures of a panel that is hidden when the game starts: its images get them when the
// panel is first shown, not while the scene is built, so the first frame waits only for what it
// shows. Once the first frame is drawn they are decoded ahead on the worker pool, so that showing
// a panel later seldom decodes anything itself. Put on a hidden panel as its first component, so
// that its pictures are in place before anything else on it is enabled.
class PicturesOnFirstShow : public Component {
 public:
  PicturesOnFirstShow();
  ~PicturesOnFirstShow() override;

  // The loader of the not yet shown panel that `object` lies in; nullptr when it is shown (or
  // has been shown): its pictures are loaded at once.
  static PicturesOnFirstShow* Of(SceneObject& object);
  // The image gets the packaged picture at `path` on the first show, unless it has a sprite by then.
  void Add(Image& image, std::string path);
  // Starts decoding every waiting panel's pictures on the worker pool.
  static void DecodeAhead();
  // Not shown yet, and one of its images waits for the picture at `path`.
  bool Waits(std::string_view path) const;

 protected:
  void OnCreate() override;

 private:
  struct Entry {
    Image* image;
    std::string path;
  };
  std::vector<Entry> entries_;
  bool shown_ = false;
};

}  // namespace glimmer
