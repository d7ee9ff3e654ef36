// The live objects by scene as the driver reports them.
#include "content/LiveObjectsStateReport.h"

#include <cstddef>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace quillavo {

namespace {

// An object on its way out (it or a parent destroyed this frame, gone at the frame's end) is not
// counted: a scene's second copy of a lasting service destroys itself so in its first frame.
bool Going(const engine::GameObject& object) {
  for (const engine::Transform* t = &object.transform(); t; t = t->parent())
    if (t->gameObject().destroyPending()) return true;
  return false;
}

std::size_t Staying(const engine::Scene& scene) {
  std::size_t n = 0;
  for (const auto& object : scene.objects())
    if (!Going(*object)) ++n;
  return n;
}

}  // namespace

nlohmann::ordered_json LiveObjectsState(engine::Engine& engine) {
  nlohmann::ordered_json roots = nlohmann::ordered_json::array();
  for (const engine::GameObject* root : engine.persistentScene().roots())
    if (root && !Going(*root)) roots.push_back(root->name);
  return {{"active", Staying(engine.activeScene())},
          {"persistent", Staying(engine.persistentScene())},
          {"persistentRoots", std::move(roots)}};
}

}  // namespace quillavo
