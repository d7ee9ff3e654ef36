// The whole game in one headless session, in the dungeon with a run started, the board then
// flattened into covered, mine-free floor (crates round the edge) so that each test lays out
// the cells it needs. Icons are pressed and dragged the way the driver's `drag` does it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/SaveManager.h"
#include "board/FlatBoard.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "content/GameSession.h"
#include "engine/AudioSystem.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "hero/Player.h"
#include "run/GameManager.h"

namespace tools_test {

using quillavo::GameManager;
using quillavo::MapManager;
using quillavo::Player;
using quillavo::Tile;

class ToolsFixture : public ::testing::Test {
 protected:
  std::unique_ptr<quillavo::GameSession> session;
  GameManager* gm = nullptr;
  MapManager* map = nullptr;
  Player* hero = nullptr;
  static constexpr int kHomeX = 10, kHomeY = 10;

  void SetUp() override { StartRun("fr"); }

  // Starts the application with a device language and begins a run in the dungeon.
  void StartRun(const std::string& device) {
    session.reset();
    quillavo::SessionOptions options;
    options.deviceLanguage = device;
    options.temporarySave = true;
    session = std::make_unique<quillavo::GameSession>(options);
    ASSERT_TRUE(session->Start());
    quillavo::SaveManager* save = quillavo::SaveManager::instance.get();
    ASSERT_NE(save, nullptr);
    save->tutorial = save->moveTuto = save->tutoArrow = true;
    ASSERT_TRUE(session->Enter("MineSweeper", 0, 3));
    Steps(2);
    gm = GameManager::instance.get();
    map = MapManager::instance.get();
    hero = Player::instance.get();
    ASSERT_TRUE(gm && map && hero);
    gm->bonusRoomChance = 0;
    gm->GameStart();
    Steps(120);  // the cover fades out and hides itself
    Flatten();
    engine().audio().TakePlayed();
  }

  engine::Engine& engine() { return session->engine(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine().Step();
  }

  void Flatten() {
    testing_support::FlattenBoard(*map, engine());
    gm->wayCount = 0;
    gm->allTile = 100000;  // no completion bonus while tests open cells
    Tile* home = At(kHomeX, kHomeY);
    home->isOpened = home->isPlayer = true;
    hero->row = kHomeX;
    hero->col = kHomeY;
    engine::Vector3 at = home->transform().position();
    hero->transform().SetPosition({at.x, at.y, -5});
    gm->mainCam->transform().SetPosition({at.x, at.y, -10});
    Steps(1);
  }

  Tile* At(int x, int y) { return map->GetTile(x, y); }
  engine::Vector2 ScreenOf(int x, int y) {
    return gm->mainCam->WorldToScreenPoint(At(x, y)->transform().position());
  }

  // A screen point over empty space left of the board (the camera turns to the left edge).
  engine::Vector2 OffBoard() {
    engine::Vector3 edge = At(1, kHomeY)->transform().position();
    gm->mainCam->transform().SetPosition({edge.x, edge.y, -10});
    return gm->mainCam->WorldToScreenPoint({-1.0f, edge.y, 0});
  }

  // The tool icons: "flagIcon" (mine flag), "catobj" (cat flag), "bombobj".
  engine::GameObject& Icon(const char* name) {
    engine::GameObject* o = engine().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  engine::Vector2 Anchored(const char* name) {
    return Icon(name).GetComponent<engine::RectTransform>()->anchoredPosition();
  }
  static const char* DriverName(const std::string& icon) {
    return icon == "flagIcon" ? "flag" : icon == "catobj" ? "catflag" : "bomb";
  }
  void Drag(const char* icon, engine::Vector2 to) {
    std::string error;
    ASSERT_TRUE(session->Drag(DriverName(icon), to, error)) << error;
  }
  void DragToCell(const char* icon, int x, int y) { Drag(icon, ScreenOf(x, y)); }
  // A press and release on the icon without moving.
  void PressIcon(const char* name) {
    engine::RectF r = Icon(name).GetComponent<engine::RectTransform>()->screenRect();
    engine::Vector2 c{r.x + r.w / 2, r.y + r.h / 2};
    engine().input().PushPointer(engine::PointerAction::Down, c);
    Steps(1);
    engine().input().PushPointer(engine::PointerAction::Up, c);
    Steps(1);
  }

  int FlagsOfKind(const char* templateName) {
    int n = 0;
    for (auto& ref : map->flags)
      if (engine::GameObject* o = ref.get(); o && !o->destroyPending() && o->name == templateName)
        ++n;
    return n;
  }
  bool Played(const std::string& sound) {
    for (const std::string& s : engine().audio().TakePlayed())
      if (s == sound) return true;
    return false;
  }
};

}  // namespace tools_test
