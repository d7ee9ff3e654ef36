// HideCanvas: the dungeon's full-screen cover. Fading it in hides the board before the game
// leaves for the room; fading it out reveals a new map or the title again.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace quillavo {

class HideCanvas : public engine::Component {
 public:
  static engine::Ref<HideCanvas> instance;

  // The cover; only its opacity changes.
  engine::Ref<engine::Image> render;
  // The title screen's interface, shown again by ShowWhenDie.
  engine::Ref<engine::GameObject> introUI;

  // The help panels a new level may open with.
  enum class LevelHint { None, Die, FindAllFlag, Ghost, BombMan };
  // What the cover asks of the scene, set by its builder: the board to build a new map behind
  // it, the run's level and the board's panel for a hint, and the run to start the title's
  // fade-ins once the title is back. Each one left empty is skipped.
  std::function<void()> newMap;
  std::function<int()> runLevel;
  std::function<engine::GameObject*(LevelHint)> hintPanel;
  std::function<void()> titleShown;

  // The hint a run level opens with: death at 3 and 4, flags at 5 and 6, ghosts at 10 and 11,
  // walking bombs at 20 and 21, none otherwise.
  static LevelHint HintForLevel(int level);

  void Awake() override;
  void OnDestroy() override;

  // Fades in, then loads "Home".
  void StartHide();
  // Fades out and hides itself, and shows the level's hint panel.
  void StartShow();
  // Fades in, hides the pooled objects, then loads "Home".
  void HideWhenDie();
  // Shows the title again, fades out, hides itself and starts the title's fade-ins.
  void ShowWhenDie();
  // A new board (MapManager.NewMap) behind the cover, shown fully opaque first; the board's
  // ShowNextLevel then reveals it with StartShow.
  void StartFirstGame();
  void NewMap();

  engine::Sequence Hide();
  engine::Sequence hideoutWhendie();
  engine::Sequence Show();
  engine::Sequence showWhenDie();

 private:
  // Shows the hint panel of the run's level, if it has one.
  void ShowLevelHint();
};

}  // namespace quillavo
