// The dungeon's tutorial panel with its five pages, the walking and holding hints, and the settings
// panel.
#pragma once

namespace engine {
class Scene;
}

namespace quillavo {

struct DungeonRefs;

void BuildDungeonTutorial(engine::Scene& scene, DungeonRefs& refs);
void LinkDungeonTutorial(DungeonRefs& refs);

}  // namespace quillavo
