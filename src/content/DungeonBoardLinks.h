// The board's links to the dungeon's hero and run controller: a BoardHero that speaks for
// Player and a BoardRun that speaks for GameManager, each kept beside the piece it speaks for.
#pragma once

namespace engine {
class GameObject;
}

namespace quillavo {

class MapManager;

// Gives `map` its hero and its run from the objects that carry Player and GameManager. Either
// may be missing: the board then stands alone on that side.
void LinkBoardToHeroAndRun(MapManager& map, engine::GameObject* hero,
                           engine::GameObject* runController);

}  // namespace quillavo
