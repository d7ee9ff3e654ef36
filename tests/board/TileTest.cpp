// A cell and its overlay: the touch rule, reset, set-up with its mine roll, pickups left on
// opening, the overlay's cover, digits and fade, and the board's discovery of single cells.
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/ItemDatabase.h"

namespace board_test {
namespace {

// Each test starts from a known 13 x 13 patch around the hero at (10, 10), so that random mines,
// crates and pickups of the generated board do not disturb the exact checks.
class TileTest : public BoardFixture {
 protected:
  void SetUp() override {
    StartBoard({0, 20, true, 21});
    ClearEnemiesAndPickups();
    // A covered, mine-free patch of floor with the hero in its middle.
    for (int y = 4; y <= 16; ++y)
      for (int x = 4; x <= 16; ++x) Cover(At(x, y));
    // The hero is placed after the covering, because Cover clears the player flag and closes the
    // cell he stands on.
    PutHero(10, 10);
    At(10, 10).isOpened = true;
  }
  // Pickups can lie on the board without being on the item list, so the tagged ones are destroyed
  // as well. The step lets the removals finish before a test counts anything.
  void ClearEnemiesAndPickups() {
    map->DestroyAllItems();
    for (const char* tag : {"Item", "Fish"})
      for (engine::GameObject* o : engine->FindGameObjectsWithTag(tag)) engine::Destroy(o);
    Steps(1);
  }
  // Makes a plain covered floor cell whatever it was before. Sprite 10 is the cover, while the
  // lower numbers used here are mine counts.
  void Cover(Tile& t) {
    t.SetTag("Tile");
    t.room = true;
    t.isOpened = t.isMine = t.isFlagged = t.isCross = t.isClearDoor = t.isBonusRoom = false;
    t.isPlayer = false;
    t.adjacentMine = 0;
    t.LoadSprite(10);
  }
  int Pickups() { return CountTagged("Item") + CountTagged("Fish"); }
  float OverlayAlpha(const Tile& t) { return t.numbers->render->color.a; }
};

// The board keeps each cell's walking bits for the path search; every change of a flag the
// search reads, and of the crate tag, must reach them.
TEST_F(TileTest, TheWalkingMapFollowsEveryChangeOfTheCell) {
  Tile& t = At(12, 12);
  // The bits are read from the grid at each call, at x + y * width, so each check sees what the
  // last change of a flag wrote there.
  auto bits = [&] { return map->Grid().walk[12 + 12 * map->width]; };
  const std::uint8_t both = Tile::kHeroWalks | Tile::kEnemyWalks;
  ASSERT_NE(map->Grid().walk, nullptr);
  EXPECT_EQ(bits(), 0) << "covered";
  t.isOpened = true;
  EXPECT_EQ(bits(), both);
  // The cell stays open from here on, and each flag is undone before the next is set. An enemy or
  // a flag thus blocks only the hero, and a cross only enemies.
  t.isEnemy = true;
  EXPECT_EQ(bits(), Tile::kEnemyWalks);
  t.isEnemy = false;
  t.isFlagged = true;
  EXPECT_EQ(bits(), Tile::kEnemyWalks);
  t.isFlagged = false;
  t.isCross = true;
  EXPECT_EQ(bits(), Tile::kHeroWalks);
  t.isCross = false;
  t.SetTag("Box");
  EXPECT_EQ(bits(), 0) << "a crate";
  // The crate tag blocked both walkers without closing the cell, so restoring the tag alone brings
  // both bits back.
  t.ChangeTileToNormal();
  EXPECT_EQ(bits(), both);
  t.gameObject().SetActive(false);  // a cell shown again starts covered
  t.gameObject().SetActive(true);
  EXPECT_EQ(bits(), 0);
  // A new board rebuilds the map from its own cells.
  map->NewMap();
  for (int y = 0; y < map->height; ++y)
    for (int x = 0; x < map->width; ++x)
      ASSERT_EQ(map->Grid().walk[x + y * map->width], At(x, y).WalkBits()) << x << "," << y;
}

TEST_F(TileTest, CoveredCellsOpenOnlyNextToTheHero) {
  const int before = gm->openTile;
  // Two columns from the hero is too far. The cell at (11, 9) further down is diagonal to him and
  // does count as next to him.
  Tile& far = At(12, 10);
  far.OnClick();
  EXPECT_FALSE(far.isOpened);
  EXPECT_EQ(gm->openTile, before);
  EXPECT_EQ(Shown(far), 10);

  Tile& near = At(11, 9);
  near.adjacentMine = 2;
  near.OnClick();
  EXPECT_TRUE(near.isOpened);
  EXPECT_EQ(gm->openTile, before + 1);
  EXPECT_EQ(Shown(near), 2);
  EXPECT_EQ(gm->targetTile.get(), &near);
  EXPECT_EQ(near.numbers->render->sprite, near.numbers->numbers[2]);
  // A cell with a count keeps a fully opaque overlay so that the digit stays readable, unlike an
  // empty cell, whose overlay fades.
  EXPECT_FLOAT_EQ(OverlayAlpha(near), 1.0f);
}

TEST_F(TileTest, MinesGoOffNextToTheHeroAndFlaggedMinesIgnoreTouches) {
  Tile& flagged = At(9, 9);
  // This mine lies next to the hero, so only the flag can be what stops the touch.
  flagged.isMine = flagged.isFlagged = true;
  flagged.OnClick();
  EXPECT_TRUE(flagged.isMine);
  EXPECT_FALSE(flagged.isOpened);

  Tile& distant = At(12, 12);
  distant.isMine = true;
  distant.OnClick();
  EXPECT_TRUE(distant.isMine);
  EXPECT_FALSE(distant.isOpened);

  const int hp = hero->hp;
  Tile& mine = At(11, 11);
  mine.isMine = true;
  // The mark is switched on first, so that its being off afterwards shows that the explosion
  // cleared it.
  mine.mineMark->SetActive(true);
  mine.OnClick();
  EXPECT_FALSE(mine.isMine);
  EXPECT_TRUE(mine.isOpened);
  EXPECT_FALSE(mine.mineMark->activeSelf());
  EXPECT_EQ(hero->hp, hp - 1);
}

TEST_F(TileTest, TouchingAnOpenedCellAsksForAWalkThere) {
  // Opens a straight corridor from the hero to the target, since covered cells cannot be walked.
  for (int y = 10; y <= 14; ++y) At(10, y).isOpened = true;
  Tile& target = At(10, 14);
  target.OnClick();
  EXPECT_EQ(gm->currentstate, GameManager::TurnState::PlayerMove);
  EXPECT_EQ(gm->targetx, 10);
  EXPECT_EQ(gm->targety, 14);
  // The path leaves out the hero's own cell and ends with the target: y = 11, 12, 13, 14 makes
  // four steps.
  EXPECT_EQ(gm->wayCount, 4);
  ASSERT_EQ(map->path.size(), 4u);
  EXPECT_EQ(map->path.back().get(), &target);
}

TEST_F(TileTest, OpeningShowsTheDoorCrossAndBonusMarkers) {
  Tile& door = At(9, 10);
  Tile& holy = At(11, 10);
  Tile& bonus = At(10, 11);
  door.isClearDoor = true;
  holy.isCross = true;
  bonus.isBonusRoom = true;
  // The door and cross figures exist once per map, so they are hidden first to show which touch
  // brings them up. The bonus marker belongs to its own cell.
  map->stageClear->SetActive(false);
  map->cross->SetActive(false);
  door.OnClick();
  EXPECT_TRUE(map->stageClear->activeSelf());
  EXPECT_FALSE(map->cross->activeSelf());
  holy.OnClick();
  EXPECT_TRUE(map->cross->activeSelf());
  EXPECT_FALSE(bonus.bonusStage->activeSelf());
  bonus.OnClick();
  EXPECT_TRUE(bonus.bonusStage->activeSelf());
}

TEST_F(TileTest, OpeningTheLastSafeCellLeavesTheBonusItem) {
  // Leaves exactly two safe cells to open. With 10 opened and 5 mines the total would be 17: the
  // first touch reaches 11 + 5 = 16, the second 12 + 5 = 17, and only then does the item appear.
  gm->allTile = gm->openTile + gm->allMine + 2;
  At(9, 9).OnClick();
  EXPECT_EQ(Pickups(), 0);
  EXPECT_TRUE(map->tempItem.empty());
  At(9, 11).OnClick();
  // Being on the temporary item list means that the bonus item is cleared with the level if nobody
  // picks it up.
  ASSERT_EQ(map->tempItem.size(), 1u);
  engine::GameObject* item = map->tempItem[0].get();
  EXPECT_EQ(item->name, quillavo::ItemDatabase::instance->items[5]->name);
  EXPECT_NEAR(item->transform().position().x, At(9, 11).WorldPosition().x, 1e-4f);
  EXPECT_FLOAT_EQ(item->transform().position().z, -2);
}

TEST_F(TileTest, AnEmptyCellFadesItsOverlayAndTheCoverComesBack) {
  Tile& t = At(11, 10);
  t.OnClick();
  EXPECT_EQ(Shown(t), 0);
  EXPECT_FLOAT_EQ(OverlayAlpha(t), 180.0f / 255.0f) << "the fade starts at the next tween step";
  // Halfway through, the overlay must be partly transparent, which rules out a jump to zero as
  // well as a fade that never starts.
  Steps(15);
  EXPECT_GT(OverlayAlpha(t), 0.05f);
  EXPECT_LT(OverlayAlpha(t), 0.6f);
  Steps(16);
  EXPECT_FLOAT_EQ(OverlayAlpha(t), 0.0f);
  // Loading the cover after the fade must restore its own opacity, and the two steps show that no
  // leftover tween pulls it down again.
  t.LoadSprite(10);
  Steps(2);
  EXPECT_EQ(Shown(t), 10);
  EXPECT_NEAR(OverlayAlpha(t), 180.0f / 255.0f, 1e-6f);
  EXPECT_EQ(t.numbers->render->sprite, t.numbers->numbers[10]);
}

TEST_F(TileTest, AMineKeepsItsCover) {
  Tile& t = At(11, 10);
  t.isMine = true;
  // Asking for a digit on a mined cell has no effect, so a count cannot give the mine away.
  t.LoadSprite(3);
  EXPECT_EQ(Shown(t), 10);
}

TEST_F(TileTest, ShownAgainTheCellStartsClean) {
  Tile& t = At(11, 10);
  // Every flag is set, with room already true from Cover, so one that the reset forgets shows up
  // below. Switching the object off and on is what triggers the reset.
  t.isMine = t.isFlagged = t.isOpened = t.isClearDoor = t.isCross = t.dig = t.isPlayer = true;
  t.isBonusRoom = t.isShop = t.isItem = t.flagMode = true;
  t.adjacentMine = 3;
  t.bonusStage->SetActive(true);
  t.mineMark->SetActive(true);
  t.numbers->LoadSprite(3);
  t.gameObject().SetActive(false);
  t.gameObject().SetActive(true);
  for (bool flag : std::initializer_list<bool>{t.isMine, t.isFlagged, t.isOpened, t.isClearDoor,
                                               t.isCross, t.dig, t.isPlayer, t.isBonusRoom,
                                               t.isShop, t.isItem, t.flagMode, t.room})
    EXPECT_FALSE(flag);
  EXPECT_EQ(t.adjacentMine, 3) << "counts and positions are kept";
  EXPECT_EQ(t.x, 11);
  EXPECT_FALSE(t.bonusStage->activeSelf());
  EXPECT_FALSE(t.mineMark->activeSelf());
  EXPECT_EQ(Shown(t), 10);
}

TEST_F(TileTest, SetUpRollsMinesByTheStageLevel) {
  // The mine chance is tested at level 10 of the saved game, where the expected share is 0.22:
  // about 4400 of 20000 rolls, with 240 allowed either side.
  save().level = 10;
  Tile& t = At(11, 10);
  const int before = gm->allMine;
  int mines = 0;
  const int rolls = 20000;
  for (int k = 0; k < rolls; ++k) {
    // Mine and room are set again before each roll, so that no result carries over from the
    // previous one.
    t.isMine = false;
    t.room = true;
    t.RoomSet();
    mines += t.isMine;
  }
  EXPECT_NEAR(static_cast<double>(mines) / rolls, 0.22, 0.012);
  // Each mine rolled must raise the board's total by one, as the check for the last safe cell
  // relies on that total.
  EXPECT_EQ(gm->allMine - before, mines);
  EXPECT_EQ(t.gameObject().tag, "Tile");
  EXPECT_TRUE(t.shadowTile->activeSelf());
  EXPECT_EQ(t.bj->sprite, t.normalTile);
  EXPECT_EQ(t.temp, gm->level);

  // A cell that is not room becomes a crate: no mine, no shadow and the crate sprite.
  // ChangeTileToNormal then restores the tag and the sprite.
  t.isMine = false;
  t.room = false;
  t.RoomSet();
  EXPECT_EQ(t.gameObject().tag, "Box");
  EXPECT_FALSE(t.isMine);
  EXPECT_FALSE(t.shadowTile->activeSelf());
  EXPECT_EQ(t.bj->sprite, t.boxTile);
  t.ChangeTileToNormal();
  EXPECT_EQ(t.gameObject().tag, "Tile");
  EXPECT_EQ(t.bj->sprite, t.normalTile);
}

TEST_F(TileTest, OpeningLeavesFishOrAHeartNowAndThen) {
  Tile& t = At(11, 10);
  const std::string first = quillavo::ItemDatabase::instance->items[0]->name;
  const std::string second = quillavo::ItemDatabase::instance->items[1]->name;
  const int rolls = 6000;
  for (int k = 0; k < rolls; ++k) t.ItemSet();
  const int a = CountObjects(first), b = CountObjects(second);
  EXPECT_NEAR(static_cast<double>(a) / rolls, 0.1, 0.015);
  // The second item is rolled only when the first did not appear, hence 0.9 * 0.025 = 0.0225, or
  // about 135 in 6000 rolls against 600 for the first.
  EXPECT_NEAR(static_cast<double>(b) / rolls, 0.9 * 0.025, 0.007);
  for (engine::GameObject* o : engine->FindGameObjectsWithTag("Fish"))
    EXPECT_FLOAT_EQ(o->transform().position().z, -2);

  // An opened cell, a mine and a cell that is not room must each leave nothing. Each state is
  // undone before the next, so one condition is tested at a time, and 300 rolls would otherwise
  // leave about 37 items.
  const int total = a + b;
  t.isOpened = true;
  for (int k = 0; k < 300; ++k) t.ItemSet();
  t.isOpened = false;
  t.isMine = true;
  for (int k = 0; k < 300; ++k) t.ItemSet();
  t.isMine = false;
  t.room = false;
  for (int k = 0; k < 300; ++k) t.ItemSet();
  EXPECT_EQ(CountObjects(first) + CountObjects(second), total);
}

TEST_F(TileTest, TheTouchMarkerFlashesAndFades) {
  Tile& t = At(11, 10);
  auto* marker = t.Selected->GetComponent<engine::SpriteRenderer>();
  t.SetTargetColor();
  EXPECT_FLOAT_EQ(marker->color.a, 1.0f);
  // The fade must be complete after 31 steps, the same count after which an empty cell's overlay
  // is gone.
  Steps(31);
  EXPECT_FLOAT_EQ(marker->color.a, 0.0f);
}

TEST_F(TileTest, DiscoverOpensOneCellAndLeavesFlagsMinesAndCratesAlone) {
  Tile& flagged = At(11, 10);
  flagged.isFlagged = true;
  flagged.adjacentMine = 1;
  map->Discover(11, 10);
  EXPECT_FALSE(flagged.isOpened);
  EXPECT_EQ(Shown(flagged), 10);

  Tile& mine = At(9, 10);
  mine.isMine = true;
  map->Discover(9, 10);
  EXPECT_FALSE(mine.isOpened);

  Tile& crate = At(10, 11);
  crate.SetTag("Box");
  map->Discover(10, 11);
  EXPECT_FALSE(crate.isOpened);
  // Coordinates outside the board must be ignored. The height itself is already one past the last
  // row.
  map->Discover(-1, 3);
  map->Discover(3, map->height);

  const int opened = gm->openTile;
  Tile& safe = At(10, 9);
  safe.adjacentMine = 2;
  map->Discover(10, 9);
  EXPECT_TRUE(safe.isOpened);
  EXPECT_EQ(Shown(safe), 2);
  EXPECT_EQ(gm->openTile, opened) << "only touches count opened cells";
  // An opened cell shows its new count and leaves no pickup.
  safe.adjacentMine = 3;
  const int pickups = Pickups();
  // Repeated discovery must not roll for a pickup again: at the usual odds, 200 rolls would leave
  // about 24.
  for (int k = 0; k < 200; ++k) map->Discover(10, 9);
  EXPECT_EQ(Shown(safe), 3);
  EXPECT_EQ(Pickups(), pickups);
}

TEST_F(TileTest, DiscoverShowsTheCrossOnceAndNeverTheDoor) {
  Tile& holy = At(11, 10);
  holy.isCross = true;
  map->cross->SetActive(false);
  map->Discover(11, 10);
  EXPECT_TRUE(map->cross->activeSelf());
  // The cross is hidden by hand, so a second discovery of the now opened cell would reveal itself
  // by showing it again.
  map->cross->SetActive(false);
  map->Discover(11, 10);
  EXPECT_FALSE(map->cross->activeSelf()) << "only the first opening shows the cross";

  Tile& door = At(9, 10);
  door.isClearDoor = true;
  map->stageClear->SetActive(false);
  // Discovery opens the door's cell without showing the door figure, whereas a touch on such a
  // cell does show it.
  map->Discover(9, 10);
  EXPECT_TRUE(door.isOpened);
  EXPECT_FALSE(map->stageClear->activeSelf());
}

TEST_F(TileTest, MineChecksAndOpenStatus) {
  Tile& crate = At(11, 10);
  crate.SetTag("Box");
  crate.isMine = true;
  EXPECT_FALSE(map->CheckMine(11, 10)) << "a crate never counts as a mine";
  At(9, 10).isMine = true;
  EXPECT_TRUE(map->CheckMine(9, 10));
  EXPECT_FALSE(map->CheckMine(-1, 0));
  EXPECT_FALSE(map->CheckMine(0, map->height));
  // Two neighbours carry the mine flag, but the one at (11, 10) is a crate, so the count is 1.
  map->AdjacentCount(10, 10);
  EXPECT_EQ(At(10, 10).adjacentMine, 1);

  Tile& t = At(10, 12);
  // The status is true only for a cell that is open and has no mines around it; either condition
  // alone is not enough.
  EXPECT_FALSE(map->TilesOpenStatus(10, 12));
  t.isOpened = true;
  EXPECT_TRUE(map->TilesOpenStatus(10, 12));
  t.adjacentMine = 1;
  EXPECT_FALSE(map->TilesOpenStatus(10, 12));
  EXPECT_EQ(map->PlayerTilePlace(), &At(10, 10));
}

TEST_F(TileTest, DiscoveryAroundTheHeroOpensItsExactPattern) {
  // A count of 2 under the hero opens only its own cell.
  At(10, 10).isOpened = false;
  // The cell was closed again just before, so the call itself has to open it.
  At(10, 10).adjacentMine = 2;
  hero->DiscoverAroundHero(10, 10);
  for (int y = 7; y <= 13; ++y)
    for (int x = 7; x <= 13; ++x) EXPECT_EQ(At(x, y).isOpened, x == 10 && y == 10) << x << "," << y;

  // On an empty cell: the 5 x 5 block around it without its four corners.
  At(10, 10).adjacentMine = 0;
  // The pattern has 25 - 4 = 21 cells: offset (2, 1) opens and (2, 2) does not. All cells around
  // have a count of 0, so opening that spread on through empty cells would reach the outer rings
  // also checked here.
  hero->DiscoverAroundHero(10, 10);
  for (int y = 6; y <= 14; ++y)
    for (int x = 6; x <= 14; ++x) {
      const int dx = std::abs(x - 10), dy = std::abs(y - 10);
      const bool expected = dx <= 2 && dy <= 2 && !(dx == 2 && dy == 2);
      EXPECT_EQ(At(x, y).isOpened, expected) << x << "," << y;
    }
}

TEST_F(TileTest, TheStartShowsItsCountsButNeverOnACrate) {
  Tile& up = At(10, 11);
  // The two kinds of crate are set apart: the lower one has only the tag and the right one only
  // lacks room. Either alone must keep the cover on.
  up.adjacentMine = 3;
  Tile& down = At(10, 9);  // a scattered crate: listed as room, never counted
  down.SetTag("Box");
  down.adjacentMine = 4;
  Tile& right = At(11, 10);  // a crate off the roads
  right.room = false;
  right.adjacentMine = 2;
  At(10, 10).adjacentMine = 1;
  map->SetLoadSprite(10, 10);
  EXPECT_EQ(Shown(At(10, 10)), 1);
  EXPECT_EQ(Shown(up), 3);
  EXPECT_EQ(Shown(down), 10) << "a crate keeps its cover, whatever count it last held";
  EXPECT_EQ(Shown(right), 10);
  EXPECT_EQ(Shown(At(9, 10)), 0);
  EXPECT_EQ(Shown(At(11, 11)), 10) << "diagonal neighbours are left alone";
}

TEST_F(TileTest, TheFiguresGoBackOffTheBoard) {
  map->GoObjectBack();
  // Both figures return to the same spot at negative coordinates, clear of the cells, whose
  // indices start at 0.
  EXPECT_EQ(map->stageClear->transform().position(), (engine::Vector3{-10, -10, -1}));
  EXPECT_EQ(map->cross->transform().position(), (engine::Vector3{-10, -10, -1}));
}

}  // namespace
}  // namespace board_test
