#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace glimmer {

class SkeletonAnimation;

// The guide character on the book introduction: idles, points at the book every three seconds,
// and goes back to idling when its pointing ends.
class BookIntro : public Component {
 public:
  SkeletonAnimation* sGraphics = nullptr;
  float wait = 3.0f;

  void HandleEvent(int track, const std::string& eventName);
  void PlayCharacterAnimation(int track, int animType, bool loop);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine DelayedPlay();
  Routine PlayTouch();
};

}  // namespace glimmer
