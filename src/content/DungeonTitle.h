// The dungeon's title and cover: the cave in the rock wall, the cat walking up past two fish
// (Intro), its speech bubble, the title's four fade-ins, the start control, and the
// full-screen cover (HideCanvas).
#pragma once

namespace engine {
class Scene;
}

namespace quillavo {

struct DungeonRefs;
class GameManager;
class HideCanvas;
class Intro;
class MapManager;
class Player;

// Builds the title's objects and overlay and the cover. Fills refs.intro (the title's world
// objects), refs.introPlay (the start control, bound to "GameManager.GameStart"), refs.cover
// ("hidecanvas", shown over everything, hidden until a transition shows it), refs.introCanvas
// (the title's overlay), refs.introCat with its refs.chat, refs.fish1, refs.fish2 and
// refs.cave, and refs.temp1 ... refs.temp4 (the title's fade-ins).
void BuildDungeonTitle(engine::Scene& scene, DungeonRefs& refs);
// Points the cover's introUI at the title's overlay and the intro at the main camera, links the
// cover and the intro to the board, the run and the hero, puts the camera over the title's
// world (which lies away from the board), and has the intro start again once the whole scene
// has started.
void LinkDungeonTitle(DungeonRefs& refs);
// Gives the cover what it asks of the board and the run: a new map behind it, the run's level
// and the board's hint panels, and the title's fade-ins once the title is back. A missing piece
// leaves its part undone.
void LinkCover(HideCanvas& cover, MapManager* board, GameManager* run);
// Gives the intro the hero's voice: the intro's loop while the cat walks, a pickup sound for
// each fish it eats.
void LinkIntro(Intro& intro, Player* hero);

}  // namespace quillavo
