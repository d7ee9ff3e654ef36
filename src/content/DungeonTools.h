// The dungeon's marking tools: the mine-flag, cat-flag and bomb icons and draw mode.
#pragma once

namespace engine {
class Scene;
}

namespace quillavo {

struct DungeonRefs;

void BuildDungeonTools(engine::Scene& scene, DungeonRefs& refs);
void LinkDungeonTools(DungeonRefs& refs);

}  // namespace quillavo
