// Frame-animated effects: frames advance at their rate through the object's sprite renderer,
// and the effect loops, holds, hides or destroys itself when done.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/FrameEffect.h"
#include "engine/SpriteRenderer.h"

using namespace engine;

namespace {

// Plays short effects step by step and checks which picture is shown at the frame boundaries. A
// test builds an effect with Make, advances the engine with Steps and reads the current sprite's
// name with Shown. Counts are exact: three frames of 6 steps end at step 18, where the chosen
// WhenDone takes over.
class RenderEffectTest : public ::testing::Test {
 protected:
  // Three frames at 10 per second: a new frame every 6 steps.
  FrameEffect& Make(FrameEffect::WhenDone done) {
    GameObject& o = engine.Create("blast");
    return o.AddComponent<FrameEffect>(std::vector<std::string>{"square", "marker", "white"}, 10.0f,
                                       done);
  }
  // Gives an empty string when there is no renderer or no sprite, so a blank frame can be compared
  // like a named one.
  std::string Shown(const FrameEffect& e) const {
    const SpriteRenderer* r = e.spriteRenderer();
    return r && r->sprite ? r->sprite->name : "";
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }

  // Sprites are loaded from the "data" folder beside this source file.
  Engine engine{
      EngineConfig{true, (std::filesystem::path(__FILE__).parent_path() / "data").string(), 1}};
};

TEST_F(RenderEffectTest, AdvancesAtItsRateThenHidesAndReplaysWhenShown) {
  FrameEffect& e = Make(FrameEffect::WhenDone::Hide);
  ASSERT_NE(e.spriteRenderer(), nullptr);
  EXPECT_EQ(e.spriteRenderer()->sortingLayerName, "Effect");
  EXPECT_EQ(Shown(e), "square");  // the first frame shows at once
  // One step short of the boundary, which shows that the change falls on step 6 exactly.
  Steps(5);
  EXPECT_EQ(Shown(e), "square");
  Steps(1);
  EXPECT_EQ(Shown(e), "marker");
  Steps(6);
  EXPECT_EQ(Shown(e), "white");
  EXPECT_TRUE(e.gameObject().activeSelf());
  Steps(6);
  EXPECT_FALSE(e.gameObject().activeSelf());
  // Showing the object again restarts the effect at once, before another step.
  e.gameObject().SetActive(true);
  EXPECT_EQ(Shown(e), "square");
  EXPECT_TRUE(e.isPlaying());
}

TEST_F(RenderEffectTest, LoopsHoldsOrDestroys) {
  FrameEffect& loop = Make(FrameEffect::WhenDone::Loop);
  FrameEffect& hold = Make(FrameEffect::WhenDone::Hold);
  // Becomes empty when the object is destroyed, so it can still be tested after step 18, when a
  // plain pointer would dangle.
  Ref<GameObject> doomed(&Make(FrameEffect::WhenDone::Destroy).gameObject());
  Steps(18);
  EXPECT_EQ(Shown(loop), "square");
  EXPECT_EQ(Shown(hold), "white");
  EXPECT_FALSE(hold.isPlaying());
  EXPECT_FALSE(doomed);
  // Step 24 is one frame into the loop's second round, while the held effect stays on its last
  // frame.
  Steps(6);
  EXPECT_EQ(Shown(loop), "marker");
  EXPECT_EQ(Shown(hold), "white");
}

TEST_F(RenderEffectTest, KeepsASpriteRendererTheObjectAlreadyHas) {
  GameObject& o = engine.Create("marker");
  // Added before the effect, which then has to use this renderer and leave its layer alone.
  SpriteRenderer& own = o.AddComponent<SpriteRenderer>();
  own.sortingLayerName = "Item";
  FrameEffect& e = o.AddComponent<FrameEffect>(std::vector<std::string>{"white", "missing"}, 10.0f,
                                               FrameEffect::WhenDone::Loop);
  EXPECT_EQ(e.spriteRenderer(), &own);
  EXPECT_EQ(own.sortingLayerName, "Item");
  EXPECT_EQ(Shown(e), "white");
  Steps(6);
  EXPECT_EQ(own.sprite, nullptr);  // a missing frame shows nothing rather than failing
}

}  // namespace
