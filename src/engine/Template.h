// A template ("prefab"): a named builder that makes a fresh object tree, plus the data that
// behaviours read from it without building it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"

namespace engine {

class Scene;

struct Template {
  std::string name;
  std::string sprite;  // the sprite asset shown by the template's root, if any
  // Builds the tree in `scene` and returns its root. Components added here get Awake and
  // OnEnable only once the builder has returned, so the builder may set their fields first.
  std::function<GameObject&(Scene& scene)> build;
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace engine
