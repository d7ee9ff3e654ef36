// HideCanvas: the cover's fades and where they lead (home, a revealed board, the title again),
// the level hint panels, and a paused game.
#include <gtest/gtest.h>

#include <string>

#include "board/MapManager.h"
#include "content/DungeonTitle.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "presentation/FadeInAfterMinutes.h"
#include "presentation/HideCanvas.h"
#include "presentation/ObjectPooler.h"
#include "run/GameManager.h"

using namespace engine;
using quillavo::FadeInAfterMinutes;
using quillavo::GameManager;
using quillavo::HideCanvas;
using quillavo::MapManager;
using quillavo::ObjectPooler;

namespace {

// Checks what the cover's fades lead to by stepping a real engine and reading the active scene,
// the panels and the cover's opacity. The fixture supplies a bare "Home" scene to load, a run and
// a board that are disabled and serve as plain data, and four hidden hint panels. Each test makes
// a cover linked to these, sets its starting opacity, starts a fade and steps past the moment it
// should end. A full fade takes about one second, or 60 frames, so the checks fall shortly before
// and after that.
class HideCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Home must be registered before a fade ends, as AtHome recognises the load by the active
    // scene's name.
    engine.RegisterScene("Home", [](Scene& scene) { scene.Create("room"); });
    // The controllers are only read (level, hint panels) through the links the cover is given:
    // none of them runs.
    run = &engine.Create("GameManager").AddComponent<GameManager>();
    run->SetEnabled(false);
    board = &engine.Create("mm").AddComponent<MapManager>();
    board->SetEnabled(false);
    // The panels start hidden and are kept by name, so a test can tell which one a level has
    // shown.
    for (const char* name : {"DieDesc", "findAllFlag", "GhostDesc", "BombManDesc"}) {
      GameObject& panel = engine.Create(name);
      panel.SetActive(false);
      panels[name] = &panel;
    }
    board->DieDesc = panels["DieDesc"];
    board->findAllFlag = panels["findAllFlag"];
    board->GhostDesc = panels["GhostDesc"];
    board->BombManDesc = panels["BombManDesc"];
  }

  HideCanvas& MakeCover(float alpha, bool shown = true) {
    GameObject& o = engine.Create("hidecanvas");
    auto& image = o.AddComponent<Image>();
    image.color = Color(0, 0, 0, alpha);
    auto& cover = o.AddComponent<HideCanvas>();
    cover.render = &image;
    quillavo::LinkCover(cover, board, run);
    // Hiding comes last, once the image and links are in place, so a cover made with shown = false
    // is fully wired when something activates it.
    o.SetActive(shown);
    return cover;
  }
  bool AtHome() { return engine.activeScene().name() == "Home"; }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }

  Engine engine;
  GameManager* run = nullptr;
  MapManager* board = nullptr;
  std::map<std::string, GameObject*> panels;
};

TEST_F(HideCanvasTest, AFullyOpaqueCoverLoadsHomeAtOnce) {
  MakeCover(1.0f).StartHide();
  // With the opacity already at 1 there is nothing left to fade, so a single frame is enough for
  // the scene to change.
  engine.Step();
  EXPECT_TRUE(AtHome());
}

TEST_F(HideCanvasTest, HidingFromTransparentTakesAboutOneSecondThenLoadsHome) {
  HideCanvas& cover = MakeCover(0.0f);
  cover.StartHide();
  // After 55 frames (about 0.92 s) the cover is nearly opaque but the scene has not changed; 8
  // more pass the one-second mark.
  Steps(55);
  EXPECT_FALSE(AtHome());
  EXPECT_GT(cover.render->color.a, 0.9f);
  Steps(8);
  EXPECT_TRUE(AtHome());
}

TEST_F(HideCanvasTest, AHiddenCoverIsShownByStartHideSoGivingUpStillLeadsHome) {
  HideCanvas& cover = MakeCover(0.0f, false);
  cover.StartHide();
  EXPECT_TRUE(cover.gameObject().activeSelf());
  Steps(70);
  EXPECT_TRUE(AtHome());
}

TEST_F(HideCanvasTest, WithGameTimePausedAFadeMakesNoProgress) {
  HideCanvas& cover = MakeCover(0.5f);
  engine.SetTimeScale(0);
  cover.StartHide();
  // Two seconds of frames at time scale 0 must leave the opacity at exactly 0.5. Once time runs
  // again, the remaining half needs about 30 frames, so 40 are enough.
  Steps(120);
  EXPECT_FALSE(AtHome());
  EXPECT_EQ(cover.render->color.a, 0.5f);
  engine.SetTimeScale(1);
  Steps(40);
  EXPECT_TRUE(AtHome());
}

TEST_F(HideCanvasTest, ShowRevealsTheBoardAndTheCoverHidesItself) {
  HideCanvas& cover = MakeCover(1.0f);
  // Level 7 has no hint panel, so the closing loop can expect all four to stay hidden.
  run->level = 7;
  cover.StartShow();
  Steps(55);
  EXPECT_TRUE(cover.gameObject().activeSelf());
  Steps(8);
  EXPECT_FALSE(cover.gameObject().activeSelf());
  EXPECT_LE(cover.render->color.a, 0.0f);
  for (auto& [name, panel] : panels) EXPECT_FALSE(panel->activeSelf()) << name;
}

TEST_F(HideCanvasTest, ANewMapShowsTheHintPanelOfItsLevel) {
  struct Case {
    int level;
    const char* panel;  // nullptr: none
  };
  // The cases take both levels of each pair that has a panel (3 and 4, 5 and 6, 10 and 11, 20 and
  // 21) and neighbouring levels that have none, which pins the edges of each range.
  for (const Case& c :
       {Case{2, nullptr}, Case{3, "DieDesc"}, Case{4, "DieDesc"}, Case{5, "findAllFlag"},
        Case{6, "findAllFlag"}, Case{7, nullptr}, Case{10, "GhostDesc"}, Case{11, "GhostDesc"},
        Case{12, nullptr}, Case{20, "BombManDesc"}, Case{21, "BombManDesc"}, Case{22, nullptr}}) {
    // A panel shown for one level would still be active in the next case, so all are hidden first.
    for (auto& entry : panels) entry.second->SetActive(false);
    run->level = c.level;
    MakeCover(1.0f).StartShow();
    // The panels are read without a step because StartShow sets them during the call. For a level
    // without a panel the null test ends the expression before the name is compared, and every
    // panel is expected hidden.
    for (auto& [name, panel] : panels)
      EXPECT_EQ(panel->activeSelf(), c.panel && name == c.panel)
          << "level " << c.level << " " << name;
  }
}

TEST_F(HideCanvasTest, TheTitleComesBackWithItsFadeIns) {
  HideCanvas& cover = MakeCover(1.0f);
  GameObject& title = engine.Create("intro");
  title.SetActive(false);
  cover.introUI = &title;
  GameObject& logo = engine.Create("temp1");
  auto& image = logo.AddComponent<Image>();
  image.color = Color(1, 1, 1, 0);
  auto& fade = logo.AddComponent<FadeInAfterMinutes>();
  fade.image = &image;
  fade.SetEnabled(false);  // started only by the cover
  run->temp1 = &fade;

  cover.ShowWhenDie();
  EXPECT_TRUE(title.activeSelf());
  // Halfway through the reveal the title is already active, but its fade-in must wait; it has
  // started by frame 65, when the cover has hidden itself.
  Steps(30);
  EXPECT_FALSE(fade.ing);
  Steps(35);
  EXPECT_FALSE(cover.gameObject().activeSelf());
  EXPECT_TRUE(fade.ing);
}

TEST_F(HideCanvasTest, HidingAfterDeathPutsThePooledObjectsAwayThenLoadsHome) {
  auto blast = std::make_shared<Template>();
  blast->name = "blast";
  blast->build = [](Scene& scene) -> GameObject& { return scene.Create("blast"); };
  GameObject& poolerObject = engine.Create("ObjectPooler");
  engine.DontDestroyOnLoad(poolerObject);  // so that its objects can be seen after the load
  // DisableAll leaves the pooler's first child as it is, so the "room" pool comes first to take
  // that place and the blast under test is a later child.
  poolerObject.AddComponent<ObjectPooler>(
      std::vector<ObjectPooler::Pool>{{"room", blast, 1}, {"explosion", blast, 2}});
  // Pools are built one per frame, so "explosion", the second, does not exist until a frame has
  // passed.
  Steps(2);
  GameObject* shown = ObjectPooler::instance->GetSpawnFromPool("explosion", {1, 1, 0});
  ASSERT_NE(shown, nullptr);
  Ref<GameObject> effect = shown;

  // From 0.9 only a tenth of the fade is left, about 6 frames: after 3 the effect is still out,
  // after 8 it is hidden and Home is loaded.
  HideCanvas& cover = MakeCover(0.9f);
  cover.HideWhenDie();
  Steps(3);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_FALSE(AtHome());
  Steps(5);
  EXPECT_TRUE(AtHome());
  // The effect must have survived the scene change before it is dereferenced; otherwise the next
  // check would read a destroyed object.
  ASSERT_TRUE(effect);
  EXPECT_FALSE(effect->activeSelf());
}

}  // namespace
