/*
 * Resizes the badge and its label only when the number of decoded characters changes, not when the
 * text merely differs.
 */
#include "presentation/count_badge.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/text/utf8.h"
#include "platform/ui/text_label.h"

namespace glimmer {

void CountBadge::OnFrame() {
  if (!count) return;
  const std::size_t characters = Utf8::Decode(count->text).size();
  if (characters == laidOutFor_) return;
  laidOutFor_ = characters;
  Vector2& badge = Object().Transform().sizeDelta;
  // The original widths are taken once, before the first resize, so later layouts don't build on
  // stretched values.
  if (roundWidth_ <= 0) {
    roundWidth_ = badge.x;
    roundLabelWidth_ = count->Object().Transform().sizeDelta.x;
  }
  // With a round width of 40, five characters give 40 + 3 * 8 = 64, and the label gets 48.
  badge.x = roundWidth_ + widthPerCharacter * static_cast<float>(std::max<std::size_t>(characters, 2) - 2);
  Vector2& label = count->Object().Transform().sizeDelta;
  if (characters > 2) label.x = badge.x * countShare;
  else if (roundLabelWidth_ > 0) label.x = roundLabelWidth_;
}

}  // namespace glimmer
