/*
 * Ties entry into a named animator state to the Page whose turn it ends.
 */
#include "book/page_animation_completed.h"

#include "book/page.h"
#include "platform/anim/animator.h"
#include "platform/core/scene_object.h"

namespace glimmer {

void PageAnimationCompleted::AttachTo(Animator& animator, std::string stateName) {
  animator.OnStateEnter(std::move(stateName), [&animator] {
    // The nearest Page wins, starting at the animator's own object; without one, nothing happens.
    for (SceneObject* o = &animator.Object(); o; o = o->Parent()) {
      if (auto* page = o->GetComponent<Page>()) {
        page->PageAnimationCompleted();
        return;
      }
    }
  });
}

}  // namespace glimmer
