// The cats of the room and its ghost: spots on the tables and on free floor, a touch choosing
// the hero of the next run, the reward cats, idle animations, and the ghost's drift.
#include <set>

#include "HomeFixture.h"
#include "engine/Animator.h"
#include "engine/Collider2D.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "home/CatParent.h"
#include "home/HomeCat.h"
#include "home/HomeGhost.h"
#include "home/RoomUIIcon.h"

namespace home_test {
namespace {

using quillavo::HomeCat;

class CatsTest : public HomeFixture {
 protected:
  HomeCat& White() { return *refs.cats[0]; }
};

TEST_F(CatsTest, OnlyTheWhiteCatLivesHereAtFirst) {
  ASSERT_EQ(refs.cats.size(), 5u);
  for (std::size_t i = 0; i < refs.cats.size(); ++i) {
    EXPECT_EQ(refs.cats[i]->num, static_cast<int>(i));
    EXPECT_EQ(refs.cats[i]->gameObject().activeInHierarchy(), i == 0) << i;
  }
  EXPECT_EQ(White().gameObject().transform().parent(), nullptr) << "outside CatParent";
}

TEST_F(CatsTest, ACatSitsOnATableTopOrOnFreeFloor) {
  const std::vector<engine::GameObject*> spots = engine->FindGameObjectsWithTag("OnTheTable");
  ASSERT_EQ(spots.size(), 2u);
  // A piece in the middle of the floor: no cat may be put down inside it.
  save().haveFurniture = {12};
  save().furniturePosition = {{0, -0.3f, 0}};
  EnterHome();
  std::set<int> seen;
  int onTable = 0;
  for (int i = 0; i < 200; ++i) {
    White().SetPosition();
    const engine::Vector3 at = White().transform().position();
    if (White().onTable()) {
      ++onTable;
      bool onASpot = false;
      for (engine::GameObject* spot : engine->FindGameObjectsWithTag("OnTheTable"))
        onASpot = onASpot || (spot->transform().position() - at).x == 0;
      EXPECT_TRUE(onASpot);
      continue;
    }
    EXPECT_LE(std::abs(at.x), HomeCat::kFloorHalfWidth);
    EXPECT_LE(std::abs(at.y), HomeCat::kFloorHalfHeight);
    EXPECT_EQ(at.z, -1);
    for (engine::Collider2D* hit : engine->physics().OverlapPointAll({at.x, at.y}))
      EXPECT_NE(hit->gameObject().tag, "FurnitureDrag") << "put down on a piece";
  }
  // Half the time on a table, give or take.
  EXPECT_GT(onTable, 60);
  EXPECT_LT(onTable, 140);
}

TEST_F(CatsTest, TouchingACatChoosesTheHeroAndOpensTheChoice) {
  save().getRewards[2] = true;
  EnterHome();
  HomeCat& calico = *refs.cats[2];
  ASSERT_TRUE(calico.gameObject().activeInHierarchy());
  Press(ScreenOf(calico.transform().position()));
  Release(ScreenOf(calico.transform().position()));
  EXPECT_EQ(save().catNumber, 2);
  EXPECT_TRUE(refs.choosePanel->activeSelf());
  // Every cat shown hears the same press: the sounds come once for each.
  const std::vector<std::string> sounds = Played();
  EXPECT_EQ(Count(sounds, "effect:Yaong"), 2);
  EXPECT_EQ(Count(sounds, "effect:Pa"), 2);
}

TEST_F(CatsTest, ATouchOnACatUnderAControlDoesNothing) {
  // Put the cat under the counters of the top bar.
  const engine::Vector2 overCounters = ScreenOf(refs.roomUIIcon->gameObject());
  White().transform().SetPosition(Cam().ScreenToWorldPoint(overCounters) +
                                  engine::Vector3{0, 0, 9});
  Press(overCounters);
  Release(overCounters);
  EXPECT_FALSE(refs.choosePanel->activeSelf());
  EXPECT_EQ(Count(Played(), "effect:Yaong"), 0);
}

TEST_F(CatsTest, ARewardCatComesAtOnceAndTakesASpot) {
  save().fishAmount = 100;
  Call("Home.OpenRewards");
  Steps(1);
  ASSERT_TRUE(Call("GetReward.GetRewardButton", 0));
  HomeCat& black = *refs.cats[1];
  EXPECT_TRUE(black.gameObject().activeInHierarchy());
  EXPECT_NE(black.transform().position().z, 0) << "it chose its spot when it came";
}

TEST_F(CatsTest, IdleAnimationsAreTheTenTriggersAndComeEvery20To29Seconds) {
  engine::Animator& animator = *White().ani;
  std::set<std::string> states;
  for (int i = 0; i < 300; ++i) {
    White().RandomAnimation();
    Steps(1);
    states.insert(animator.currentState());
    Steps(40);  // the little action plays out and the cat sits again
  }
  EXPECT_EQ(states.size(), 10u);
  for (const std::string& s : states) EXPECT_EQ(s.rfind("Idle", 0), 0u) << s;
  // One chain of idle animations, due 20 to 29 seconds on.
  Steps(1);
  EXPECT_TRUE(White().IsInvoking("RandomAnimation"));
  Seconds(19);
  EXPECT_EQ(animator.currentState(), "Idle") << "nothing before 20 s";
}

TEST_F(CatsTest, TheGhostFadesInAndDriftsButStaysInTheRoom) {
  engine::GameObject* ghost = nullptr;
  engine->ForEachObject([&](engine::GameObject& o) {
    if (o.GetComponent<quillavo::HomeGhost>()) ghost = &o;
  });
  ASSERT_NE(ghost, nullptr);
  Seconds(3.1);
  EXPECT_NEAR(ghost->GetComponent<engine::SpriteRenderer>()->color.a, 0.6f, 1e-3);
  const engine::Vector3 start = ghost->transform().position();
  Seconds(2.0);
  EXPECT_NE(ghost->transform().position().x, start.x);
  // Ten minutes of drifting keep it in view.
  for (int i = 0; i < 600; ++i) {
    Seconds(1);
    const engine::Vector3 at = ghost->transform().position();
    ASSERT_GE(at.x, quillavo::HomeGhost::kLeft - 0.11f);
    ASSERT_LE(at.x, quillavo::HomeGhost::kRight + 0.11f);
    ASSERT_GE(at.y, quillavo::HomeGhost::kBottom - 0.11f);
    ASSERT_LE(at.y, quillavo::HomeGhost::kTop + 0.11f);
    EXPECT_EQ(std::abs(ghost->transform().localScale().x), 0.6f);
  }
}

}  // namespace
}  // namespace home_test
