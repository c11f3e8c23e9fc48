/*
 * Owns the object tree through roots_ and drives components through a flat list of raw pointers.
 * BeginFrame starts the scene if needed, advances time, then makes separate passes for first-frame
 * calls, per-frame calls and routines. EndFrame polls the end-of-frame routines, carries out
 * queued destruction and closes gaps in the list. An unregistered component leaves a null slot
 * until then, so indexes stay valid while a pass runs.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/time.h"

namespace glimmer {

Scene::Scene() { current_ = this; }

// tearingDown_ is set first so that Unregister leaves the component list alone. All roots are
// notified before they are freed, and current_ is cleared only if a newer scene has not replaced
// this one.
Scene::~Scene() {
  tearingDown_ = true;
  for (auto& root : roots_) root->NotifyDestroyed();
  roots_.clear();
  if (current_ == this) current_ = nullptr;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  // Taken before the move empties the pointer; the object itself stays where it is on the heap.
  SceneObject& ref = *object;
  ref.parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  return ref;
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == object; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Scene::Destroy(SceneObject& object) {
  // A repeated request is ignored, so an object is queued only once.
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  // Before Start the object is gone on return and the caller's reference dangles; once started, it
  // lives until EndFrame.
  if (!started_) {
    DestroyNow(object);
    return;
  }
  pendingDestroy_.push_back(&object);
}

void Scene::DestroyNow(SceneObject& object) {
  // Notified while still attached to its parent, then taken out of the tree, then freed.
  object.NotifyDestroyed();
  std::unique_ptr<SceneObject> owned =
      object.parent_ ? object.parent_->DetachChild(&object) : DetachRoot(&object);
  owned.reset();
}

SceneObject* Scene::Find(std::string_view path) const {
  // "Canvas/panelMain" splits into "Canvas" and "panelMain"; without a slash the whole path is the
  // root's name.
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->Name() != rootName) continue;
    if (slash == std::string_view::npos) return root.get();
    // Roots may share a name, so a miss under one goes on to the next.
    if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::Start() {
  if (started_) return;
  // Set before the activation calls, so a Destroy made from them is queued and does not remove a
  // root under the loop. Roots created meanwhile are reached too, as the size is read again on
  // each turn.
  started_ = true;
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    SceneObject* root = roots_[i].get();
    if (root->active_) root->PropagateActivation(true);
  }
}

void Scene::BeginFrame(double realDeltaSeconds) {
  if (!started_) Start();
  Time::Advance(realDeltaSeconds);

  // Index loops: components added during the frame are appended and handled next frame.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    // A component that is inactive now keeps started_ false and gets its first-frame call on the
    // first frame it is active.
    if (c && !c->started_ && !c->destroyed_ && c->IsActiveAndEnabled()) {
      c->started_ = true;
      c->OnFirstFrame();
    }
  }
  // A pass of its own, so the first-frame calls above are all done before any OnFrame runs.
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && !c->destroyed_ && c->IsActiveAndEnabled()) c->OnFrame();
  }
  const routine_detail::Clock clock{Time::frameCount(), Time::time(), Time::realtimeSinceStartup()};
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    // Unlike the passes above, this one does not test IsActiveAndEnabled, so disabled components
    // are polled too.
    if (c && !c->destroyed_) c->PollRoutines(routine_detail::Phase::Update, clock);
  }
}

void Scene::EndFrame() {
  const routine_detail::Clock clock{Time::frameCount(), Time::time(), Time::realtimeSinceStartup()};
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && !c->destroyed_) c->PollRoutines(routine_detail::Phase::EndOfFrame, clock);
  }
  // Destroying may ask for more destruction (a component destroying another object).
  while (!pendingDestroy_.empty()) {
    std::vector<SceneObject*> batch;
    // Swapped out so that requests made during destruction go into the emptied queue and form the
    // next round, without disturbing this loop.
    batch.swap(pendingDestroy_);
    for (SceneObject* object : batch) {
      // A parent destroyed earlier in the batch took this one with it.
      bool stillThere = false;
      // The pointer may refer to an object already freed, so it is only compared with those in the
      // live tree and not dereferenced until found there.
      std::vector<SceneObject*> stack;
      for (auto& root : roots_) stack.push_back(root.get());
      while (!stack.empty() && !stillThere) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o == object) stillThere = true;
        for (auto& child : o->children_) stack.push_back(child.get());
      }
      if (stillThere) DestroyNow(*object);
    }
  }
  // Erasing shifts indexes, so it waits until the passes and the destruction are over.
  if (needsCompaction_) Compact();
}

void Scene::SetAppPaused(bool paused) {
  // Set before the calls, so that AppPaused() already gives the new state inside OnAppPause.
  paused_ = paused;
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && !c->destroyed_ && c->IsActiveAndEnabled()) c->OnAppPause(paused);
  }
}

// Slots emptied by Unregister and not yet compacted are left out.
std::size_t Scene::ComponentCount() const {
  return static_cast<std::size_t>(std::count_if(components_.begin(), components_.end(),
                                                [](const Component* c) { return c != nullptr; }));
}

void Scene::Unregister(Component* component) {
  if (tearingDown_) return;
  for (auto& c : components_) {
    if (c == component) {
      // Only blanked here, since a pass over the list may be running.
      c = nullptr;
      needsCompaction_ = true;
      return;
    }
  }
}

void Scene::Compact() {
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  needsCompaction_ = false;
}

}  // namespace glimmer
