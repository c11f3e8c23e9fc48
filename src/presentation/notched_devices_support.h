#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math_types.h"
#include "platform/core/scene_object.h"
#include "platform/device/screen.h"

namespace glimmer {

class Camera;
class Canvas;
class RectTransform;

// Keeps a canvas (or a panel of one) fitted to the screen: one reference resolution and one
// canvas camera for every canvas, the child named "SafeArea" fitted to the screen's safe area,
// and a watch for orientation, safe-area and resolution changes. Content goes under "SafeArea";
// backdrops stay on the object itself and cover the whole screen.
class NotchedDevicesSupport : public Component {
 public:
  static constexpr const char* kSafeAreaName = SceneObject::kSafeAreaChild;
  using Listeners = std::vector<std::function<void()>>;
  // The height, in canvas units, the panels' content is laid out for. A shorter safe area (the
  // tablet's wide screen) shrinks the content inside "SafeArea" to fit; a taller one keeps it.
  static constexpr float kContentHeight = 900;
  // The width, in canvas units, the panels' content needs (their widest bars are 470); a narrower
  // safe area (a screen taller than the notched phone's) shrinks the content the same way.
  static constexpr float kContentWidth = 476;

  static inline Listeners onOrientationChange;
  static inline Listeners onResolutionChange;
  static inline bool isLandscape = false;
  static inline std::vector<NotchedDevicesSupport*> helpers;
  static inline bool screenChangeVarsInitialized = false;
  static inline ScreenOrientation lastOrientation = ScreenOrientation::Portrait;
  static inline Vector2 lastResolution{0, 0};
  static inline Vector2 lastSafeArea{0, 0};
  static inline Vector2 wantedReferenceResolution{480, 1039};
  static inline Camera* wantedCanvasCamera = nullptr;

  // The nearest canvas at or above the own object; it is its own scaler in this engine.
  Canvas* canvas = nullptr;
  Canvas* scaler = nullptr;
  RectTransform* rectTransform = nullptr;
  RectTransform* safeAreaTransform = nullptr;

  static void SetAllReferenceResolutions(Vector2 newReferenceResolution);
  static void SetAllCanvasCamera(Camera* cam);
  static Vector2 CanvasSize();
  static Vector2 SafeAreaSize();
  static Vector2 GetReferenceResolution() { return wantedReferenceResolution; }

  void ApplySafeArea();
  void UpdateCanvasCamera();
  void UpdateReferenceResolution();

  // Anchors and places a rectangle so that it covers the screen's safe area inside its parent
  // (which must cover the whole screen), scaled down when the safe area is shorter than
  // kContentHeight or narrower than kContentWidth.
  static void FitToSafeArea(RectTransform& safeArea);
  // Re-places the edge-anchored and cover pictures below an object after its size changed.
  static void Relayout(SceneObject& root);
  // The watch itself; the first helper calls it once a frame.
  static void WatchScreen();
  // Back to the state of a new program (tests run several games in one process).
  static void ResetShared();

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  static void OrientationChanged();
  static void SafeAreaChanged();
  static void ResolutionChanged();
  static void Raise(const Listeners& listeners);
  void Register();
};

}  // namespace glimmer
