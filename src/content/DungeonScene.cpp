// The dungeon scene: the title, the board, the hero, the enemies and the run's interface, each
// made by its own builder and then linked to one another before anything wakes.
#include "app/AudioManager.h"
#include "app/LoadMusic.h"
#include "content/DungeonBoard.h"
#include "content/DungeonEnemies.h"
#include "content/DungeonHero.h"
#include "content/DungeonRefs.h"
#include "content/DungeonShop.h"
#include "content/DungeonTitle.h"
#include "content/DungeonTools.h"
#include "content/DungeonTutorial.h"
#include "content/DungeonUI.h"
#include "content/GameScenes.h"
#include "content/SceneKit.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"

namespace quillavo {

void BuildDungeonScene(engine::Scene& scene) {
  DungeonRefs refs;
  refs.mainCamera = &kit::MakeCamera(scene, {0, 0}, 1.875f, engine::Color(0.04f, 0.035f, 0.06f));
  refs.canvas = &kit::MakeCanvas(scene, "Canvas");

  BuildDungeonUI(scene, refs);
  BuildDungeonTitle(scene, refs);
  BuildDungeonBoard(scene, refs);
  BuildDungeonHero(scene, refs);
  BuildDungeonEnemies(scene, refs);
  BuildDungeonTools(scene, refs);
  BuildDungeonTutorial(scene, refs);
  BuildDungeonShop(scene, refs);

  LinkDungeonTitle(refs);
  LinkDungeonBoard(refs);
  LinkDungeonHero(refs);
  LinkDungeonEnemies(refs);
  LinkDungeonUI(refs);
  LinkDungeonTools(refs);
  LinkDungeonTutorial(refs);
  LinkDungeonShop(refs);

  scene.Create("LoadMusic").AddComponent<LoadMusic>().sound = SoundClips::Map;
}

}  // namespace quillavo
