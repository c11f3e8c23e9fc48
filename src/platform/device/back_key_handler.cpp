/*
 * Gives a pending back press to a single handler. DispatchPendingPress takes the press from Input,
 * then searches the canvases of the render plan from last to first, and after them the scene's
 * roots. The search runs once per press, before OnBackKey can change the tree.
 */
#include "platform/device/back_key_handler.h"

#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/device/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/render_plan.h"

namespace glimmer {

namespace {

// Front to back: later children first, each child's subtree before the child itself.
BackKeyHandler* FrontMostIn(const SceneObject& object) {
  // A hidden object rules out its whole subtree, so its children need no check.
  if (!object.ActiveSelf()) return nullptr;
  const auto& children = object.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (BackKeyHandler* handler = FrontMostIn(**it)) return handler;
  }
  const auto& components = object.Components();
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    auto* handler = dynamic_cast<BackKeyHandler*>(it->get());
    if (handler && handler->IsActiveAndEnabled()) return handler;
  }
  return nullptr;
}

BackKeyHandler* FrontMostHandler(Scene& scene) {
  const std::vector<CanvasPass> passes = RenderPlan::Build(scene);
  for (auto it = passes.rbegin(); it != passes.rend(); ++it) {
    if (!it->canvas) continue;
    if (BackKeyHandler* handler = FrontMostIn(it->canvas->Object())) return handler;
  }
  // Reached only when no canvas has an active handler; this finds handlers outside the canvases.
  const auto& roots = scene.Roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    if (BackKeyHandler* handler = FrontMostIn(**it)) return handler;
  }
  return nullptr;
}

}  // namespace

void BackKeyHandler::OnFrame() { DispatchPendingPress(); }

void BackKeyHandler::DispatchPendingPress() {
  Scene* scene = Scene::Current();
  // The scene is checked first, so without one the press isn't taken. Once taken it is spent, even
  // if no handler is found.
  if (!scene || !Input::TakeBackKey()) return;
  if (BackKeyHandler* handler = FrontMostHandler(*scene)) handler->OnBackKey();
}

}  // namespace glimmer
