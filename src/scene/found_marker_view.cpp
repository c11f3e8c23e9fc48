/*
 * Copies a followed ring's place, size and look onto this ring each frame, then enables it only
 * when the saved mask for the current level holds this difference.
 */
#include "scene/found_marker_view.h"

#include "game/game_manager.h"
#include "packages/package_names.h"
#include "platform/core/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/ui/image.h"

namespace glimmer {

void FoundMarkerView::OnFrame() {
  if (!ring) return;
  if (follow && followRing) {
    RectTransform& own = Object().Transform();
    own.localPosition = follow->Transform().localPosition + followRing->Object().Transform().localPosition;
    ring->Object().Transform().sizeDelta = followRing->Object().Transform().sizeDelta;
    ring->sprite = followRing->sprite;
    ring->color = followRing->color;
  }
  const int mask = PreferenceStore::Instance().GetInt(
      PackageNames::FoundMaskKey(GameManager::LevelSolvedCountForPackage, GameManager::currentLevel - 1));
  // Differences count from 1, bits from 0: a mask of 5 shows rings 1 and 3.
  const bool found = (mask & (1 << (difference - 1))) != 0;
  if (ring->Enabled() != found) ring->SetEnabled(found);
}

}  // namespace glimmer
