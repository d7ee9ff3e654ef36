// The dungeon's interface: the run controller's object, the status display, the message strip
// and dig control, the result picture, the found-piece panel, the offer panel and its curtain,
// the level hint panels, the bonus-room panel and the settings panel.
#pragma once

namespace engine {
class Scene;
}

namespace quillavo {

struct DungeonRefs;

// Makes the "GameManager" object (refs.gameManager; its run level from the stage chosen at
// home), the canvas "DungeonCanvas" (refs.canvas when no other builder made one first) and the
// status display "UIIcon" (refs.statusDisplay, hidden until a run starts). Puts every object
// it makes that another builder needs into the field of refs named as the field that refers to
// it: the hero's labels and icons ("hpText1", "hpText2", "totalHpText1", "totalHpText2",
// "fishText", "fishText1", "penText", "penText1", "fakeflagText1", "fakeflagText2", "bombText1",
// "bombText2", "goldfishText1", "goldfishText2", "levelText1", "levelText2", "desc1", "heart",
// "fishobj", "catobj", "bombobj", "askAd"), the run's panels ("resultImg", "findItem", "setting",
// "BonusStagePanel", "targetinbonusroom", "GhostDesc", "BombManDesc", "DieDesc",
// "findAllFlag" and their texts "GhostDesc1", "GhostDesc2", "BombManDesc1", "BombManDesc2",
// "dieDescText1", "dieDescText2", "allFlagDesc1", "allFlagDesc2"), the curtain "fadeImg",
// the picker placeholder "empty" and, when no other builder made it, the guide arrow template
// "arrow" (refs.arrow). The death caption and tempObj come from the hero and board
// builders; run this builder before the hero's, which puts its caption on refs.canvas.
void BuildDungeonUI(engine::Scene& scene, DungeonRefs& refs);

// Sets the run controller's scene references from refs, the found-piece panel's picture,
// caption, curtain and offer panel, and the board's hint panels.
void LinkDungeonUI(DungeonRefs& refs);

}  // namespace quillavo
