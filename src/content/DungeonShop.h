// The dungeon's fish shop panel.
#pragma once

namespace engine {
class Scene;
}

namespace quillavo {

struct DungeonRefs;

void BuildDungeonShop(engine::Scene& scene, DungeonRefs& refs);
void LinkDungeonShop(DungeonRefs& refs);

}  // namespace quillavo
