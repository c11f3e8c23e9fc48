#include "presentation/notched_devices_support.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/cover_parent.h"
#include "platform/ui/edge_anchor.h"

namespace glimmer {

namespace {

Canvas* CanvasAbove(const SceneObject& object) {
  for (const SceneObject* at = &object; at; at = at->Parent()) {
    if (Canvas* canvas = at->GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

Vector2 SafeSize() { return {Screen::safeArea().width, Screen::safeArea().height}; }

Vector2 Resolution() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

}  // namespace

void NotchedDevicesSupport::SetAllReferenceResolutions(Vector2 newReferenceResolution) {
  if (newReferenceResolution == wantedReferenceResolution) return;
  wantedReferenceResolution = newReferenceResolution;
  for (NotchedDevicesSupport* helper : helpers) helper->UpdateReferenceResolution();
}

void NotchedDevicesSupport::SetAllCanvasCamera(Camera* cam) {
  if (cam == wantedCanvasCamera) return;
  wantedCanvasCamera = cam;
  for (NotchedDevicesSupport* helper : helpers) helper->UpdateCanvasCamera();
}

Vector2 NotchedDevicesSupport::CanvasSize() {
  if (helpers.empty() || !helpers.front()->rectTransform) return {0, 0};
  return helpers.front()->rectTransform->Size();
}

Vector2 NotchedDevicesSupport::SafeAreaSize() {
  for (const NotchedDevicesSupport* helper : helpers) {
    if (helper->safeAreaTransform) return helper->safeAreaTransform->Size();
  }
  return CanvasSize();
}

void NotchedDevicesSupport::UpdateReferenceResolution() {
  if (scaler && scaler->referenceResolution != wantedReferenceResolution) {
    scaler->referenceResolution = wantedReferenceResolution;
    scaler->FitToScreen(Screen::width(), Screen::height());
  }
}

void NotchedDevicesSupport::UpdateCanvasCamera() {
  if (canvas && !canvas->worldCamera && wantedCanvasCamera) canvas->worldCamera = wantedCanvasCamera;
}

void NotchedDevicesSupport::FitToSafeArea(RectTransform& safeArea) {
  const float width = static_cast<float>(Screen::width());
  const float height = static_cast<float>(Screen::height());
  const Rect safe = Screen::safeArea();
  safeArea.anchorMin = {safe.x / width, safe.y / height};
  safeArea.anchorMax = {(safe.x + safe.width) / width, (safe.y + safe.height) / height};
  // Positions here are measured from the parent's pivot, not from the anchors: put the centre
  // where the anchors put it, so the offsets stay zero as they would be with anchored positions.
  safeArea.pivot = {0.5f, 0.5f};
  const SceneObject* parent = safeArea.Owner().Parent();
  const Rect room = parent ? parent->Transform().LocalRect() : Rect{-width / 2, -height / 2, width, height};
  // Shrunk content keeps its edges on the safe area's edges: the rectangle grows as it shrinks.
  const Vector2 covered{room.width * (safeArea.anchorMax.x - safeArea.anchorMin.x),
                        room.height * (safeArea.anchorMax.y - safeArea.anchorMin.y)};
  float scale = 1.0f;
  if (covered.y > 0) scale = std::min(scale, covered.y / kContentHeight);
  if (covered.x > 0) scale = std::min(scale, covered.x / kContentWidth);
  safeArea.localScale = {scale, scale, 1};
  safeArea.sizeDelta = {covered.x / scale - covered.x, covered.y / scale - covered.y};
  safeArea.localPosition = {room.x + room.width * (safeArea.anchorMin.x + safeArea.anchorMax.x) / 2,
                            room.y + room.height * (safeArea.anchorMin.y + safeArea.anchorMax.y) / 2,
                            safeArea.localPosition.z};
}

void NotchedDevicesSupport::Relayout(SceneObject& root) {
  // Pre-order, so a parent is placed before what hangs on it.
  std::vector<Component*> parts;
  root.GetComponentsInChildren(parts);
  for (Component* part : parts) {
    if (auto* edge = dynamic_cast<EdgeAnchor*>(part)) {
      edge->Place();
    } else if (auto* cover = dynamic_cast<CoverParent*>(part)) {
      cover->Fit();
    }
  }
}

void NotchedDevicesSupport::ApplySafeArea() {
  if (!safeAreaTransform) return;
  FitToSafeArea(*safeAreaTransform);
  Relayout(Object());
}

void NotchedDevicesSupport::Register() {
  if (std::find(helpers.begin(), helpers.end(), this) == helpers.end()) helpers.push_back(this);
}

void NotchedDevicesSupport::OnCreate() {
  Register();
  canvas = CanvasAbove(Object());
  scaler = canvas;
  rectTransform = &Object().Transform();
  UpdateReferenceResolution();
  UpdateCanvasCamera();
  safeAreaTransform = nullptr;
  for (const auto& child : Object().Children()) {
    if (child->Name() == kSafeAreaName) {
      safeAreaTransform = &child->Transform();
      break;
    }
  }
  if (!screenChangeVarsInitialized) {
    lastOrientation = Screen::orientation();
    lastResolution = Resolution();
    lastSafeArea = SafeSize();
    isLandscape = Screen::width() > Screen::height();
    screenChangeVarsInitialized = true;
  }
  // A panel first shown after a change of screen would otherwise show one frame of old layout.
  ApplySafeArea();
}

void NotchedDevicesSupport::OnFirstFrame() { ApplySafeArea(); }

void NotchedDevicesSupport::OnFrame() {
  if (!helpers.empty() && helpers.front() == this) WatchScreen();
}

void NotchedDevicesSupport::OnDestroy() { std::erase(helpers, this); }

void NotchedDevicesSupport::WatchScreen() {
  // The desktop pretends to be a phone: it can change its resolution (a profile switch, a
  // resized window) as well as its orientation and safe area, so all three are watched.
  if (Resolution() != lastResolution) ResolutionChanged();
  if (Screen::orientation() != lastOrientation) OrientationChanged();
  if (SafeSize() != lastSafeArea) SafeAreaChanged();
}

void NotchedDevicesSupport::OrientationChanged() {
  lastOrientation = Screen::orientation();
  lastResolution = Resolution();
  isLandscape = lastOrientation == ScreenOrientation::LandscapeLeft ||
                lastOrientation == ScreenOrientation::LandscapeRight;
  Raise(onOrientationChange);
}

void NotchedDevicesSupport::SafeAreaChanged() {
  if (SafeSize() == lastSafeArea) return;
  lastSafeArea = SafeSize();
  for (NotchedDevicesSupport* helper : std::vector(helpers)) helper->ApplySafeArea();
}

void NotchedDevicesSupport::ResolutionChanged() {
  const Vector2 resolution = Resolution();
  if (resolution == lastResolution) return;
  lastResolution = resolution;
  isLandscape = resolution.y < resolution.x;
  // The safe area is a fraction of the screen: a new screen moves it even when its size stays.
  for (NotchedDevicesSupport* helper : std::vector(helpers)) {
    if (helper->canvas) helper->canvas->FitToScreen(Screen::width(), Screen::height());
  }
  lastSafeArea = SafeSize();
  for (NotchedDevicesSupport* helper : std::vector(helpers)) helper->ApplySafeArea();
  Raise(onResolutionChange);
}

void NotchedDevicesSupport::Raise(const Listeners& listeners) {
  for (const auto& listener : Listeners(listeners)) {
    if (listener) listener();
  }
}

void NotchedDevicesSupport::ResetShared() {
  onOrientationChange.clear();
  onResolutionChange.clear();
  isLandscape = false;
  helpers.clear();
  screenChangeVarsInitialized = false;
  lastOrientation = ScreenOrientation::Portrait;
  lastResolution = {0, 0};
  lastSafeArea = {0, 0};
  wantedReferenceResolution = {480, 1039};
  wantedCanvasCamera = nullptr;
}

}  // namespace glimmer
