// Blasts by cause (a mine set off by touch, by an enemy, a timed bomb, a crate broken by a
// bomb), the counts they refresh, the camera shake, and the timed bomb's fuse.
#include <gtest/gtest.h>

#include <map>

#include "board/BoardFixture.h"
#include "board/BombTimer.h"
#include "engine/BoxCollider2D.h"
#include "presentation/CamShake.h"

namespace board_test {
namespace {

// Clears a board of its own pickups, fish and enemies, then places the hero, two neighbouring
// mines and a crate. Most tests call the map's blast methods directly and read the outcome from
// the cells, the tags and the scene's objects; on the cleared board, a pickup found afterwards
// comes from the blast under test. Mine counts are stored in the cells, so planting a mine by hand
// has to be followed by Recount. The fuse test steps the engine instead and follows the bomb
// through a reference that turns false once it is destroyed.
class BlastTest : public BoardFixture {
 protected:
  void SetUp() override {
    StartBoard({0, 20, true, 33});
    map->DestroyAllItems();
    for (const char* tag : {"Item", "Fish", "Enemy"})
      for (engine::GameObject* o : engine->FindGameObjectsWithTag(tag)) engine::Destroy(o);
    // Destroyed objects linger until the engine steps; this lets them go before the field is laid
    // out.
    Steps(1);
    OpenField();
    PutHero(10, 10);
    // Cell (11, 10) touches the first mine only, while (13, 12) and the crate at (12, 12) touch
    // both. The counts expected below follow from this.
    At(12, 11).isMine = true;
    At(13, 11).isMine = true;
    At(12, 12).SetTag("Box");
    Recount();
  }
  // Crates are passed over, since a crate gets its count when it is broken.
  void Recount() {
    for (int y = 0; y < map->height; ++y)
      for (int x = 0; x < map->width; ++x)
        if (!At(x, y).IsBox()) map->AdjacentCount(x, y);
  }
  // The pickups lying on the board, by template name.
  std::map<std::string, int> Pickups() {
    std::map<std::string, int> out;
    // Objects waiting to be destroyed can still be found by tag, so they are left out of the
    // count.
    for (engine::GameObject* o : engine->FindGameObjectsWithTag("Item"))
      if (!o->destroyPending()) ++out[o->name];
    return out;
  }
  int PickupCount() {
    int n = 0;
    for (auto& [name, count] : Pickups()) n += count;
    return n;
  }
  bool Shaking() { return map->gameObject().GetComponent<quillavo::CamShake>()->shake; }
};

TEST_F(BlastTest, AMineSetOffByTheHeroHurtsHimAndLeavesNothing) {
  // Set so that losing the ghost shows after the hit.
  hero->withGhost = true;
  const int hp = hero->hp;
  ASSERT_EQ(At(11, 10).adjacentMine, 1);
  ASSERT_EQ(At(13, 12).adjacentMine, 2);
  map->BoomABomb(12, 11, true);
  EXPECT_FALSE(At(12, 11).isMine);
  EXPECT_TRUE(At(13, 11).isMine) << "only the blast's own mine goes";
  EXPECT_EQ(At(12, 12).gameObject().tag, "Box") << "crates around stay";
  // (11, 10) touched just the mine that went, so 1 becomes 0. (13, 12) and the blast's own cell
  // still touch the mine at (13, 11) and show 1.
  EXPECT_EQ(At(11, 10).adjacentMine, 0);
  EXPECT_EQ(At(13, 12).adjacentMine, 1);
  EXPECT_EQ(At(12, 11).adjacentMine, 1);
  EXPECT_EQ(Shown(At(13, 12)), 1) << "opened cells show their new counts";
  EXPECT_EQ(hero->hp, hp - 1);
  EXPECT_FALSE(hero->withGhost);
  EXPECT_EQ(PickupCount(), 0);
  EXPECT_TRUE(Shaking());
  // The blast is the pooled explosion, placed on the cell.
  bool placed = false;
  for (engine::GameObject* child : refs.pooler->transform().children())
    if (child->name == "explosion" && child->activeSelf())
      placed = child->transform().position().xy() == At(12, 11).WorldPosition().xy();
  EXPECT_TRUE(placed);
}

TEST_F(BlastTest, AMineSetOffByAnEnemyAlwaysLeavesOneOfThreePickups) {
  const int hp = hero->hp;
  std::map<std::string, int> kinds;
  for (int k = 0; k < 300; ++k) {
    // The blast clears both flags, so they are set again for each round.
    At(12, 11).isMine = At(12, 11).isFlagged = true;
    map->BoomABomb(12, 11, false);
    EXPECT_FALSE(At(12, 11).isFlagged);
  }
  kinds = Pickups();
  EXPECT_EQ(hero->hp, hp);
  EXPECT_TRUE(map->tempItem.empty());
  // Must come before the lookups below, because reading a map by an absent name would add it.
  ASSERT_EQ(kinds.size(), 3u);
  // 300 blasts over three equal kinds give about 100 of each. The spread is about 8, so a margin
  // of 30 leaves room for chance.
  for (const char* name : {"maxHpUp", "fakeflagItem", "bomb"}) EXPECT_NEAR(kinds[name], 100, 30);
}

TEST_F(BlastTest, ABombLeavesAPickupOnlyOnACrateOrWhenAnEnemySetItOff) {
  // The scene may already hold explosions, pooled ones among them, so the new copy is measured
  // against this count.
  const int blasts = CountObjects("explosion");
  map->BoomABomb(12, 11, false, 0);
  EXPECT_FALSE(At(12, 11).isMine);
  EXPECT_EQ(PickupCount(), 0);
  EXPECT_EQ(CountObjects("explosion"), blasts + 1) << "a new copy of the explosion";
  map->BoomABomb(12, 12, false, 0);
  EXPECT_EQ(PickupCount(), 1) << "a crate's cell";
  EXPECT_EQ(At(12, 12).gameObject().tag, "Box") << "the blast does not break the crate";
  // A plain cell again, but the last argument is 1 instead of 0, and now a pickup is left.
  map->BoomABomb(5, 5, false, 1);
  EXPECT_EQ(PickupCount(), 2);
  EXPECT_TRUE(map->tempItem.empty());
}

TEST_F(BlastTest, OnlyBlastsNearTheHeroShakeTheCamera) {
  // The far blast comes first, because a shake already started would hide whether this one set it
  // off. Cells are 0.3 units apart: 5 cells make 1.5 units, 4 make 1.2.
  map->BoomABomb(15, 10, false, 0);  // 1.5 units away
  EXPECT_FALSE(Shaking());
  map->BoomABomb(14, 10, false, 0);  // 1.2 units away
  EXPECT_TRUE(Shaking());
}

TEST_F(BlastTest, ABrokenCrateBecomesFloorAndOftenLeavesAPickup) {
  const int tries = 700;
  int left = 0;
  for (int k = 0; k < tries; ++k) {
    Tile& crate = At(12, 12);
    // The same cell is turned back into a closed crate for each round, so the room list gains it
    // once per round.
    crate.SetTag("Box");
    crate.isOpened = false;
    crate.room = false;
    const std::size_t rooms = map->rooms.size();
    const std::size_t items = map->tempItem.size();
    map->CrashABox(12, 12, nullptr);
    EXPECT_TRUE(crate.isOpened);
    EXPECT_EQ(crate.gameObject().tag, "Tile");
    EXPECT_FALSE(crate.room) << "its room flag is not changed";
    ASSERT_EQ(map->rooms.size(), rooms + 1);
    EXPECT_EQ(map->rooms.back().get(), &crate);
    // Both mines touch this cell. Recount skipped it as a crate, so the 2 is worked out as it
    // breaks.
    EXPECT_EQ(crate.adjacentMine, 2);
    EXPECT_EQ(Shown(crate), 2);
    left += static_cast<int>(map->tempItem.size() - items);
  }
  // 4/7 of 700 is 400 pickups; the margin of 0.06 allows 42 either way.
  EXPECT_NEAR(static_cast<double>(left) / tries, 4.0 / 7.0, 0.06);
  EXPECT_EQ(PickupCount(), left) << "every pickup of a crate is a loose item of the level";
  EXPECT_EQ(Pickups().count("showAllMine"), 1u);
}

TEST_F(BlastTest, BreakingTheCrateThatHoldsTheCrossShowsTheCross) {
  map->cross->SetActive(false);
  Tile& crate = At(12, 12);
  crate.isCross = true;
  crate.isOpened = false;
  map->CrashABox(12, 12, nullptr);
  EXPECT_TRUE(map->cross->activeSelf());
  EXPECT_TRUE(crate.isCross);

  // The cross is hidden again and a crate without the isCross mark is broken, to show that the
  // mark decides and not the breaking.
  map->cross->SetActive(false);
  At(5, 5).SetTag("Box");
  map->CrashABox(5, 5, nullptr);
  EXPECT_FALSE(map->cross->activeSelf()) << "any other crate leaves the cross as it is";
}

TEST_F(BlastTest, ATimedBombGoesOffAfter102TicksWithoutHurtingTheHero) {
  Tile& cell = At(11, 11);
  cell.isMine = true;  // a bomb dropped on a covered mine opens the cell
  Recount();
  const int hp = hero->hp;
  const double placed = engine->time();
  map->AddItem(11, 11, 2);
  ASSERT_EQ(map->flags.size(), 1u);
  EXPECT_FALSE(cell.isFlagged) << "a timed bomb does not flag its cell";
  engine::Ref<engine::GameObject> bomb = map->flags[0];
  EXPECT_NEAR(bomb->transform().position().x, 3.6f, 1e-5f);
  EXPECT_NEAR(bomb->transform().position().y, 3.6f, 1e-5f);
  EXPECT_FLOAT_EQ(bomb->transform().position().z, -1.5f);
  auto* timer = bomb->GetComponent<quillavo::BombTimer>();
  int ticks = 0;
  double wentOff = 0;
  // The 12 second cap makes a fuse that does not end fail the test instead of hanging it.
  while (bomb && engine->time() - placed < 12) {
    // Read before the step, since the step may destroy the timer. The last reading therefore lacks
    // the final tick: 101 + 1 = 102, which at 0.1 seconds a tick is the 10.2 seconds below.
    ticks = timer->ticks();
    Steps(1);
    // The blast is timed when the bomb leaves the list of flags, which may come before its object
    // is gone.
    if (!map->flags.empty() && wentOff == 0) continue;
    if (wentOff == 0) wentOff = engine->time() - placed;
  }
  EXPECT_EQ(ticks + 1, 102);
  EXPECT_NEAR(wentOff, 10.2, 1.0 / 60 + 1e-6);
  EXPECT_FALSE(bomb) << "the bomb is gone";
  EXPECT_FALSE(cell.isMine);
  EXPECT_TRUE(cell.isOpened);
  EXPECT_EQ(Shown(cell), cell.adjacentMine);
  EXPECT_EQ(hero->hp, hp);
  EXPECT_EQ(PickupCount(), 0);
}

TEST_F(BlastTest, AnEnemyRunningIntoATimedBombDiesInItsBlast) {
  map->AddItem(11, 11, 2);
  engine::Ref<engine::GameObject> bomb = map->flags[0];
  auto* timer = bomb->GetComponent<quillavo::BombTimer>();
  engine::GameObject& stranger = engine->Create("stranger");
  auto& strangerShape = stranger.AddComponent<engine::BoxCollider2D>();
  // The handler is called directly, so no physics contact is needed. This shape's object has no
  // "Enemy" tag and must leave the bomb alone.
  timer->OnTriggerEnter2D(strangerShape);
  EXPECT_EQ(map->flags.size(), 1u) << "only enemies set it off";

  engine::GameObject& enemy = engine->Create("ghost");
  enemy.tag = "Enemy";
  auto& shape = enemy.AddComponent<engine::BoxCollider2D>();
  engine::Ref<engine::GameObject> enemyRef = &enemy;
  Steps(6);
  timer->OnTriggerEnter2D(shape);
  Steps(1);
  EXPECT_TRUE(map->flags.empty());
  EXPECT_FALSE(bomb);
  EXPECT_FALSE(enemyRef);
  EXPECT_EQ(PickupCount(), 1) << "a pickup is always left";
  Steps(120);
  EXPECT_EQ(PickupCount(), 1) << "no second blast from the fuse";
}

}  // namespace
}  // namespace board_test
