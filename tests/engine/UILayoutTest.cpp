// UI layout, hit testing and the draw list: anchored rectangles through the hierarchy, the
// topmost raycast target, and what gets drawn in which order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/UISystem.h"

using namespace engine;

namespace {

// Compares side by side within a thousandth of a pixel, so float rounding in the layout passes and
// a failure names the side that differs.
void ExpectRect(RectF actual, RectF expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.w, expected.w, 1e-3f);
  EXPECT_NEAR(actual.h, expected.h, 1e-3f);
}

// Holds an engine with one canvas, which the expected numbers take as 1280 by 800. engine must
// stay declared before canvas, because the constructor uses it to create the canvas object.
class UILayoutTest : public ::testing::Test {
 protected:
  UILayoutTest() : canvas(engine.Create("Canvas")) { canvas.AddComponent<Canvas>(); }

  // Sets every layout input explicitly, so the expected rectangles don't rest on RectTransform's
  // defaults for them.
  RectTransform& Element(const std::string& name, GameObject& parent, Vector2 anchorMin,
                         Vector2 anchorMax, Vector2 pivot, Vector2 size, Vector2 position) {
    GameObject& o = engine.Create(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.pivot = pivot;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return rt;
  }
  // A centred element with an Image.
  Image& Box(const std::string& name, GameObject& parent, Vector2 size, Vector2 position = {}) {
    auto& rt = Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    return rt.gameObject().AddComponent<Image>();
  }
  // Gives the name of the object hit, or an empty string for a miss, so elements used with it need
  // a name that isn't empty.
  std::string HitName(Vector2 p) {
    GameObject* hit = engine.ui().Raycast(p);
    return hit ? hit->name : "";
  }

  Engine engine;
  GameObject& canvas;
};

// Inputs count y upwards from the parent's bottom; expected is in screen pixels with y downwards
// from the top. size is added to the span between the anchors, so it is the full size only where
// the anchors meet in a point.
struct AnchorCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, size, position;
  RectF expected;
};

TEST_F(UILayoutTest, AnchoredRectsOnTheCanvas) {
  // For "stretch with margins" the anchors span 1280 by 800, and size {-20, -40} leaves 1260 by
  // 760, centred at (10, 20). For "bottom right corner" the pivot lands at (1280 - 5, 800 - 5),
  // and 40 by 30 up and to the left of it starts at (1235, 765).
  const AnchorCase cases[] = {
      {"centre point",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 100},
       {0, 0},
       {590, 350, 100, 100}},
      {"stretch with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-20, -40},
       {0, 0},
       {10, 20, 1260, 760}},
      {"top left, pivot top left, y up",
       {0, 1},
       {0, 1},
       {0, 1},
       {200, 50},
       {10, -20},
       {10, 20, 200, 50}},
      {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {40, 30}, {-5, 5}, {1235, 765, 40, 30}},
      {"stretched along the top",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {-100, 60},
       {0, -10},
       {50, 10, 1180, 60}},
      {"pivot off centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {0, 0},
       {640, 350, 100, 50}},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& rt =
        Element(c.name, canvas, c.anchorMin, c.anchorMax, c.pivot, c.size, c.position);
    ExpectRect(rt.screenRect(), c.expected);
  }
}

TEST_F(UILayoutTest, NestedRectsFollowTheirParentsPositionAndScale) {
  // The centre is at (640 + 100, 400 - 50) = (740, 350), so the panel covers x 540..940 and y
  // 250..450.
  RectTransform& panel =
      Element("panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {100, 50});
  RectTransform& corner =
      Element("corner", panel.gameObject(), {1, 1}, {1, 1}, {1, 1}, {50, 20}, {0, 0});
  RectTransform& inset =
      Element("inset", panel.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {0, 0});
  RectTransform& leaf =
      Element("leaf", corner.gameObject(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {5, 5});
  ExpectRect(panel.screenRect(), {540, 250, 400, 200});
  ExpectRect(corner.screenRect(), {890, 250, 50, 20});
  ExpectRect(inset.screenRect(), {545, 255, 390, 190});
  // The leaf hangs on the lower left of corner, which is (890, 270) on screen. Five right and five
  // up gives (895, 265), and its 10 px height reaches up to 255.
  ExpectRect(leaf.screenRect(), {895, 255, 10, 10});

  // Scaling the panel about its pivot carries the children with it.
  panel.transform().SetLocalScale({2, 2, 1});
  ExpectRect(panel.screenRect(), {340, 150, 800, 400});
  ExpectRect(corner.screenRect(), {1040, 150, 100, 40});
  ExpectRect(leaf.screenRect(), {1050, 160, 20, 20});

  // Moving the Transform is moving the anchored position.
  panel.transform().SetLocalScale({1, 1, 1});
  // Zero means no offset from the anchor point, so the panel is centred on the canvas and its old
  // {100, 50} is gone.
  panel.transform().SetLocalPosition({0, 0, 0});
  ExpectRect(panel.screenRect(), {440, 300, 400, 200});
  EXPECT_EQ(panel.anchoredPosition(), (Vector2{0, 0}));
}

TEST_F(UILayoutTest, TurnedRectHitsWhereItIsDrawn) {
  RectTransform& bar =
      Element("bar", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
  bar.gameObject().AddComponent<Image>();
  // Unturned, the bar covers x 540..740 and y 350..450: the first point is near its right end, the
  // second above it.
  EXPECT_TRUE(bar.Contains({720, 400}));
  EXPECT_FALSE(bar.Contains({640, 320}));

  // A quarter turn swaps width and height about the centre, so the two points trade places between
  // inside and outside.
  bar.transform().SetLocalEulerAngles({0, 0, 90});
  ExpectRect(bar.screenRect(), {590, 300, 100, 200});
  EXPECT_FALSE(bar.Contains({720, 400}));
  EXPECT_TRUE(bar.Contains({640, 320}));
  EXPECT_EQ(HitName({640, 320}), "bar");

  // Drawn unturned at its own size, turned about its centre, counter-clockwise on screen.
  auto commands = engine.ui().CollectDrawCommands();
  ASSERT_EQ(commands.size(), 1u);
  ExpectRect(commands[0].place.dst, {540, 350, 200, 100});
  EXPECT_NEAR(commands[0].place.angle, 90, 1e-3f);
  // The pivot is relative to the corner of dst: half of 200 by 100.
  EXPECT_NEAR(commands[0].place.pivot.x, 100, 1e-3f);
  EXPECT_NEAR(commands[0].place.pivot.y, 50, 1e-3f);
}

TEST_F(UILayoutTest, ZeroScaleHitsNothing) {
  Image& box = Box("box", canvas, {100, 100});
  // The box shrinks to a single point at its centre, and even that point must miss.
  box.transform().SetLocalScale({0, 0, 1});
  EXPECT_EQ(HitName({640, 400}), "");
}

TEST_F(UILayoutTest, RaycastFindsTheTopmostShownTarget) {
  Image& back = Box("back", canvas, {400, 400});
  Image& front = Box("front", canvas, {100, 100});
  // Its centre is 100 px above the middle, at (640, 300). front reaches up only to y 350, so it
  // doesn't cover childPoint.
  Image& child = Box("child", back.gameObject(), {50, 50}, {0, 100});
  const Vector2 centre{640, 400}, childPoint{640, 300};

  EXPECT_EQ(HitName(centre), "front");      // later sibling over earlier
  EXPECT_EQ(HitName(childPoint), "child");  // a child over its parent
  front.transform().SetAsFirstSibling();
  EXPECT_EQ(HitName(centre), "back");

  // A second canvas with a higher order wins wherever it has a target, even made later.
  GameObject& top = engine.Create("Top");
  top.AddComponent<Canvas>().sortingOrder = 5;
  Image& cover = Box("cover", top, {20, 20});
  EXPECT_EQ(HitName(centre), "cover");
  // The order is read at each raycast, so changing it takes effect at once without rebuilding
  // anything.
  top.GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(HitName(centre), "back");
  // Ordered on top again but no longer a target, cover lets the hit through to the canvas below.
  cover.raycastTarget = false;
  top.GetComponent<Canvas>()->sortingOrder = 5;
  EXPECT_EQ(HitName(centre), "back");

  // Hidden objects, disabled images and texts that are not targets are passed through.
  back.gameObject().SetActive(false);
  EXPECT_EQ(HitName(centre), "front");
  EXPECT_EQ(HitName(childPoint), "");
  front.SetEnabled(false);
  EXPECT_EQ(HitName(centre), "");
  // The label stretches over the whole canvas, so once it is made a target it is hit at any point.
  // Until then a text lets pointers pass.
  Text& label = Element("label", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                    .gameObject()
                    .AddComponent<Text>();
  EXPECT_FALSE(engine.ui().IsPointerOverUI(centre));
  label.raycastTarget = true;
  EXPECT_TRUE(engine.ui().IsPointerOverUI(centre));

  // Nothing on a disabled canvas is hit.
  canvas.GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_FALSE(engine.ui().IsPointerOverUI(centre));
  (void)child;
}

TEST_F(UILayoutTest, TargetsOutsideAnyCanvasAreNotHit) {
  GameObject& loose = engine.Create("loose");
  // Large enough to cover the tested point, so a miss is due to the lacking canvas and not to its
  // place.
  loose.AddComponent<RectTransform>().sizeDelta = {2000, 2000};
  loose.AddComponent<Image>();
  EXPECT_FALSE(engine.ui().IsPointerOverUI({640, 400}));
}

TEST_F(UILayoutTest, DrawListFollowsCanvasOrderThenHierarchy) {
  GameObject& overlay = engine.Create("Overlay");
  overlay.AddComponent<Canvas>().sortingOrder = 1;
  // Made before the boxes on the other canvas, yet drawn last because its canvas has the higher
  // order.
  Image& hud = Box("hud", overlay, {10, 10});
  // Each box has its own colour, by which the checks below recognise its command.
  hud.color = Color{0, 0, 1, 1};
  Image& parent = Box("parent", canvas, {300, 300});
  parent.color = Color{1, 0, 0, 1};
  Image& kid = Box("kid", parent.gameObject(), {30, 30});
  kid.color = Color{0, 1, 0, 1};
  Image& hidden = Box("hidden", canvas, {30, 30});
  hidden.gameObject().SetActive(false);
  Image& clear = Box("clear", canvas, {30, 30});
  clear.color = Color::Clear();

  auto commands = engine.ui().CollectDrawCommands();
  // Three of five: the inactive box and the fully transparent one give no command.
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].color, parent.color);
  EXPECT_EQ(commands[1].color, kid.color);
  EXPECT_EQ(commands[2].color, hud.color);
  EXPECT_EQ(commands[0].texture, nullptr);  // no sprite: a filled rectangle
  ExpectRect(commands[0].place.dst, {490, 250, 300, 300});

  overlay.SetActive(false);
  EXPECT_EQ(engine.ui().CollectDrawCommands().size(), 2u);
}

TEST_F(UILayoutTest, SpriteImagesDrawTheirRectangleFilledAndFitted) {
  auto sprite = std::make_shared<Sprite>();
  // 40 * 20 = 800 white pixels, one value for each.
  sprite->texture = Texture::Make(40, 20, std::vector<std::uint32_t>(800, 0xFFFFFFFFu));
  sprite->rect = {0, 0, 40, 20};
  Image& bar = Box("bar", canvas, {200, 100});
  bar.sprite = sprite;

  auto draw = [&] {
    auto commands = engine.ui().CollectDrawCommands();
    EXPECT_EQ(commands.size(), 1u);
    // EXPECT_EQ doesn't stop the test, so an empty list must not be indexed; a default command
    // lets the checks after it fail normally.
    return commands.empty() ? UIDrawCommand{} : commands[0];
  };
  UIDrawCommand simple = draw();
  EXPECT_EQ(simple.texture, sprite->texture);
  EXPECT_EQ(simple.src, (RectI{0, 0, 40, 20}));
  ExpectRect(simple.place.dst, {540, 350, 200, 100});

  bar.type = Image::Type::FilledHorizontal;
  // A quarter is cut from both sides alike, 10 of 40 source pixels and 50 of 200 on screen, so the
  // picture is cropped and not squeezed.
  bar.fillAmount = 0.25f;
  UIDrawCommand left = draw();
  EXPECT_EQ(left.src, (RectI{0, 0, 10, 20}));
  ExpectRect(left.place.dst, {540, 350, 50, 100});
  // Filling from the right keeps the last quarter: the source starts at 40 - 10 = 30 and the
  // target at 540 + 150 = 690.
  bar.fillOrigin = 1;
  UIDrawCommand right = draw();
  EXPECT_EQ(right.src, (RectI{30, 0, 10, 20}));
  ExpectRect(right.place.dst, {690, 350, 50, 100});
  bar.fillAmount = 0;
  EXPECT_TRUE(engine.ui().CollectDrawCommands().empty());

  // fillAmount is still 0 from above, and the Simple type draws anyway because it doesn't use it.
  bar.type = Image::Type::Simple;
  bar.preserveAspect = true;
  bar.transform().SetLocalScale({1, 1, 1});
  bar.gameObject().GetComponent<RectTransform>()->sizeDelta = {100, 100};
  // The 2:1 sprite in a 100 by 100 box becomes 100 by 50, centred, so its top moves from 350 to
  // 375.
  ExpectRect(draw().place.dst, {590, 375, 100, 50});
}

}  // namespace
