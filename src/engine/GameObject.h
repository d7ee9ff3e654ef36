// A scene object: name, tag, layer, active flag, transform and components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

// Holds a scene object's identity, its transform and the components it owns, and finds those
// components by type. AddComponent builds a component and gives it to Attach, which takes
// ownership. The lookups match with dynamic_cast, so asking for a base class or an interface also
// finds the classes derived from it. Searches through the tree follow the transform's parent and
// child links.
class Component;
class Scene;

class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";  // compared exactly, case-sensitive
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Shows or hides the object; its subtree's components get OnEnable/OnDisable as their
  // effective state changes, and hiding stops their sequences.
  void SetActive(bool active);
  bool CompareTag(const std::string& t) const { return tag == t; }
  // True once Destroy has been asked for, before the engine carries it out.
  bool destroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    // The component lives on the heap, so this reference stays good when ownership moves and when
    // components_ grows.
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    // With several matches, the earliest in the list wins.
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive object ends the search of its whole branch, not just of itself.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (GameObject* child : transform_.children())
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    // Results are appended and out is not cleared, so one list can gather from several roots.
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (GameObject* child : transform_.children())
      child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    // Starts at this object, not its parent, and takes no account of active flags.
    for (const GameObject* o = this; o; o = o->transform_.parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy();

  Scene* scene_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  // The object's own switch. activeInHierarchy_ caches it combined with the parent's effective
  // state, so an object can be on here and still be hidden.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
};

}  // namespace engine
