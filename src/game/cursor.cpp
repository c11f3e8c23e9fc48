/*
 * Enabling starts a five-second wait, after which the object deactivates itself.
 */
#include "game/cursor.h"

#include "platform/core/scene_object.h"

namespace glimmer {

void Cursor::OnEnable() { StartRoutine(HideLater()); }

Routine Cursor::HideLater() {
  co_await WaitSeconds(5.0);
  Object().SetActive(false);
}

}  // namespace glimmer
