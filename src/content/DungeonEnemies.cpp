// The dungeon's enemy templates: picture, animation, trigger shape (with a moving body, so that
// timed bombs feel them), EnemyMove and Fade. Ghosts and walking bombs start transparent and
// come into view when their first cell is opened; the pumpkin is always seen.
#include "content/DungeonEnemies.h"

#include <memory>
#include <string>
#include <vector>

#include "board/MapManager.h"
#include "content/DungeonRefs.h"
#include "content/SceneKit.h"
#include "enemies/EnemyMove.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Assets.h"
#include "engine/BoxCollider2D.h"
#include "engine/Engine.h"
#include "engine/FrameEffect.h"
#include "engine/Rigidbody2D.h"
#include "engine/SpriteRenderer.h"
#include "presentation/Fade.h"

namespace quillavo {

namespace {

using engine::AnimatorController;
using engine::Color;
using engine::GameObject;
using engine::Scene;

constexpr float kEnemyShape = 0.2f;  // the trigger square, a little smaller than a cell
// MoveBombController looks for this name in the loaded art and gives it to the event it builds, so
// either controller raises the same event.
constexpr const char* kExplosionEvent = "MoveBombExplosion";

// The walking bomb's controller: the art's "enemy_bombman" when it carries the explosion (a
// bool "boom" and the event at the end of the blast), else the one built here.
std::shared_ptr<const AnimatorController> MoveBombController() {
  // The loaded controller is used only if it passes both checks below; a failed load or a failed
  // check falls through to the built one.
  if (auto loaded = AnimatorController::Load("enemy_bombman")) {
    const int boom = loaded->FindParameter("boom");
    bool hasEvent = false;
    // The event may sit in any state; its place within the blast is not checked.
    for (const auto& state : loaded->states())
      for (const auto& event : state.events) hasEvent = hasEvent || event.name == kExplosionEvent;
    // The index test must stay first: a negative boom means there is no such parameter, and the
    // next operand uses it as an index. A "boom" of another type than Bool is refused as well.
    if (boom >= 0 &&
        loaded->parameters()[static_cast<std::size_t>(boom)].type ==
            AnimatorController::ParameterType::Bool &&
        hasEvent)
      return loaded;
  }
  auto built = std::make_shared<AnimatorController>();
  built->AddParameter("boom", AnimatorController::ParameterType::Bool, 0);
  built->AddState("Walk", {"bombman_right_0", "bombman_right_1"}, 4, true);
  // Four pictures counted from 0 make 3 the last one, so the explosion event comes at the end of
  // the blast. Change the number along with the picture list.
  built
      ->AddState("Boom", {"bombman_boom_0", "bombman_boom_1", "bombman_boom_2", "bombman_boom_3"},
                 6, false)
      .AddEvent(3, kExplosionEvent);
  // Leads to the blast from whatever state is playing. No transition back to Walk is added, so the
  // blast is the end of this controller's path.
  built->AddAnyStateTransition("Boom").When("boom");
  return built;
}

// Makes the parts the three enemies share. Opacity is the starting alpha: 0 for the ghost and the
// walking bomb, 1 for the pumpkin. The caller still has to add the animation and call AddMover.
GameObject& EnemyBody(Scene& scene, const std::string& name, const std::string& sprite,
                      float opacity) {
  GameObject& o = scene.Create(name);
  o.tag = "Enemy";
  auto& renderer =
      o.AddComponent<engine::SpriteRenderer>(engine::Engine::Get().assets().GetSprite(sprite));
  renderer.sortingLayerName = "Enemy";
  renderer.color = Color(1, 1, 1, opacity);
  auto& shape = o.AddComponent<engine::BoxCollider2D>(engine::Vector2{kEnemyShape, kEnemyShape});
  shape.isTrigger = true;
  o.AddComponent<engine::Rigidbody2D>();
  return o;
}

void AddMover(GameObject& o, EnemyMove::EnemyType type, float speed) {
  auto& fade = o.AddComponent<Fade>();
  fade.render = o.GetComponent<engine::SpriteRenderer>();
  fade.spd = kGhostFadeSpeed;
  auto& mover = o.AddComponent<EnemyMove>();
  mover.type = type;
  mover.spd = speed;
  // Fade and EnemyMove sit on the same object, so the mover's reference stays within one enemy.
  mover.fade = &fade;
}

}  // namespace

engine::TemplateRef MakeGhostTemplate() {
  return kit::MakeTemplate("ghost", "ghost_0", [](Scene& scene) -> GameObject& {
    GameObject& o = EnemyBody(scene, "ghost", "ghost_0", 0);
    o.AddComponent<engine::FrameEffect>(
        std::vector<std::string>{"ghost_0", "ghost_1", "ghost_2", "ghost_3"}, 6,
        engine::FrameEffect::WhenDone::Loop);
    AddMover(o, EnemyMove::EnemyType::ghost, kGhostSpeed);
    return o;
  });
}

engine::TemplateRef MakeMoveBombTemplate() {
  return kit::MakeTemplate("MoveBomb", "bombman_right_0", [](Scene& scene) -> GameObject& {
    GameObject& o = EnemyBody(scene, "MoveBomb", "bombman_right_0", 0);
    // An Animator is used here, not a looping FrameEffect as for the other two, because this enemy
    // must leave its walk for the blast and raise an event from it.
    o.AddComponent<engine::Animator>(MoveBombController());
    AddMover(o, EnemyMove::EnemyType::moveBomb, kMoveBombSpeed);
    return o;
  });
}

engine::TemplateRef MakePumpkinTemplate() {
  return kit::MakeTemplate("pumpkin", "pumpkin_0", [](Scene& scene) -> GameObject& {
    GameObject& o = EnemyBody(scene, "pumpkin", "pumpkin_0", 1);
    o.AddComponent<engine::FrameEffect>(std::vector<std::string>{"pumpkin_0", "pumpkin_1"}, 4,
                                        engine::FrameEffect::WhenDone::Loop);
    AddMover(o, EnemyMove::EnemyType::pumpkin, kPumpkinSpeed);
    return o;
  });
}

void BuildDungeonEnemies(Scene&, DungeonRefs& refs) {
  refs.ghost = MakeGhostTemplate();
  refs.MoveBomb = MakeMoveBombTemplate();
  refs.pumpkin = MakePumpkinTemplate();
}

// Run this after the board builder and BuildDungeonEnemies. Without a board or its MapManager it
// does nothing, and before the enemies are built it would hand over empty templates. The pumpkin
// is not passed on and stays in refs.
void LinkDungeonEnemies(DungeonRefs& refs) {
  if (!refs.board) return;
  auto* board = refs.board->GetComponent<MapManager>();
  if (!board) return;
  board->ghost = refs.ghost;
  board->MoveBomb = refs.MoveBomb;
}

}  // namespace quillavo
