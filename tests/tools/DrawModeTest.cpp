// Draw mode: the pen it costs, the line a press-drag-release leaves, the box along the line,
// and the lines' end with the level.
#include <optional>
#include <string>
#include <vector>

#include "ToolsFixture.h"
#include "engine/BoxCollider2D.h"
#include "engine/LineRenderer.h"
#include "engine/Operations.h"
#include "engine/Text.h"
#include "tools/DrawLine.h"

namespace tools_test {
namespace {

using quillavo::DrawLine;

// A missing drawModeOn object counts as not drawing, and is tested before the pointer is used.
bool Drawing(GameManager* gm) {
  return gm->drawModeOn && gm->drawModeOn->activeInHierarchy();
}

// Only direct children of tempObj are looked at, and those already marked for destruction are left
// out, so a line counts as gone as soon as its removal is asked for.
std::vector<engine::GameObject*> Lines(GameManager* gm) {
  std::vector<engine::GameObject*> lines;
  for (engine::GameObject* o : gm->tempObj->transform().children())
    if (!o->destroyPending() && o->name == "Line") lines.push_back(o);
  return lines;
}

class DrawModeTest : public ToolsFixture {
 protected:
  // Goes through the named operation, not the icon. A failed ASSERT here marks the test as failed
  // but returns only from this helper, so the test body runs on.
  void Switch() { ASSERT_TRUE(engine().operations().Call("GameManager.DrawMode")); }
  engine::Vector2 Screen(engine::Vector3 world) { return gm->mainCam->WorldToScreenPoint(world); }
  // Press at one world point, drag in a few steps and release at another.
  void DrawStroke(engine::Vector3 from, engine::Vector3 to) {
    // A step follows each pointer event so that the game handles press, moves and release in
    // separate frames.
    engine().input().PushPointer(engine::PointerAction::Down, Screen(from));
    Steps(1);
    // The moves land at 1/4, 2/4, 3/4 and 4/4 of the way: a stroke from x = 0 to x = 4 passes 1,
    // 2, 3 and 4. The last one is already at the release point. The divisor must stay a float,
    // since i / 4 in integers would give 0 until the end.
    for (int i = 1; i <= 4; ++i) {
      engine().input().PushPointer(engine::PointerAction::Move,
                                   Screen(from + (to - from) * (i / 4.0f)));
      Steps(1);
    }
    engine().input().PushPointer(engine::PointerAction::Up, Screen(to));
    Steps(1);
  }
  // The cell's position with z set to 0, the depth the finished line is expected to have.
  engine::Vector3 Cell(int x, int y) {
    engine::Vector3 p = At(x, y)->transform().position();
    return {p.x, p.y, 0};
  }
};

TEST_F(DrawModeTest, WithoutPensTheSwitchWarnsInTheStartUpLanguage) {
  // Korean has its own words, while French and Japanese both get the English ones.
  for (const auto& [device, words] :
       {std::pair{"ko", "펜이 부족합니다."}, std::pair{"fr", "Need more pen"},
        std::pair{"ja", "Need more pen"}}) {
    SCOPED_TRACE(device);
    // The device language is given to a new session, so each row starts the whole game again. That
    // replaces gm and hero too, so pointers kept from before this call would dangle.
    StartRun(device);
    hero->pen = 0;
    Switch();
    EXPECT_FALSE(Drawing(gm));
    EXPECT_EQ(hero->pen, 0);
    EXPECT_EQ(hero->message(), words);
    EXPECT_TRUE(Played("effect:Waring"));
  }
}

TEST_F(DrawModeTest, OnePenOpensDrawModeAndClosingKeepsItSpent) {
  hero->pen = 1;
  Switch();
  EXPECT_TRUE(Drawing(gm));
  EXPECT_EQ(hero->pen, 0);
  EXPECT_TRUE(Played("effect:DrawMode"));
  Steps(30);  // the pen figure counts down
  EXPECT_EQ(engine().Find("penText")->GetComponent<engine::Text>()->text, "0");

  // Closing by the switch without drawing gives no pen back.
  Switch();
  EXPECT_FALSE(Drawing(gm));
  EXPECT_EQ(hero->pen, 0);
  Switch();  // and with no pen left it does not open again
  EXPECT_FALSE(Drawing(gm));
}

TEST_F(DrawModeTest, ThePenIconIsTheSwitch) {
  hero->pen = 2;
  engine::RectF r = engine().Find("penIcon")->GetComponent<engine::RectTransform>()->screenRect();
  const engine::Vector2 c{r.x + r.w / 2, r.y + r.h / 2};
  engine().input().PushPointer(engine::PointerAction::Down, c);
  Steps(1);
  engine().input().PushPointer(engine::PointerAction::Up, c);
  Steps(1);
  EXPECT_TRUE(Drawing(gm));
  EXPECT_EQ(hero->pen, 1);
  // The press and release that open the mode must not themselves be taken as a stroke.
  EXPECT_TRUE(Lines(gm).empty());  // pressing the switch draws nothing
}

// The expected angle is the slope of the line whichever end comes first, so it stays above -90 and
// reaches at most 90. From (0,0) to (1,1) and back both give 45, a vertical line gives 90 both
// ways, and (0,0) to (2,1) gives atan(1/2), about 26.565. Two equal points have no direction and
// give no value.
TEST_F(DrawModeTest, BoxAngles) {
  struct Case {
    engine::Vector3 start, end;
    std::optional<float> degrees;
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 1, 0}, 45.0f},        {{1, 1, 0}, {0, 0, 0}, 45.0f},
      {{0, 1, 0}, {1, 0, 0}, -45.0f},       {{1, 0, 0}, {0, 1, 0}, -45.0f},
      {{2, 0, 0}, {2, 3, 0}, 90.0f},        {{2, 3, 0}, {2, 0, 0}, 90.0f},
      {{0, 5, 0}, {4, 5, 0}, 0.0f},         {{0, 0, 0}, {2, 1, 0}, 26.565051f},
      {{1, 1, 0}, {1, 1, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.start.x << "," << c.start.y << ") -> (" << c.end.x
                                    << "," << c.end.y << ")");
    std::optional<float> angle = DrawLine::BoxAngle(c.start, c.end);
    // Stops here on a mismatch, so that when angle holds a value, degrees can be dereferenced as
    // well.
    ASSERT_EQ(angle.has_value(), c.degrees.has_value());
    if (angle) {
      EXPECT_NEAR(*angle, *c.degrees, 1e-4f);
    }
  }
}

TEST_F(DrawModeTest, AStrokeLeavesAGlowingLineWithItsBoxAndEndsDrawMode) {
  hero->pen = 1;
  At(11, 11)->isOpened = true;  // a press on an opened cell must not walk the hero
  Switch();
  const engine::Vector3 from = Cell(11, 11), to = Cell(13, 9);
  DrawStroke(from, to);

  EXPECT_FALSE(Drawing(gm));
  EXPECT_EQ(hero->pen, 0);
  // Time enough for a walk to show, had the press on the opened cell been taken as a move.
  Steps(30);
  EXPECT_EQ(hero->row, kHomeX);
  EXPECT_EQ(hero->col, kHomeY);

  std::vector<engine::GameObject*> lines = Lines(gm);
  ASSERT_EQ(lines.size(), 1u);
  auto* line = lines[0]->GetComponent<engine::LineRenderer>();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->positionCount(), 2);
  // The stroke went from world to screen and back, so the ends are compared with a small
  // tolerance.
  EXPECT_NEAR(line->GetPosition(0).x, from.x, 1e-3f);
  EXPECT_NEAR(line->GetPosition(0).y, from.y, 1e-3f);
  EXPECT_NEAR(line->GetPosition(1).x, to.x, 1e-3f);
  EXPECT_NEAR(line->GetPosition(1).y, to.y, 1e-3f);
  EXPECT_FLOAT_EQ(line->GetPosition(1).z, 0);
  EXPECT_FLOAT_EQ(line->startWidth, 0.01f);
  EXPECT_FLOAT_EQ(line->endWidth, 0.01f);
  EXPECT_EQ(line->sortingLayerName, "Effect");
  EXPECT_TRUE(line->useWorldSpace);
  EXPECT_EQ(line->startColor, gm->glowMaterial);

  // The box sits on a child of the line, so it can have its own centre and turn while the line
  // keeps its points in world space.
  ASSERT_EQ(lines[0]->transform().childCount(), 1);
  engine::GameObject& box = lines[0]->transform().GetChild(0).gameObject();
  EXPECT_EQ(box.name, "Collider");
  auto* collider = box.GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(collider, nullptr);
  // From (11,11) to (13,9) is two cells on each axis, expected to be 0.6 world units each, so the
  // box is sqrt(0.72), about 0.849, long.
  const float length = std::sqrt(0.6f * 0.6f * 2);
  EXPECT_NEAR(collider->size.x, length, 1e-3f);
  EXPECT_NEAR(collider->size.y, 0.1f, 1e-6f);
  EXPECT_NEAR(box.transform().position().x, (from.x + to.x) / 2, 1e-3f);
  EXPECT_NEAR(box.transform().position().y, (from.y + to.y) / 2, 1e-3f);
  EXPECT_NEAR(box.transform().eulerAngles().z, -45.0f, 0.05f);  // falls from left to right
}

// A press and release at one point ends the mode and costs the pen, though no line is left.
TEST_F(DrawModeTest, ATapLeavesNoLineAndTheBoardTakesTouchesAgain) {
  hero->pen = 1;
  Switch();
  const engine::Vector2 at = Screen(Cell(12, 12));
  engine().input().PushPointer(engine::PointerAction::Down, at);
  Steps(1);
  engine().input().PushPointer(engine::PointerAction::Up, at);
  Steps(2);
  EXPECT_FALSE(Drawing(gm));
  EXPECT_EQ(hero->pen, 0);
  EXPECT_TRUE(Lines(gm).empty());

  // Out of draw mode, a touch on an opened cell walks the hero again.
  At(11, 10)->isOpened = true;
  engine().input().PushPointer(engine::PointerAction::Down, Screen(Cell(11, 10)));
  Steps(1);
  engine().input().PushPointer(engine::PointerAction::Up, Screen(Cell(11, 10)));
  Steps(60);
  EXPECT_EQ(hero->row, 11);
}

TEST_F(DrawModeTest, LinesGoWhenTheLevelIsWon) {
  hero->pen = 2;
  // Each stroke closes draw mode, so the second line needs its own switch and its own pen.
  for (int i = 0; i < 2; ++i) {
    Switch();
    DrawStroke(Cell(8, 8 + i), Cell(12, 8 + i));
  }
  // Must hold first, or the empty list at the end would prove nothing.
  ASSERT_EQ(Lines(gm).size(), 2u);
  // The hero stands on this cell, so digging here wins the level.
  At(kHomeX, kHomeY)->isClearDoor = true;
  ASSERT_TRUE(engine().operations().Call("GameManager.Dig"));
  Steps(60);
  EXPECT_TRUE(Lines(gm).empty());
}

}  // namespace
}  // namespace tools_test
