// The board as its builder wires it: alone (no hero, no run controller) it still builds whole
// layouts and takes blasts and touches; given a hero and a run it places the hero, counts the
// layout and the cells a touch opens for the run and takes its level, each through one link
// beside the piece it speaks for.
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/BoardHero.h"
#include "board/BoardRun.h"

namespace board_test {
namespace {

class BoardLinksTest : public BoardFixture {};

TEST_F(BoardLinksTest, ABoardWithoutHeroOrRunBuildsLayoutsAndTakesBlastsAndTouches) {
  BoardOptions alone;
  alone.withRun = false;
  StartBoard(alone);
  EXPECT_FALSE(map->hero);
  EXPECT_FALSE(map->run);
  EXPECT_EQ(ActiveCells(), map->width * map->height);

  for (int level = 0; level < 3; ++level) {
    map->NewMap();
    Steps(1);
    EXPECT_FALSE(map->rooms.empty()) << level;
    EXPECT_EQ(ActiveCells(), map->width * map->height) << level;
    int doors = 0;
    for (const auto& cell : map->rooms)
      if (cell && cell->isClearDoor) ++doors;
    EXPECT_EQ(doors, 1) << level;
    // Nobody stands on the board.
    EXPECT_EQ(map->PlayerTilePlace(), nullptr) << level;
  }

  // A mine set off "by the hero" hurts nobody; touches ask for nothing.
  Tile& cell = At(map->width / 2, map->height / 2);
  cell.isMine = true;
  map->BoomABomb(cell.x, cell.y, true);
  EXPECT_FALSE(cell.isMine);
  cell.isOpened = true;
  cell.OnClick();
  map->AddItem(cell.x, cell.y, 0);
  EXPECT_TRUE(cell.isFlagged);
}

TEST_F(BoardLinksTest, TheBuilderLinksTheBoardToTheHeroAndTheRunOnce) {
  StartBoard();
  ASSERT_TRUE(map->hero);
  ASSERT_TRUE(map->run);
  EXPECT_EQ(&map->hero->gameObject(), &hero->gameObject());
  EXPECT_EQ(&map->run->gameObject(), &gm->gameObject());

  // The layout put the hero on its start cell and told the run what it holds.
  Tile* start = map->PlayerTilePlace();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->x, hero->row);
  EXPECT_EQ(start->y, hero->col);
  EXPECT_TRUE(start->isPlayer);
  const engine::Vector3 standing =
      Tile::CellPosition(hero->row, hero->col) + engine::Vector3{0, 0, -5};
  EXPECT_EQ(hero->transform().position(), standing);
  EXPECT_EQ(gm->allTile, CountTagged("Tile") - 2);
  EXPECT_TRUE(gm->canclick);
  EXPECT_EQ(map->run->Level(), gm->level);

  // Linking again keeps the one link on each side.
  quillavo::LinkDungeonBoard(refs);
  int heroLinks = 0, runLinks = 0;
  for (const auto& c : hero->gameObject().components())
    if (dynamic_cast<quillavo::BoardHero*>(c.get())) ++heroLinks;
  for (const auto& c : gm->gameObject().components())
    if (dynamic_cast<quillavo::BoardRun*>(c.get())) ++runLinks;
  EXPECT_EQ(heroLinks, 1);
  EXPECT_EQ(runLinks, 1);
}

TEST_F(BoardLinksTest, ATouchNamesTheRunsTargetAndAnOpenedCellCountsForIt) {
  StartBoard();
  OpenField();
  PutHero(5, 5);
  const int opened = gm->openTile;
  // A covered safe cell next to the hero opens and counts; a far one does neither.
  Tile& near = At(6, 5);
  near.isOpened = false;
  near.OnClick();
  EXPECT_TRUE(near.isOpened);
  EXPECT_EQ(gm->openTile, opened + 1);
  EXPECT_EQ(gm->targetTile.get(), &near);
  Tile& far = At(9, 5);
  far.isOpened = false;
  far.OnClick();
  EXPECT_FALSE(far.isOpened);
  EXPECT_EQ(gm->openTile, opened + 1);
  EXPECT_EQ(gm->targetTile.get(), &far);
}

}  // namespace
}  // namespace board_test
