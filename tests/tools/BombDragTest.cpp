// The bomb icon: every drop spends a bomb; a crate breaks at once, a floor cell takes a timed
// bomb, anything else takes nothing.
#include "ToolsFixture.h"
#include "engine/Text.h"

namespace tools_test {
namespace {

using Bombs = ToolsFixture;

// Two cells along x from the hero's home at (10, 10), so a drop here does not land on the hero's
// own cell.
constexpr int kX = 12, kY = 10;

enum class Under { Floor, Crate, Flagged, BonusRoom, HeroCell, Nothing };

// timedBomb means exactly one "bombTimer" stands among the map's flags after the drop; false means
// none does.
struct BombCase {
  const char* name;
  Under under;
  bool timedBomb;
};

TEST_F(Bombs, EveryDropSpendsABombAndPlacesWhatSuits) {
  const BombCase cases[] = {
      {"a covered floor cell", Under::Floor, true},   {"a crate", Under::Crate, false},
      {"a flagged cell", Under::Flagged, false},      {"the bonus room", Under::BonusRoom, true},
      {"the hero's own cell", Under::HeroCell, true}, {"nothing at all", Under::Nothing, false},
  };
  for (const BombCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The timer count below is an absolute 1 or 0, not a difference, so a timer left by an earlier
    // row would fail a later one. The call also puts the camera back over the hero after OffBoard
    // has moved it.
    Flatten();
    hero->bomb = 3;
    const engine::Vector2 home = Anchored("bombobj");
    int x = kX, y = kY;
    if (c.under == Under::HeroCell) x = kHomeX, y = kHomeY;
    Tile* cell = At(x, y);
    if (c.under == Under::Crate) cell->SetTag("Box");
    if (c.under == Under::Flagged) map->AddItem(x, y, 0);
    if (c.under == Under::BonusRoom) cell->isBonusRoom = true;
    const std::size_t rooms = map->rooms.size();
    // Taken after the setup, so a flag planted by AddItem is already counted and must survive the
    // drop.
    const int flagsBefore = FlagsOfKind("flag");

    if (c.under == Under::Nothing)
      Drag("bombobj", OffBoard());
    else
      DragToCell("bombobj", x, y);

    EXPECT_EQ(hero->bomb, 2);
    EXPECT_EQ(Icon("bombText1").GetComponent<engine::Text>()->text, "2");
    EXPECT_EQ(Anchored("bombobj"), home);
    EXPECT_EQ(FlagsOfKind("bombTimer"), c.timedBomb ? 1 : 0);
    EXPECT_EQ(FlagsOfKind("flag"), flagsBefore);
    if (c.timedBomb) {
      EXPECT_TRUE(cell->isOpened);
      EXPECT_FALSE(cell->isFlagged);
    }
    if (c.under == Under::Crate) {
      EXPECT_EQ(cell->gameObject().tag, "Tile");
      EXPECT_TRUE(cell->isOpened);
      // The broken crate turns into an ordinary open tile and joins the map's room list, which
      // grows by exactly one.
      EXPECT_EQ(map->rooms.size(), rooms + 1);
    }
    EXPECT_EQ(hero->hp, hero->maxhp);  // a dropped bomb never hurts the hero
  }
}

TEST_F(Bombs, TheLastBombIsSpentThenTheIconStaysPut) {
  hero->bomb = 1;
  const engine::Vector2 home = Anchored("bombobj");
  DragToCell("bombobj", kX, kY);
  EXPECT_EQ(hero->bomb, 0);
  EXPECT_EQ(FlagsOfKind("bombTimer"), 1);

  // The pointer is driven by hand here because the icon must be looked at in mid-drag. After the
  // release it would be back home anyway, and the check would prove nothing.
  engine::RectF r = Icon("bombobj").GetComponent<engine::RectTransform>()->screenRect();
  engine().input().PushPointer(engine::PointerAction::Down, {r.x + r.w / 2, r.y + r.h / 2});
  Steps(1);
  engine().input().PushPointer(engine::PointerAction::Move, ScreenOf(kX, kY + 2));
  Steps(1);
  EXPECT_EQ(Anchored("bombobj"), home);
  engine().input().PushPointer(engine::PointerAction::Up, ScreenOf(kX, kY + 2));
  Steps(1);
  EXPECT_EQ(hero->bomb, 0);
  EXPECT_EQ(FlagsOfKind("bombTimer"), 1);
  EXPECT_FALSE(At(kX, kY + 2)->isOpened);
}

TEST_F(Bombs, ADroppedBombBurnsItsFuseAndGoesOff) {
  hero->bomb = 1;
  At(kX, kY)->isMine = true;
  DragToCell("bombobj", kX, kY);
  ASSERT_EQ(FlagsOfKind("bombTimer"), 1);
  // At 60 steps a second, 600 steps are 10 s and the 30 after them reach 10.5 s, so the fuse has
  // to end inside that half second.
  Steps(600);  // 10 s: still burning
  EXPECT_EQ(FlagsOfKind("bombTimer"), 1);
  Steps(30);
  EXPECT_EQ(FlagsOfKind("bombTimer"), 0);
  EXPECT_FALSE(At(kX, kY)->isMine);
  EXPECT_TRUE(At(kX, kY)->isOpened);
  EXPECT_EQ(hero->hp, hero->maxhp);
}

}  // namespace
}  // namespace tools_test
