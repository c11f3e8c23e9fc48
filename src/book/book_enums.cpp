/*
 * Finds a transition's clip by spelling its name, lower state first: OpenBack to OpenFront gives
 * "OpenFrontToOpenBack", which is then parsed.
 */
#include "book/book_enums.h"

#include <string>

namespace glimmer {

std::optional<AnimationClipName> TransitionClip(StateEnum from, StateEnum to) {
  if (from == to) return std::nullopt;
  const StateEnum low = static_cast<int>(from) < static_cast<int>(to) ? from : to;
  const StateEnum high = low == from ? to : from;
  std::string name(ToString(low));
  name += "To";
  name += ToString(high);
  return ParseAnimationClipName(name);
}

}  // namespace glimmer
