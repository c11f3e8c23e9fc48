#pragma once

#include <cstddef>

#include "platform/core/component.h"

namespace glimmer {

class TextLabel;

// A round badge that stretches into a pill as its count grows longer, so every digit of the
// count stays on the badge (the hints badge shows the coin balance, up to nine digits).
class CountBadge : public Component {
 public:
  TextLabel* count = nullptr;
  // Badge units added for each character beyond the first two.
  float widthPerCharacter = 8;
  // The share of the badge's width the count may take: the round ends of the stretched badge
  // curve in, and the digits must keep off its rim.
  float countShare = 0.75f;

 protected:
  void OnFrame() override;

 private:
  std::size_t laidOutFor_ = 0;
  float roundWidth_ = 0;
  float roundLabelWidth_ = 0;
};

}  // namespace glimmer
