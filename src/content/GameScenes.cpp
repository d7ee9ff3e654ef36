// Scene registration.
#include "content/GameScenes.h"

#include "engine/Engine.h"

namespace quillavo {

// Ties each scene name to its build function; GameSession later loads by these names.
void RegisterGameScenes(engine::Engine& engine) {
  engine.RegisterScene(kHomeScene, BuildHomeScene);
  engine.RegisterScene(kDungeonScene, BuildDungeonScene);
}

}  // namespace quillavo
