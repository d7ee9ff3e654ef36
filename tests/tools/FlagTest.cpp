// The flag icons: where a dragged flag may be planted, what it costs, and the icon's return.
#include <string>

#include "ToolsFixture.h"
#include "engine/Text.h"

namespace tools_test {
namespace {

using Flags = ToolsFixture;

// The cell every drop aims at, beside the hero.
constexpr int kX = 12, kY = 10;

// Covered and Nothing need no setup: Flatten already leaves the cell covered, and for Nothing the
// drop goes off the board instead.
enum class Under { Covered, Opened, Flagged, Crate, BonusRoom, Nothing };

// icon is the scene object's name, which the fixture maps to the driver's own name for the drag.
// planted tells whether the drop should add a flag.
struct DropCase {
  const char* name;
  const char* icon;
  Under under;
  bool planted;
};

// Both icons obey the same rules about where a flag may stand; they differ in the cost and in the
// name of the planted object.
TEST_F(Flags, DropRules) {
  const DropCase cases[] = {
      {"mine flag on a covered cell", "flagIcon", Under::Covered, true},
      {"mine flag on an opened cell", "flagIcon", Under::Opened, true},
      {"mine flag on a flagged cell", "flagIcon", Under::Flagged, false},
      {"mine flag on a crate", "flagIcon", Under::Crate, false},
      {"mine flag on the bonus room", "flagIcon", Under::BonusRoom, false},
      {"mine flag off the board", "flagIcon", Under::Nothing, false},
      {"cat flag on a covered cell", "catobj", Under::Covered, true},
      {"cat flag on an opened cell", "catobj", Under::Opened, true},
      {"cat flag on a flagged cell", "catobj", Under::Flagged, false},
      {"cat flag on a crate", "catobj", Under::Crate, false},
      {"cat flag on the bonus room", "catobj", Under::BonusRoom, false},
      {"cat flag off the board", "catobj", Under::Nothing, false},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row starts from a fresh board, so a flag, crate or bonus room from one row cannot
    // decide the next.
    Flatten();
    const bool cat = std::string(c.icon) == "catobj";
    hero->fakeflag = 2;
    const engine::Vector2 home = Anchored(c.icon);
    Tile* cell = At(kX, kY);
    switch (c.under) {
      case Under::Opened:
        cell->isOpened = true;
        break;
      case Under::Flagged:
        map->AddItem(kX, kY, 0);
        break;
      case Under::Crate:
        cell->SetTag("Box");
        break;
      case Under::BonusRoom:
        cell->isBonusRoom = true;
        break;
      default:
        break;
    }
    // Counted after the setup, so in the flagged rows the flag already standing there is part of
    // it and the refused drop must add nothing.
    const std::size_t before = map->flags.size();
    if (c.under == Under::Nothing) {
      Drag(c.icon, OffBoard());
    } else {
      DragToCell(c.icon, kX, kY);
    }
    EXPECT_EQ(Anchored(c.icon), home);
    EXPECT_EQ(map->flags.size(), before + (c.planted ? 1 : 0));
    // Reads as (cat && planted) ? 1 : 2. Of the two cat flags in stock one goes only when a cat
    // flag is really planted; a refused drop and any mine flag leave both.
    EXPECT_EQ(hero->fakeflag, cat && c.planted ? 1 : 2);
    if (c.planted) {
      EXPECT_TRUE(cell->isFlagged);
      EXPECT_TRUE(cell->isOpened);
      // A new flag is appended, so the last entry is the one just dropped.
      EXPECT_EQ(map->flags.back()->name, cat ? "fakeflag" : "flag");
      const engine::Vector3 at = map->flags.back()->transform().position();
      EXPECT_FLOAT_EQ(at.x, cell->transform().position().x);
      // The hero stands at z -5 and the camera at -10, so the flag lies behind the hero as the
      // camera sees them.
      EXPECT_FLOAT_EQ(at.z, -1.5f);
    }
    if (c.under == Under::Crate) {
      // Unlike a bomb, a flag leaves the crate whole.
      EXPECT_EQ(cell->gameObject().tag, "Box");
    }
    if (c.under == Under::BonusRoom) {
      EXPECT_FALSE(cell->isFlagged);
    }
  }
}

TEST_F(Flags, CatFlagCostsOneAndUpdatesItsLabelsMineFlagCostsNothing) {
  hero->fakeflag = 3;
  DragToCell("catobj", kX, kY);
  EXPECT_EQ(hero->fakeflag, 2);
  for (const char* label : {"fakeflagText1", "fakeflagText2"})
    EXPECT_EQ(Icon(label).GetComponent<engine::Text>()->text, "2") << label;

  const int fish = hero->fish, bombs = hero->bomb, pens = hero->pen;
  // Row 10 is left out because the cat flag above already stands there, and a flagged cell would
  // refuse the drop.
  for (int y : {8, 9, 11, 12}) DragToCell("flagIcon", kX, y);
  EXPECT_EQ(FlagsOfKind("flag"), 4);
  EXPECT_EQ(hero->fakeflag, 2);
  EXPECT_EQ(hero->fish, fish);
  EXPECT_EQ(hero->bomb, bombs);
  EXPECT_EQ(hero->pen, pens);
}

TEST_F(Flags, EmptyCatFlagStockIgnoresTheDragButThePressStillTells) {
  hero->fakeflag = 0;
  gm->language = GameManager::Language::Korean;
  const engine::Vector2 home = Anchored("catobj");
  // The icon's centre on the screen, worked out once while it is at rest. The second press below
  // can use it again because the icon has not left its place.
  const engine::Vector2 from = [&] {
    engine::RectF r = Icon("catobj").GetComponent<engine::RectTransform>()->screenRect();
    return engine::Vector2{r.x + r.w / 2, r.y + r.h / 2};
  }();
  engine().input().PushPointer(engine::PointerAction::Down, from);
  Steps(1);
  // The hint belongs to the press, not to the drag, so it comes even with nothing in stock.
  EXPECT_EQ(hero->message(), "가짜 고양이로 적을 유인");
  engine().input().PushPointer(engine::PointerAction::Move, ScreenOf(kX, kY));
  Steps(1);
  EXPECT_EQ(Anchored("catobj"), home);  // it does not follow the finger
  engine().input().PushPointer(engine::PointerAction::Up, ScreenOf(kX, kY));
  Steps(1);
  EXPECT_TRUE(map->flags.empty());
  EXPECT_FALSE(At(kX, kY)->isFlagged);
  EXPECT_EQ(hero->fakeflag, 0);

  // With stock the same move carries it along.
  hero->fakeflag = 1;
  engine().input().PushPointer(engine::PointerAction::Down, from);
  Steps(1);
  engine().input().PushPointer(engine::PointerAction::Move, ScreenOf(kX, kY));
  Steps(1);
  engine::RectF r = Icon("catobj").GetComponent<engine::RectTransform>()->screenRect();
  // Checked before the release, while the icon should be centred under the finger to within half a
  // pixel.
  EXPECT_NEAR(r.x + r.w / 2, ScreenOf(kX, kY).x, 0.5f);
  EXPECT_NEAR(r.y + r.h / 2, ScreenOf(kX, kY).y, 0.5f);
  engine().input().PushPointer(engine::PointerAction::Up, ScreenOf(kX, kY));
  Steps(1);
  EXPECT_EQ(Anchored("catobj"), home);
  EXPECT_EQ(hero->fakeflag, 0);
  EXPECT_EQ(FlagsOfKind("fakeflag"), 1);
}

TEST_F(Flags, DroppingAFlagDoesNotWalkOrOpenAnything) {
  DragToCell("flagIcon", kX, kY);
  Steps(30);
  EXPECT_EQ(hero->row, kHomeX);
  EXPECT_EQ(hero->col, kHomeY);
  // This cell lies between the hero and the flag; a drop read as a touch on the board could have
  // opened it or sent the hero through it.
  EXPECT_FALSE(At(kX - 1, kY)->isOpened);
  EXPECT_FALSE(gm->click);
}

// language is a plain number so that a row can hold a value without flag texts: with 7 both flag
// icons say nothing, while the bomb icon still gives its English words.
struct MessageCase {
  int language;
  const char* mineFlag;
  const char* catFlag;
  const char* bomb;
};

TEST_F(Flags, PressMessagesFollowTheRunLanguage) {
  const MessageCase cases[] = {
      {0, "지뢰 표시용 깃발", "가짜 고양이로 적을 유인", "폭탄 설치"},
      {1, "A flag to mark a mine.", "Lure an enemy into the flag.", "Drag a bomb"},
      {2, "地雷の目印に立てる旗", "敵を誘く.", "Drag a bomb"},
      {7, "", "", "Drag a bomb"},
  };
  hero->fakeflag = 0;  // the messages come whatever the stocks
  hero->bomb = 0;
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.language);
    // Set straight on the running game without a new session, so the words have to be picked at
    // the moment of the press.
    gm->language = static_cast<GameManager::Language>(c.language);
    const std::pair<const char*, const char*> icons[] = {
        {"flagIcon", c.mineFlag}, {"catobj", c.catFlag}, {"bombobj", c.bomb}};
    for (const auto& [icon, words] : icons) {
      SCOPED_TRACE(icon);
      // An old message still showing would be mistaken for the new one, and in the rows that
      // expect no words it would fail the check. The assertion after the wait makes sure the slate
      // is empty before each press.
      Steps(130);  // the last message has cleared
      ASSERT_EQ(hero->message(), "");
      PressIcon(icon);
      EXPECT_EQ(hero->message(), words);
    }
  }
}

}  // namespace
}  // namespace tools_test
