// Scene object ownership and hierarchy bookkeeping.
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Component.h"

namespace engine {

// Owns a scene's objects and keeps the hierarchy lists in step. objects_ holds ownership in
// creation order, while roots_ holds plain pointers to the objects without a parent. Create and
// Reparent edit parent and child links, and both go through MoveTo when the parent belongs to
// another scene, so ownership changes before the link is made.
Scene::~Scene() {
  // Children are destroyed with their scene; no hooks run here (the engine runs them first).
  objects_.clear();
}

GameObject& Scene::Create(const std::string& name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, name));
  GameObject& made = *objects_.back();
  // Even an object with a parent starts as a root, because Reparent takes a parentless child out
  // of roots_.
  roots_.push_back(&made);
  if (parent) {
    Scene& target = parent->scene();
    if (&target != this) {
      MoveTo(made, target);
    }
    target.Reparent(made, parent);
    made.RefreshActiveInHierarchy();
  }
  return made;
}

// Returns the first match in creation order, passing over inactive objects and those awaiting
// destruction; null when none is left.
GameObject* Scene::Find(const std::string& name) const {
  for (auto& o : objects_)
    if (o->name == name && o->activeInHierarchy() && !o->destroyPending()) return o.get();
  return nullptr;
}

void Scene::Reparent(GameObject& child, GameObject* parent) {
  if (parent && &parent->scene() != this) {
    // Moving under a parent of another scene (for example a surviving object) moves the child.
    GameObject* oldParent = child.transform_.parent_;
    // The child becomes a root here first, so that MoveTo transfers its roots_ entry and the other
    // scene's Reparent finds it there.
    if (oldParent) {
      auto& sib = oldParent->transform_.children_;
      sib.erase(std::remove(sib.begin(), sib.end(), &child), sib.end());
      child.transform_.parent_ = nullptr;
      roots_.push_back(&child);
    }
    MoveTo(child, parent->scene());
    parent->scene().Reparent(child, parent);
    return;
  }
  GameObject* oldParent = child.transform_.parent_;
  if (oldParent) {
    auto& sib = oldParent->transform_.children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &child), sib.end());
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &child), roots_.end());
  }
  child.transform_.parent_ = parent;
  if (parent)
    parent->transform_.children_.push_back(&child);
  else
    roots_.push_back(&child);
}

void Scene::MoveTo(GameObject& root, Scene& other) {
  if (&other == this) return;
  std::vector<GameObject*> subtree{&root};
  // Indexing stays valid while push_back grows the vector being walked; iterators could dangle.
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (GameObject* c : subtree[i]->transform_.children_) subtree.push_back(c);
  if (!root.transform_.parent_) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &root), roots_.end());
    other.roots_.push_back(&root);
  }
  // Keep creation order in the destination by id.
  for (GameObject* o : subtree) {
    auto owned = Remove(*o);
    if (!owned) continue;
    owned->scene_ = &other;
    // The binary search needs objects_ sorted by id: moving id 7 into 2, 5, 9 places it before 9.
    auto pos = std::lower_bound(
        other.objects_.begin(), other.objects_.end(), owned->instanceId(),
        [](const std::unique_ptr<GameObject>& a, std::uint64_t id) { return a->instanceId() < id; });
    other.objects_.insert(pos, std::move(owned));
  }
}

// Hands ownership to the caller without destroying the object, or returns null if this scene does
// not own it. roots_ and the parent links are left alone.
std::unique_ptr<GameObject> Scene::Remove(GameObject& object) {
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&](const std::unique_ptr<GameObject>& o) { return o.get() == &object; });
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  objects_.erase(it);
  return owned;
}

}  // namespace engine
