#pragma once

#include <map>
#include <optional>

#include "platform/core/math_types.h"
#include "platform/ui/render_plan.h"

namespace glimmer {

class Button;
class Component;
class Graphic;
class PointerClickHandler;
class Scene;
class SceneObject;

// The top-most graphic under a screen point.
struct RaycastHit {
  Graphic* graphic = nullptr;
  // The point in the world units of the graphic's canvas.
  Vector2 worldPosition;
  CanvasPass pass;
};

// Routes pointer presses and releases to the UI like a phone does. A press finds the top-most
// raycast target under the point (in reverse draw order, see RenderPlan; a camera that clears its
// viewport hides what lies under it from taps as from sight) and the nearest object
// at or above it with an enabled Button or PointerClickHandler. The button is pressed at once
// and released with "over the button" decided by where the finger lifts; a click handler is
// called when the finger lifts over the same handler. A target with neither above it swallows
// the tap; a RaycastBlocker is such a target, which is how a modal panel keeps taps from the
// panels behind it.
class EventSystem {
 public:
  explicit EventSystem(Scene& scene) : scene_(scene) {}

  void PointerDown(int pointerId, Vector2 screenPosition);
  void PointerUp(int pointerId, Vector2 screenPosition);
  void PointerCancel(int pointerId);
  void CancelAll();

  std::optional<RaycastHit> Raycast(Vector2 screenPosition) const;
  // What a press at this point would go to; null pointers when it would be swallowed or miss.
  struct Target {
    Button* button = nullptr;
    PointerClickHandler* clickHandler = nullptr;
    bool operator==(const Target&) const = default;
  };
  Target TargetAt(Vector2 screenPosition) const;

  Scene& OwnerScene() const { return scene_; }

 private:
  bool StillInScene(const Component* component) const;

  Scene& scene_;
  std::map<int, Target> pressed_;
};

}  // namespace glimmer
