// A scene owns its objects. Creating is immediate; destroying is carried out by the engine at
// the end of the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }

  // Makes an object, shown, at the origin; a parent keeps it in the parent's local space.
  GameObject& Create(const std::string& name, GameObject* parent = nullptr);

  const std::vector<GameObject*>& roots() const { return roots_; }
  // Every object in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::size_t objectCount() const { return objects_.size(); }

  GameObject* Find(const std::string& name) const;

 private:
  friend class Transform;
  friend class Engine;
  void Reparent(GameObject& child, GameObject* parent);
  // Moves a root object and its subtree into `other`.
  void MoveTo(GameObject& root, Scene& other);
  std::unique_ptr<GameObject> Remove(GameObject& object);

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
};

}  // namespace engine
