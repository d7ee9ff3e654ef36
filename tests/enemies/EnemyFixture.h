// A headless dungeon scene around a small board drawn as text: a run controller, the hero, the
// board with its pools and marker templates, and enemies made from the game's own templates.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ServiceFixture.h"
#include "board/Item.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "board/XY.h"
#include "content/DungeonBoard.h"
#include "content/DungeonBoardLinks.h"
#include "content/DungeonEnemies.h"
#include "content/DungeonHero.h"
#include "content/DungeonRefs.h"
#include "content/SceneKit.h"
#include "enemies/EnemyMove.h"
#include "engine/SpriteRenderer.h"
#include "hero/Player.h"
#include "presentation/ObjectPooler.h"
#include "run/GameManager.h"

namespace enemy_test {

using quillavo::EnemyMove;
using quillavo::GameManager;
using quillavo::MapManager;
using quillavo::Player;
using quillavo::Tile;

class EnemyFixture : public testing_support::ServiceFixture {
 protected:
  // The board, top row first. '#' crate, '.' opened floor, 'c' covered floor, '+' the holy
  // cross (opened), 'H' the hero (opened), 'F' a flagged mine, 'f' a flag on safe floor,
  // 'k' a cat flag on safe floor, 'm' an opened mine without a flag. Markers are laid in
  // reading order.
  virtual std::vector<std::string> Layout() const = 0;

  quillavo::DungeonRefs refs;
  engine::Ref<MapManager> board;
  engine::Ref<Player> hero;
  engine::Ref<GameManager> run;
  int width = 0, height = 0;

  void SetUp() override {
    Boot();
    save().tutorial = true;
    const std::vector<std::string> rows = Layout();
    height = static_cast<int>(rows.size());
    width = static_cast<int>(rows.front().size());
    engine->RegisterScene("EnemyTest", [this](engine::Scene& s) { Build(s); });
    ASSERT_TRUE(engine->LoadSceneNow("EnemyTest"));
    Steps(1);
    ASSERT_TRUE(board && hero && run);
    board->MapInit();
    Steps(1);  // the cells reset themselves when shown
    Apply(rows);
  }

  void Build(engine::Scene& s) {
    refs = {};
    refs.mainCamera = &quillavo::kit::MakeCamera(s, {0, 0}, 3, engine::Color::Black());
    refs.canvas = &quillavo::kit::MakeCanvas(s, "Canvas");
    run = &s.Create("GameManager").AddComponent<GameManager>();
    refs.gameManager = &run->gameObject();

    engine::GameObject& pool = s.Create("ObjectPooler");
    pool.AddComponent<quillavo::ObjectPooler>(std::vector<quillavo::ObjectPooler::Pool>{
        {"room", quillavo::MakeTileTemplate(), width * height},
        {"explosion", quillavo::MakeEffectTemplate("explosion", "explosion_", 6, true), 4}});

    engine::GameObject& mm = s.Create("mm");
    auto& map = mm.AddComponent<MapManager>();
    map.width = width;
    map.height = height;
    map.SetEnabled(false);  // the layout is drawn by the test, not generated
    map.flag = quillavo::MakeFlagTemplate(false);
    map.fakeflag = quillavo::MakeFlagTemplate(true);
    map.bombTimer = quillavo::MakeBombTimerTemplate();
    map.explosion = quillavo::MakeEffectTemplate("explosion", "explosion_", 6, false);
    map.maxHpUp = quillavo::MakePickupTemplate(static_cast<int>(quillavo::ItemType::MaxHpUp));
    map.fakeflagItem = quillavo::MakePickupTemplate(static_cast<int>(quillavo::ItemType::FakeFlag));
    map.bomb = quillavo::MakePickupTemplate(static_cast<int>(quillavo::ItemType::Bomb));
    board = &map;
    refs.board = &mm;

    quillavo::BuildDungeonHero(s, refs);
    quillavo::LinkDungeonHero(refs);
    quillavo::LinkBoardToHeroAndRun(map, refs.hero, refs.gameManager);
    hero = refs.hero->GetComponent<Player>();
  }

  void Apply(const std::vector<std::string>& rows) {
    for (int line = 0; line < height; ++line)
      for (int x = 0; x < width; ++x) {
        const int y = height - 1 - line;
        const char c = rows[static_cast<std::size_t>(line)][static_cast<std::size_t>(x)];
        Tile& t = *board->GetTile(x, y);
        const bool floor = c != '#';
        t.room = floor;
        t.SetTag(floor ? "Tile" : "Box");
        t.isOpened = floor && c != 'c';
        t.isMine = c == 'F' || c == 'm';
        t.isCross = c == '+';
        t.isPlayer = false;
        if (c == 'F' || c == 'f') board->AddItem(x, y, 0);
        if (c == 'k') board->AddItem(x, y, 1);
        if (c == 'H') PlaceHero(x, y);
      }
  }

  Tile& Cell(int x, int y) { return *board->GetTile(x, y); }

  void PlaceHero(int x, int y) {
    if (Tile* old = board->GetTile(hero->row, hero->col)) old->isPlayer = false;
    hero->row = x;
    hero->col = y;
    const engine::Vector3 p = Tile::CellPosition(x, y);
    hero->transform().SetPosition({p.x, p.y, -5});
    Cell(x, y).isPlayer = true;
  }

  // An enemy made from the game's template on cell (x, y), awake after one frame.
  EnemyMove& Spawn(EnemyMove::EnemyType type, int x, int y) {
    engine::TemplateRef t = type == EnemyMove::EnemyType::ghost ? quillavo::MakeGhostTemplate()
                            : type == EnemyMove::EnemyType::moveBomb
                                ? quillavo::MakeMoveBombTemplate()
                                : quillavo::MakePumpkinTemplate();
    const engine::Vector3 p = Tile::CellPosition(x, y);
    engine::GameObject& o = engine::Instantiate(*t, {p.x, p.y, -1});
    auto* enemy = o.GetComponent<EnemyMove>();
    enemy->row = x;
    enemy->col = y;
    Steps(1);
    enemy->StartBehavior();
    return *enemy;
  }

  engine::GameObject* FlagAt(int x, int y) {
    for (auto& f : board->flags)
      if (f)
        if (auto* xy = f->GetComponent<quillavo::XY>(); xy && xy->x == x && xy->y == y)
          return f.get();
    return nullptr;
  }

  void Seconds(double s) { Steps(static_cast<int>(s * 60 + 0.5)); }
  // Steps until `done` holds, at most `limit` seconds; true when it held.
  template <class Pred>
  bool StepUntil(Pred done, double limit) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (done()) return true;
      engine->Step();
    }
    return done();
  }
};

}  // namespace enemy_test
