// Game objects: activation and component attachment.
#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

// Carries active-state changes down the object tree and hands new components to the engine.
// SetActive records the object's own flag; RefreshActiveInHierarchy combines it with the parent's
// effective state, reports a change to the engine and goes on to the children.
GameObject::GameObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  bool now = activeSelf_ && (!transform_.parent_ || transform_.parent_->activeInHierarchy_);
  // An unchanged effective state ends the walk here, so toggling an object under a hidden parent
  // reaches no hooks.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (Engine::Exists()) Engine::Get().OnActiveChanged(*this, now);
  // Children may be re-parented by hooks; walk a copy.
  std::vector<GameObject*> children = transform_.children_;
  for (GameObject* child : children) child->RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  // Taken before the move, which leaves the pointer null.
  Component& c = *component;
  components_.push_back(std::move(component));
  Engine::Get().OnComponentAttached(c);
}

}  // namespace engine
