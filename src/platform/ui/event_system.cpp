/*
 * Turns pointer events into button and click-handler calls. A press is resolved by walking the
 * render passes and object trees backwards to the first graphic hit, then up its ancestors to a
 * component that takes presses, which is remembered per pointer id. A release or cancel looks up
 * that entry, removes it, and checks that the component is still in the scene before calling it.
 */
#include "platform/ui/event_system.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_click_handler.h"

namespace glimmer {

namespace {

// Children last to first, each child's subtree before the child itself: reverse draw order.
Graphic* TopmostGraphicAt(const SceneObject& object, Vector2 world) {
  // An inactive object takes its whole subtree out of hit-testing.
  if (!object.ActiveSelf()) return nullptr;
  const auto& children = object.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Graphic* hit = TopmostGraphicAt(**it, world)) return hit;
  }
  const auto& components = object.Components();
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    auto* graphic = dynamic_cast<Graphic*>(it->get());
    if (!graphic || !graphic->Enabled() || !graphic->raycastTarget) continue;
    const RectTransform& transform = object.Transform();
    const Rect local = transform.LocalRect();
    if (local.width <= 0 || local.height <= 0) continue;
    // Scaled to nothing (a pop-up at the start of its animation): there is nothing to hit.
    const Affine2D toWorld = transform.LocalToWorld();
    // A determinant this close to zero has no usable inverse for the test below.
    if (std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c) < 1e-12f) continue;
    if (local.Contains(toWorld.Inverse().Apply(world))) return graphic;
  }
  return nullptr;
}

// Compares addresses and does not read through the sought pointer, so a component that is already
// destroyed can be looked for.
bool HoldsComponent(const SceneObject& object, const Component* component) {
  for (const auto& own : object.Components()) {
    if (own.get() == component) return true;
  }
  for (const auto& child : object.Children()) {
    if (HoldsComponent(*child, component)) return true;
  }
  return false;
}

}  // namespace

std::optional<RaycastHit> EventSystem::Raycast(Vector2 screenPosition) const {
  const std::vector<CanvasPass> passes = RenderPlan::Build(scene_);
  for (auto it = passes.rbegin(); it != passes.rend(); ++it) {
    const CanvasPass& pass = *it;
    if (!pass.pixelClip.Contains(screenPosition)) continue;
    // A camera that clears its viewport hides everything drawn before it there.
    if (!pass.canvas) {
      if (pass.clear) return std::nullopt;
      continue;
    }
    // Undoing the pass's own mapping lets screen and world canvases share one hit test.
    const Vector2 world = pass.worldToScreen.Inverse().Apply(screenPosition);
    if (Graphic* graphic = TopmostGraphicAt(pass.canvas->Object(), world)) {
      return RaycastHit{graphic, world, pass};
    }
  }
  return std::nullopt;
}

EventSystem::Target EventSystem::TargetAt(Vector2 screenPosition) const {
  const std::optional<RaycastHit> hit = Raycast(screenPosition);
  if (!hit) return {};
  for (SceneObject* object = &hit->graphic->Object(); object; object = object->Parent()) {
    for (const auto& component : object->Components()) {
      if (!component->Enabled()) continue;
      // On one object the first enabled match in component order wins, and a nearer object wins
      // over its ancestors.
      if (auto* button = dynamic_cast<Button*>(component.get())) return {button, nullptr};
      if (auto* handler = dynamic_cast<PointerClickHandler*>(component.get())) return {nullptr, handler};
    }
  }
  return {};
}

void EventSystem::PointerDown(int pointerId, Vector2 screenPosition) {
  // A finger that goes down again without having lifted lets go of what it held.
  PointerCancel(pointerId);
  const Target target = TargetAt(screenPosition);
  // A swallowed or missed press leaves no entry, so its later release does nothing.
  if (!target.button && !target.clickHandler) return;
  pressed_[pointerId] = target;
  if (target.button) target.button->PointerDown();
}

void EventSystem::PointerUp(int pointerId, Vector2 screenPosition) {
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return;
  const Target pressed = it->second;
  // The entry goes before any callback runs, so a callback that comes back into this class does
  // not meet the same press again.
  pressed_.erase(it);
  // The pressed component may have been destroyed while the finger was down.
  const Component* held = pressed.button ? static_cast<const Component*>(pressed.button) : pressed.clickHandler;
  if (!StillInScene(held)) return;
  // The target is looked up afresh: sliding off and back still counts as over, ending on another
  // target does not.
  const bool over = TargetAt(screenPosition) == pressed;
  // A button hears of the release either way, so it can leave its pressed state; a click handler
  // hears only of one that ends over it.
  if (pressed.button) {
    pressed.button->PointerUp(over);
  } else if (over && pressed.clickHandler->IsActiveAndEnabled()) {
    pressed.clickHandler->OnPointerClick(screenPosition);
  }
}

void EventSystem::PointerCancel(int pointerId) {
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return;
  const Target pressed = it->second;
  pressed_.erase(it);
  // A click handler got no call on the press, so it has nothing to undo.
  if (pressed.button && StillInScene(pressed.button)) pressed.button->PointerCancel();
}

// PointerCancel erases its entry before calling out, and taking begin() afresh each turn avoids an
// iterator made invalid by that erase.
void EventSystem::CancelAll() {
  while (!pressed_.empty()) PointerCancel(pressed_.begin()->first);
}

bool EventSystem::StillInScene(const Component* component) const {
  if (!component) return false;
  for (const auto& root : scene_.Roots()) {
    if (HoldsComponent(*root, component)) return true;
  }
  return false;
}

}  // namespace glimmer
