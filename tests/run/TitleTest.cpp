// The dungeon as the game builds it, on its title: the camera shows the title's little world
// (not the board built at scene start), the run's panels draw over the title, and the start
// control takes the camera to the hero.
#include <gtest/gtest.h>

#include "app/ServiceFixture.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "content/GameScenes.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "hero/Player.h"
#include "run/GameManager.h"

namespace run_test {
namespace {

class TitleTest : public testing_support::ServiceFixture {
 protected:
  void SetUp() override {
    Boot();
    save().tutorial = true;
    save().level = 2;
    engine->RegisterScene("MineSweeper", quillavo::BuildDungeonScene);
    ASSERT_TRUE(engine->LoadSceneNow("MineSweeper"));
    Steps(2);
    camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    cat = engine->Find("introCat");
    ASSERT_TRUE(cat);
  }

  bool InView(const engine::GameObject& o) const {
    const engine::RectF view = camera->ViewRect();
    const engine::Vector3 p = o.transform().position();
    return p.x > view.x && p.x < view.x + view.w && p.y > view.y && p.y < view.y + view.h;
  }
  static int CanvasOrder(const engine::GameObject* o) {
    auto* canvas = o ? o->GetComponentInParent<engine::Canvas>() : nullptr;
    return canvas ? canvas->sortingOrder : -1;
  }

  engine::Camera* camera = nullptr;
  engine::Ref<engine::GameObject> cat;  // found by name while the title is shown
};

TEST_F(TitleTest, TheTitleShowsTheWalkingCatAndNoCellOfTheBoard) {
  for (const char* name : {"introCat", "cave", "fish1", "fish2"}) {
    engine::GameObject* o = engine->Find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_TRUE(InView(*o)) << name;
  }
  quillavo::MapManager* map = quillavo::MapManager::instance.get();
  ASSERT_NE(map, nullptr);
  int cells = 0, seen = 0;
  for (int x = 0; x < map->width; ++x)
    for (int y = 0; y < map->height; ++y)
      if (quillavo::Tile* t = map->GetTile(x, y)) {
        ++cells;
        if (t->gameObject().activeInHierarchy() && InView(t->gameObject())) ++seen;
      }
  EXPECT_GT(cells, 0) << "the board is built at scene start";
  EXPECT_EQ(seen, 0);
}

TEST_F(TitleTest, TheOfferAfterADeathOnTheTitleLiesOverIt) {
  quillavo::Player* hero = quillavo::Player::instance.get();
  quillavo::GameManager* gm = quillavo::GameManager::instance.get();
  ASSERT_TRUE(hero && gm);
  ASSERT_NE(CanvasOrder(hero->askAd.get()), -1);
  EXPECT_GT(CanvasOrder(hero->askAd.get()), CanvasOrder(gm->introPlay.get()));
}

TEST_F(TitleTest, TheStartControlTakesTheCameraToTheHero) {
  ASSERT_TRUE(engine->operations().Call("GameManager.GameStart"));
  Steps(2);
  quillavo::Player* hero = quillavo::Player::instance.get();
  ASSERT_NE(hero, nullptr);
  EXPECT_TRUE(InView(hero->gameObject()));
  EXPECT_FALSE(InView(*cat));
}

}  // namespace
}  // namespace run_test
