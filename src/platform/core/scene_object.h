#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/rect_transform.h"

namespace glimmer {

class Scene;

// A node of the scene: name, tag, shown/hidden flag, parent and children, components.
// Children are owned by their parent, root objects by the scene. Sibling order is draw order.
class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return active_; }
  // Shown, and every ancestor shown.
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  SceneObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  SceneObject& CreateChild(std::string name);
  // Moves this object under another parent (nullptr: a root of the scene), keeping its local placement.
  void SetParent(SceneObject* newParent);
  int SiblingIndex() const;
  void SetAsLastSibling();
  // The child that holds a panel's content inside the screen's safe area. Paths look through
  // it: "panelMain/playButton" finds "panelMain/SafeArea/playButton".
  static constexpr const char* kSafeAreaChild = "SafeArea";
  // A descendant by a path of names separated by "/": "panelMain/playButton".
  SceneObject* Find(std::string_view path) const;
  // "root/child/grandchild".
  std::string Path() const;

  RectTransform& Transform() { return transform_; }
  const RectTransform& Transform() const { return transform_; }

  Scene& OwnerScene() const { return scene_; }
  bool IsBeingDestroyed() const { return destroyRequested_; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <typename T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
  }

  // This object first, then its descendants depth first; inactive ones too.
  template <typename T>
  T* GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
      if (T* found = child->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }

  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
    }
    for (const auto& child : children_) child->GetComponentsInChildren(out);
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  friend class Component;

  void Attach(std::unique_ptr<Component> component);
  // Delivers creation and enable/disable to this subtree after its active-in-hierarchy changed.
  void PropagateActivation(bool nowActive);
  void NotifyDestroyed();
  std::unique_ptr<SceneObject> DetachChild(SceneObject* child);

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool destroyRequested_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  RectTransform transform_;
};

}  // namespace glimmer
