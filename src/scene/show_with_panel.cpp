/*
 * Passes a panel's own enabling and disabling on to a list of other objects, whose entries must
 * not be null.
 */
#include "scene/show_with_panel.h"

#include "platform/core/scene_object.h"

namespace glimmer {

void ShowWithPanel::OnEnable() {
  for (SceneObject* object : objects) object->SetActive(true);
}

void ShowWithPanel::OnDisable() {
  for (SceneObject* object : objects) object->SetActive(false);
}

}  // namespace glimmer
