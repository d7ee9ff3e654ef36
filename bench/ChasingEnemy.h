// Puts one enemy of `kind` on an opened, safe cell 3 to 14 units from the hero, awake and ready
// to chase him, as the dungeon benchmarks want their twelve chasers. Draws its cells from the
// rule stream, so a seed always puts the enemies in the same places.
#pragma once

#include <cmath>
#include <cstddef>

#include "board/MapManager.h"
#include "board/Tile.h"
#include "enemies/EnemyMove.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/Transform.h"

namespace bench {

inline void PlaceChasingEnemy(quillavo::MapManager& board, const engine::Transform& hero,
                              const engine::TemplateRef& kind, engine::Random& rules) {
  const int n = static_cast<int>(board.rooms.size());
  const engine::Vector3 heroAt = hero.position();
  for (int tries = 0; tries < 10000; ++tries) {
    quillavo::Tile* t = board.rooms[static_cast<std::size_t>(rules.Int(0, n - 2))].get();
    if (!t || t->isMine || t->isPlayer || !t->isOpened) continue;
    const engine::Vector3 p = t->WorldPosition();
    const float dx = p.x - heroAt.x, dy = p.y - heroAt.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d <= 3.0f || d >= 14.0f) continue;  // far enough, and near enough to chase
    engine::GameObject& o = engine::Instantiate(*kind, {p.x, p.y, -1});
    auto* e = o.GetComponent<quillavo::EnemyMove>();
    e->row = t->x;
    e->col = t->y;
    e->readyToMove = true;
    e->moveOn = false;
    return;
  }
}

}  // namespace bench
