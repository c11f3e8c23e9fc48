/*
 * Moves scene objects between owners and decides when a component hears of its creation, enabling,
 * disabling and destruction. When hiding, showing or reparenting changes whether an object is
 * active in the hierarchy, PropagateActivation walks the affected subtree. Until the scene has
 * started no activation callback is sent from here, and Attach only stores and registers the
 * component. The flags created_, enabledNotified_ and destroyed_ on a component record what it has
 * been told, so OnDisable goes only to one that had OnEnable, even when a callback changes the
 * tree.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/scene.h"

namespace glimmer {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
  // The members are still alive in the destructor body, so Unregister gets pointers to live
  // components. The scene has to outlive its objects.
  for (auto& component : components_) scene_.Unregister(component.get());
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (!o->active_) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active_ == active) return;
  // Under a hidden ancestor only the flag changes, since the subtree stays inactive either way.
  // Showing that ancestor later reaches this object if active_ is set by then.
  const bool parentActive = parent_ == nullptr || parent_->ActiveInHierarchy();
  active_ = active;
  if (parentActive && scene_.Started()) PropagateActivation(active);
}

void SceneObject::PropagateActivation(bool nowActive) {
  if (nowActive) {
    // Indexed, with size() read anew each round, because a callback may add components and
    // reallocate the vector. The pointer c survives that, as the vector holds unique_ptrs.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (!c->created_) {
        // Set before the call, so a propagation started from inside OnCreate doesn't create the
        // component a second time.
        c->created_ = true;
        c->OnCreate();
      }
      // OnCreate may have hidden the object again.
      if (!active_ || !ActiveInHierarchy()) return;
      if (c->enabled_ && !c->enabledNotified_) {
        c->enabledNotified_ = true;
        c->OnEnable();
      }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
      SceneObject* child = children_[i].get();
      if (child->active_ && ActiveInHierarchy()) child->PropagateActivation(true);
    }
  } else {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->StopAllRoutines();
        c->OnDisable();
      }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
      SceneObject* child = children_[i].get();
      if (child->active_) child->PropagateActivation(false);
    }
  }
}

SceneObject& SceneObject::CreateChild(std::string name) { return scene_.CreateObject(std::move(name), this); }

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  // Moved out before the erase, which would otherwise destroy the child with its slot.
  std::unique_ptr<SceneObject> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void SceneObject::SetParent(SceneObject* newParent) {
  if (newParent == parent_) return;
  for (SceneObject* p = newParent; p; p = p->parent_) {
    if (p == this) return;  // never under our own subtree
  }
  // Read before the move and compared after it: between two shown parents nothing is sent, while
  // going under a hidden one disables the subtree.
  const bool wasActive = ActiveInHierarchy();
  std::unique_ptr<SceneObject> self = parent_ ? parent_->DetachChild(this) : scene_.DetachRoot(this);
  if (!self) return;
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(std::move(self));
  } else {
    scene_.roots_.push_back(std::move(self));
  }
  const bool nowActive = ActiveInHierarchy();
  if (wasActive != nowActive && scene_.Started()) PropagateActivation(nowActive);
}

int SceneObject::SiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : scene_.roots_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void SceneObject::SetAsLastSibling() {
  auto& siblings = parent_ ? parent_->children_ : scene_.roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
  if (it == siblings.end()) return;
  // Moving B in A, B, C, D gives A, C, D, B. Only the owning pointers move, so references to the
  // objects stay valid.
  std::rotate(it, it + 1, siblings.end());
}

// Resolves one name per round. An empty path gives this object itself, a step without a match
// gives nullptr, and among children of equal name the first wins.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty() && current) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name_ == name) {
        next = child.get();
        break;
      }
    }
    // A panel's content lives under its "SafeArea" child; paths name the content as the
    // panel's own, so they stay the same whatever the layout.
    for (const auto& child : current->children_) {
      // A direct child found above takes precedence over one inside the safe area.
      if (next || child->name_ != kSafeAreaChild) continue;
      for (const auto& grandchild : child->children_) {
        if (grandchild->name_ == name) {
          next = grandchild.get();
          break;
        }
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  components_.push_back(std::move(component));
  scene_.Register(raw);
  if (scene_.Started() && ActiveInHierarchy()) {
    raw->created_ = true;
    raw->OnCreate();
    // OnCreate may have disabled the component or hidden the object; it may also have hidden and
    // shown it again, in which case OnEnable has already been sent.
    if (raw->enabled_ && ActiveInHierarchy() && !raw->enabledNotified_) {
      raw->enabledNotified_ = true;
      raw->OnEnable();
    }
  }
}

void SceneObject::NotifyDestroyed() {
  // Descendants are told before their ancestors. A component already marked destroyed_ is skipped,
  // and OnDestroy goes only to one that had OnCreate.
  for (auto& child : children_) child->NotifyDestroyed();
  for (auto& component : components_) {
    Component* c = component.get();
    if (c->destroyed_) continue;
    if (c->enabledNotified_) {
      c->enabledNotified_ = false;
      c->StopAllRoutines();
      c->OnDisable();
    }
    c->StopAllRoutines();
    c->destroyed_ = true;
    if (c->created_) c->OnDestroy();
  }
}

}  // namespace glimmer
