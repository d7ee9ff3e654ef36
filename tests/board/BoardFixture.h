// A headless application with the dungeon's board as the scene builds it (pools, item
// database, "mm" with MapManager), a bare run controller and a bare hero, on a stage level of
// choice. The cells' pool holds exactly the board's cells.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/ServiceFixture.h"
#include "board/MapManager.h"
#include "board/Numbers.h"
#include "board/Tile.h"
#include "content/DungeonBoard.h"
#include "content/DungeonRefs.h"
#include "engine/SpriteRenderer.h"
#include "hero/Player.h"
#include "presentation/ObjectPooler.h"
#include "run/GameManager.h"

namespace board_test {

using quillavo::GameManager;
using quillavo::MapManager;
using quillavo::Player;
using quillavo::Tile;

struct BoardOptions {
  int stage = 0;        // SaveManager::level, the stage chosen at home
  int base = 20;        // the scene's base width and height
  bool withRun = true;  // a GameManager and a Player in the scene
  std::uint64_t seed = 1;
  int catNumber = 0;
  int runLevel = 1;  // GameManager::level
};

class BoardFixture : public testing_support::ServiceFixture {
 protected:
  quillavo::DungeonRefs refs;
  engine::Ref<MapManager> map;
  engine::Ref<GameManager> gm;
  engine::Ref<Player> hero;

  void StartBoard(const BoardOptions& options = {}) {
    Boot();
    save().level = options.stage;
    save().tutorial = true;
    save().catNumber = options.catNumber;
    engine->rules().Seed(options.seed);
    engine->RegisterScene("BoardTest", [this, options](engine::Scene& s) { Build(s, options); });
    ASSERT_TRUE(engine->LoadSceneNow("BoardTest"));
    Steps(1);  // the scene starts: the board builds its grid and first layout
    ASSERT_TRUE(map);
  }

  void Build(engine::Scene& s, const BoardOptions& options) {
    refs = {};
    engine::GameObject& camera = s.Create("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<engine::Camera>();
    refs.mainCamera = &camera;
    if (options.withRun) {
      auto& run = s.Create("GameManager").AddComponent<GameManager>();
      run.level = options.runLevel;
      gm = &run;
      refs.gameManager = &run.gameObject();
      engine::GameObject& body = s.Create("Player");
      hero = &body.AddComponent<Player>();
      hero->run = &run;
      refs.hero = &body;
    }
    quillavo::BuildDungeonBoard(s, refs);
    const int side = options.base + 3 * options.stage;
    refs.pooler->GetComponent<quillavo::ObjectPooler>()->pools[0].size = side * side;
    auto* board = refs.board->GetComponent<MapManager>();
    board->width = options.base;
    board->height = options.base;
    quillavo::LinkDungeonBoard(refs);
    map = board;
  }

  Tile& At(int x, int y) {
    Tile* t = map->GetTile(x, y);
    EXPECT_NE(t, nullptr) << x << "," << y;
    return *t;
  }
  int Shown(const Tile& t) { return t.numbers->overlay(); }
  int CountTagged(const std::string& tag) {
    int n = 0;
    engine->ForEachObject([&](engine::GameObject& o) {
      if (o.tag == tag && o.activeInHierarchy() && !o.destroyPending()) ++n;
    });
    return n;
  }
  int ActiveCells() {
    int n = 0;
    for (engine::GameObject* child : refs.pooler->transform().children())
      if (child->activeSelf() && child->GetComponent<Tile>()) ++n;
    return n;
  }

  // Every cell becomes opened, mine-free floor: a field on which paths and blasts are easy to
  // reason about.
  void OpenField() {
    for (int y = 0; y < map->height; ++y)
      for (int x = 0; x < map->width; ++x) {
        Tile& t = At(x, y);
        t.SetTag("Tile");
        t.room = true;
        t.isOpened = true;
        t.isMine = t.isFlagged = t.isCross = t.isEnemy = t.isPlayer = t.isClearDoor = false;
        t.adjacentMine = 0;
      }
  }
  void PutHero(int x, int y) {
    if (!hero) return;
    hero->row = x;
    hero->col = y;
    hero->transform().SetPosition(Tile::CellPosition(x, y) + engine::Vector3{0, 0, -5});
  }
};

}  // namespace board_test
