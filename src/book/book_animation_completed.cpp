/*
 * Hooks a named animator state so that entering it notifies the nearest Volumina, searching from
 * the animated object upwards; with none there, nothing happens.
 */
#include "book/book_animation_completed.h"

#include "book/volumina.h"
#include "platform/anim/animator.h"
#include "platform/core/scene_object.h"

namespace glimmer {

void BookAnimationCompleted::AttachTo(Animator& animator, std::string stateName) {
  animator.OnStateEnter(std::move(stateName), [&animator] {
    for (SceneObject* o = &animator.Object(); o; o = o->Parent()) {
      if (auto* book = o->GetComponent<Volumina>()) {
        book->BookAnimationCompleted();
        return;
      }
    }
  });
}

}  // namespace glimmer
