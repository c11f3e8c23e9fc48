#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene_object.h"

namespace glimmer {

// The scene and its frame loop. Build the objects, call Start() once, then per frame
// BeginFrame(dt) (first-frame calls, per-frame calls, routines), draw, EndFrame() (end-of-frame
// routines, destruction of objects asked to go).
class Scene {
 public:
  Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  // The scene being run; there is one at a time.
  static Scene* Current() { return current_; }

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Removes the object and its subtree at the end of the frame (at once if the scene is not running).
  void Destroy(SceneObject& object);
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
  // By path from a root: "Canvas/panelMain/playButton".
  SceneObject* Find(std::string_view path) const;

  // The scene is built: creation and enable calls go to every active component.
  void Start();
  bool Started() const { return started_; }
  // The scene is being destroyed: components are told so through OnDisable and OnDestroy.
  bool TearingDown() const { return tearingDown_; }

  void BeginFrame(double realDeltaSeconds);
  void EndFrame();
  // One whole frame without drawing.
  void Tick(double realDeltaSeconds) {
    BeginFrame(realDeltaSeconds);
    EndFrame();
  }

  void SetAppPaused(bool paused);
  bool AppPaused() const { return paused_; }

  std::size_t ComponentCount() const;

 private:
  friend class SceneObject;
  friend class Component;

  void Register(Component* component) { components_.push_back(component); }
  void Unregister(Component* component);
  void Compact();
  void DestroyNow(SceneObject& object);
  std::unique_ptr<SceneObject> DetachRoot(SceneObject* object);

  static inline Scene* current_ = nullptr;

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> components_;
  std::vector<SceneObject*> pendingDestroy_;
  bool started_ = false;
  bool paused_ = false;
  bool needsCompaction_ = false;
  bool tearingDown_ = false;
};

}  // namespace glimmer
