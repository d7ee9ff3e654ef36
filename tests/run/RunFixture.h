// A headless dungeon built by the scene's own builders (board, enemies, title and cover, run
// interface, hero), started from the title, then flattened into a plain field of covered,
// mine-free floor cells so that each test lays out exactly the cells it needs.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ServiceFixture.h"
#include "board/FlatBoard.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "content/DungeonBoard.h"
#include "content/DungeonEnemies.h"
#include "content/DungeonHero.h"
#include "content/DungeonRefs.h"
#include "content/DungeonTitle.h"
#include "content/DungeonTutorial.h"
#include "content/DungeonUI.h"
#include "content/SceneKit.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "hero/Player.h"
#include "run/GameManager.h"

namespace run_test {

using quillavo::GameManager;
using quillavo::MapManager;
using quillavo::Player;
using quillavo::Tile;

class RunFixture : public testing_support::ServiceFixture {
 protected:
  quillavo::DungeonRefs refs;
  engine::Ref<GameManager> gm;
  engine::Ref<MapManager> map;
  engine::Ref<Player> hero;
  // Where the hero stands after Flatten.
  int homeX = 10, homeY = 10;
  // The device language the application starts with.
  std::string device = "fr";

  // The save record as the scene finds it.
  virtual void BeforeScene() {
    save().tutorial = true;
    save().moveTuto = true;
    save().tutoArrow = true;
    save().level = 0;
  }

  void SetUp() override {
    Boot(device);
    BeforeScene();
    audio().SoundMute(save().mute);  // as the home room does when it starts
    engine->RegisterScene("MineSweeper", [this](engine::Scene& s) { Build(s); });
    ASSERT_TRUE(engine->LoadSceneNow("MineSweeper"));
    Steps(2);
    ASSERT_TRUE(gm);
    ASSERT_TRUE(map);
    ASSERT_TRUE(hero);
    gm->bonusRoomChance = 0;
    gm->GameStart();
    Steps(90);  // the cover fades out and hides itself
    Flatten();
    engine->audio().TakePlayed();
  }

  virtual void Build(engine::Scene& s) {
    refs = {};
    refs.mainCamera =
        &quillavo::kit::MakeCamera(s, {3, 3}, 1.875f, engine::Color(0.04f, 0.035f, 0.06f));
    quillavo::BuildDungeonBoard(s, refs);
    quillavo::BuildDungeonEnemies(s, refs);
    quillavo::BuildDungeonTitle(s, refs);
    quillavo::BuildDungeonUI(s, refs);
    quillavo::BuildDungeonHero(s, refs);
    quillavo::BuildDungeonTutorial(s, refs);
    quillavo::LinkDungeonBoard(refs);
    quillavo::LinkDungeonEnemies(refs);
    quillavo::LinkDungeonTitle(refs);
    quillavo::LinkDungeonUI(refs);
    quillavo::LinkDungeonHero(refs);
    quillavo::LinkDungeonTutorial(refs);
    s.Create("LoadMusic").AddComponent<quillavo::LoadMusic>().sound = quillavo::SoundClips::Map;
    gm = refs.gameManager->GetComponent<GameManager>();
    map = refs.board->GetComponent<MapManager>();
    hero = refs.hero->GetComponent<Player>();
  }

  // Every cell becomes covered, mine-free floor (the outer ring crates); loose pickups,
  // enemies, flags and arrows go; the hero stands on (homeX, homeY) with the camera on him.
  void Flatten() {
    testing_support::FlattenBoard(*map, *engine);
    gm->wayCount = 0;
    gm->bonusRoom = false;
    gm->allTile = 100000;  // no completion bonus while tests open cells
    PlaceHero(homeX, homeY);
    Steps(1);
  }

  void PlaceHero(int x, int y) {
    if (Tile* here = map->GetTile(hero->row, hero->col)) here->isPlayer = false;
    Tile* cell = map->GetTile(x, y);
    cell->isOpened = true;
    cell->isPlayer = true;
    hero->row = x;
    hero->col = y;
    engine::Vector3 at = cell->transform().position();
    hero->transform().SetPosition({at.x, at.y, -5});
    gm->mainCam->transform().SetPosition({at.x, at.y, -10});
  }

  Tile* At(int x, int y) { return map->GetTile(x, y); }
  void Open(int x, int y) { At(x, y)->isOpened = true; }
  // Opens a straight line of cells from (x0, y0) to (x1, y1), both ends included.
  void OpenLine(int x0, int y0, int x1, int y1) {
    const int dx = (x1 > x0) - (x1 < x0), dy = (y1 > y0) - (y1 < y0);
    for (int x = x0, y = y0;; x += dx, y += dy) {
      Open(x, y);
      if (x == x1 && y == y1) break;
    }
  }

  engine::Vector2 ScreenOf(int x, int y) {
    return gm->mainCam->WorldToScreenPoint(At(x, y)->transform().position());
  }
  void Down(int x, int y) {
    engine->input().PushPointer(engine::PointerAction::Down, ScreenOf(x, y));
    engine->Step();
  }
  void Up() {
    engine->input().PushPointer(engine::PointerAction::Up, engine->input().pointerPosition());
    engine->Step();
  }
  // Presses a cell, holds it for `seconds` and releases it.
  void Touch(int x, int y, double seconds = 0.1) {
    Down(x, y);
    Steps(static_cast<int>(std::lround(seconds * 60)) - 1);
    Up();
  }
  void Seconds(double s) { Steps(static_cast<int>(std::lround(s * 60))); }

  int Arrows() {
    int n = 0;
    for (engine::GameObject* o : engine->FindGameObjectsWithTag("Arrow"))
      if (!o->destroyPending()) ++n;
    return n;
  }
  static bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
};

}  // namespace run_test
