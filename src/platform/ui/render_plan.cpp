/*
 * Flattens the scene into a list of passes, back to front. One walk over the roots gathers enabled
 * cameras at any depth, but canvases from the roots alone, split by render mode. Stable sorts
 * order the lists; then each camera with a usable viewport adds its optional clear pass and the
 * world canvases its mask admits, and the screen canvases go last. Passes hold raw pointers into
 * the scene, so they must not outlive its objects.
 */
#include "platform/ui/render_plan.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"

namespace glimmer {

namespace {

// Visits a parent before its children, giving the hierarchy order that the stable sort keeps
// between cameras of equal depth. An inactive object hides its whole subtree.
void CollectCameras(const SceneObject& object, std::vector<Camera*>& out) {
  if (!object.ActiveSelf()) return;
  for (const auto& component : object.Components()) {
    if (auto* camera = dynamic_cast<Camera*>(component.get()); camera && camera->Enabled()) {
      out.push_back(camera);
    }
  }
  for (const auto& child : object.Children()) CollectCameras(*child, out);
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The range check comes first because shifting by a negative or too large count is undefined. With
// a mask of 5 (binary 101), layers 0 and 2 pass and layer 1 doesn't.
bool LayerVisible(const Camera& camera, int layer) {
  if (layer < 0 || layer > 31) return false;
  return (camera.cullingMask >> layer) & 1u;
}

}  // namespace

std::vector<CanvasPass> RenderPlan::Build(Scene& scene) {
  const Vector2 screenSize = Camera::ScreenSize();
  const Rect screen{0, 0, screenSize.x, screenSize.y};

  std::vector<Canvas*> screenCanvases;
  std::vector<Canvas*> worldCanvases;
  std::vector<Camera*> cameras;
  for (const auto& root : scene.Roots()) {
    CollectCameras(*root, cameras);
    if (!root->ActiveSelf()) continue;
    auto* canvas = root->GetComponent<Canvas>();
    if (!canvas || !canvas->Enabled()) continue;
    (canvas->renderMode == Canvas::RenderMode::ScreenSpace ? screenCanvases : worldCanvases).push_back(canvas);
  }
  auto bySortingOrder = [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; };
  std::stable_sort(screenCanvases.begin(), screenCanvases.end(), bySortingOrder);
  std::stable_sort(worldCanvases.begin(), worldCanvases.end(), bySortingOrder);
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  std::vector<CanvasPass> passes;
  for (Camera* camera : cameras) {
    const Rect clip = Intersect(camera->PixelRect(), screen);
    if (clip.width <= 0 || clip.height <= 0 || camera->orthographicSize <= 0) continue;
    const Rect viewport = camera->PixelRect();
    // Half the visible height is orthographicSize, so 1000 pixels at size 5 give 100 pixels per
    // unit. Scale and centre use the unclipped viewport, so one reaching past the screen isn't
    // distorted.
    const float pixelsPerUnit = viewport.height / (2 * camera->orthographicSize);
    const Vector3 centre = camera->Object().Transform().WorldPosition();
    const Vector2 viewportCentre = viewport.Center();
    const Affine2D worldToScreen{pixelsPerUnit, 0, 0, pixelsPerUnit,
                                 viewportCentre.x - centre.x * pixelsPerUnit,
                                 viewportCentre.y - centre.y * pixelsPerUnit};
    if (camera->clearBackground) {
      passes.push_back({nullptr, camera, clip, worldToScreen, true, camera->backgroundColor});
    }
    for (Canvas* canvas : worldCanvases) {
      if (!LayerVisible(*camera, canvas->Object().Layer())) continue;
      passes.push_back({canvas, camera, clip, worldToScreen, false, Color::Clear()});
    }
  }
  for (Canvas* canvas : screenCanvases) {
    canvas->FitToScreen(static_cast<int>(screenSize.x), static_cast<int>(screenSize.y));
    passes.push_back({canvas, nullptr, screen, Affine2D{}, false, Color::Clear()});
  }
  return passes;
}

}  // namespace glimmer
