// HideCanvas: the dungeon's full-screen cover. Fading it in hides the board before the game
// leaves for the room; fading it out reveals a new map or the title again.
#pragma once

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
  // The hint panel of a run level: "DieDesc", "findAllFlag", "GhostDesc", "BombManDesc" or
  // nothing.
  void ShowLevelHint();
};

}  // namespace quillavo
