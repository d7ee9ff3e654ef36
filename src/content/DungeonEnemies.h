// The dungeon's enemy templates: the ghost, the walking bomb and the pumpkin, each with its
// picture, animation, trigger shape, EnemyMove and Fade.
#pragma once

#include "engine/Template.h"

namespace engine {
class Scene;
}

namespace quillavo {

struct DungeonRefs;

// Tuning values of the enemies.
inline constexpr float kGhostSpeed = 0.45f;  // world units per second, per axis
inline constexpr float kMoveBombSpeed = 0.35f;
inline constexpr float kPumpkinSpeed = 0.4f;
inline constexpr float kGhostFadeSpeed = 0.8f;  // opacity per second while a ghost appears

engine::TemplateRef MakeGhostTemplate();
engine::TemplateRef MakeMoveBombTemplate();
engine::TemplateRef MakePumpkinTemplate();

// Puts the templates into refs.ghost, refs.MoveBomb and refs.pumpkin.
void BuildDungeonEnemies(engine::Scene& scene, DungeonRefs& refs);
// Hands the ghost and walking-bomb templates to the board (MapManager.ghost, .MoveBomb).
void LinkDungeonEnemies(DungeonRefs& refs);

}  // namespace quillavo
