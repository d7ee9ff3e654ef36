// The reward panel's claims and the choice of a run's target.
#include "HomeFixture.h"
#include "engine/Image.h"
#include "home/ChooseItem.h"
#include "home/GetReward.h"
#include "home/HomeCat.h"
#include "home/RoomCanvas.h"
#include "home/RoomUIIcon.h"

namespace home_test {
namespace {

using quillavo::GetReward;

// Runs the reward panel and the target choice through the calls their buttons make, then checks
// the save data, the labels and the lock objects. A test sets save().fishAmount first and calls
// Open() afterwards, because the locks are read as they stand once the panel has shown. Reward and
// Locked index refs.rewards by reward number, an order the first test confirms for the others.
// Where a test ends with Restart or Boot, the checks that follow are about what was stored, not
// what was in memory.
class RewardsTest : public HomeFixture {
 protected:
  GetReward& Reward(int n) { return *refs.rewards[static_cast<std::size_t>(n)]; }
  bool Locked(int n) { return Reward(n).lockObj->activeSelf(); }
  void Open() {
    Call("Home.OpenRewards");
    Steps(1);
  }
};

TEST_F(RewardsTest, ThePricesRiseAndTheButtonsStandInRewardOrder) {
  // Starting from 0 makes a free first reward fail too, and the strict comparison rejects two
  // equal prices in a row.
  int previous = 0;
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(Reward(n).n(), n);
    EXPECT_GT(Reward(n).needFish, previous);
    previous = Reward(n).needFish;
  }
}

TEST_F(RewardsTest, AClaimWithExactlyThePriceLeavesNoFish) {
  // The lower edge of what is affordable: holding exactly the price must count as enough.
  save().fishAmount = Reward(3).needFish;
  Open();
  EXPECT_FALSE(Locked(3));
  ASSERT_TRUE(Call("GetReward.GetRewardButton", 3));
  EXPECT_EQ(save().fishAmount, 0);
  EXPECT_EQ(save().maxHP, 4);
  EXPECT_TRUE(save().getRewards[3]);
  EXPECT_EQ(refs.roomUIIcon->fishText->text, "0");
  EXPECT_EQ(refs.roomUIIcon->totalHP->text, "4");
  EXPECT_EQ(quillavo::RoomCanvas::instance->descText->text, "HP UP");
  // Saved at once.
  Restart();
  EXPECT_TRUE(save().getRewards[3]);
  EXPECT_EQ(save().maxHP, 4);
}

TEST_F(RewardsTest, OneFishShortTheLockShowsAndAPressDoesNothing) {
  save().fishAmount = Reward(1).needFish - 1;
  Open();
  EXPECT_TRUE(Locked(1));
  Call("GetReward.GetRewardButton", 1);
  EXPECT_FALSE(save().getRewards[1]);
  EXPECT_EQ(save().fishAmount, Reward(1).needFish - 1);
  EXPECT_EQ(save().pen, 1);
}

TEST_F(RewardsTest, ASecondPressOnAClaimedRewardDoesNothingAndTheButtonIsGoneNextTime) {
  save().fishAmount = 1000;
  Open();
  Call("GetReward.GetRewardButton", 1);
  Call("GetReward.GetRewardButton", 1);
  EXPECT_EQ(save().pen, 2);
  // A second charge would show here as 1000 minus twice the price.
  EXPECT_EQ(save().fishAmount, 1000 - Reward(1).needFish);
  Call("Home.CloseRewards");
  Open();
  EXPECT_FALSE(Reward(1).gameObject().activeSelf());
  EXPECT_TRUE(Reward(0).gameObject().activeSelf());
}

TEST_F(RewardsTest, TwoClaimsCostingMoreThanTheFishHeldNeverGoBelowZero) {
  // Both buttons open when the panel shows; the first claim must lock the second.
  save().fishAmount = Reward(2).needFish + 5;
  Open();
  ASSERT_FALSE(Locked(0));
  ASSERT_FALSE(Locked(2));
  // Five fish remain, so the lock expected on reward 0 relies on its price being above five.
  Call("GetReward.GetRewardButton", 2);
  EXPECT_EQ(save().fishAmount, 5);
  EXPECT_TRUE(Locked(0)) << "every lock follows the fish that are left";
  Call("GetReward.GetRewardButton", 0);
  EXPECT_EQ(save().fishAmount, 5);
  EXPECT_FALSE(save().getRewards[0]);
  // Even with a lock left stale, the price is checked again.
  Reward(0).lockObj->SetActive(false);
  Call("GetReward.GetRewardButton", 0);
  EXPECT_EQ(save().fishAmount, 5);
  EXPECT_FALSE(save().getRewards[0]);
}

TEST_F(RewardsTest, TheRewardsGiveWhatTheySay) {
  save().fishAmount = 10000;
  Open();
  for (int n = 0; n < 8; ++n) Call("GetReward.GetRewardButton", n);
  // Claiming reward 1 alone gives 2 pens and reward 3 alone gives 4 maxHP, so these totals need
  // gains from other rewards as well.
  EXPECT_EQ(save().pen, 3);
  EXPECT_EQ(save().maxHP, 5);
  for (int num = 1; num <= 4; ++num)
    EXPECT_TRUE(refs.cats[static_cast<std::size_t>(num)]->gameObject().activeInHierarchy());
  EXPECT_EQ(Count(Played(), "effect:Damage"), 4) << "each cat arrives with its sound";
}

TEST_F(RewardsTest, AChoiceSetsTheStageSavesAndTheCurtainFallsIntoTheRun) {
  ASSERT_EQ(refs.choices.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(refs.choices[static_cast<std::size_t>(i)]->index(), i);
    EXPECT_EQ(refs.choices[static_cast<std::size_t>(i)]->level, i);
  }
  // Written to memory only; the choice below has to store it for the check after Boot to hold.
  save().catNumber = 2;
  ASSERT_TRUE(Call("ChooseItem.GoToStage", 9));
  EXPECT_EQ(save().level, 9);
  EXPECT_EQ(save().findItemNumber, 9);
  const std::vector<std::string> sounds = Played();
  EXPECT_EQ(Count(sounds, "effect:DrawMode"), 1);
  engine::GameObject& curtain = refs.choices[9]->fadeImg->gameObject();
  EXPECT_TRUE(curtain.activeSelf());
  // Brackets the scene change: still Home at 0.45 seconds, in the run by 0.55.
  Seconds(0.45);
  EXPECT_EQ(engine->activeScene().name(), "Home");
  Seconds(0.1);
  EXPECT_EQ(engine->activeScene().name(), "MineSweeper");
  // The choice was saved before the run began.
  Boot(device);
  EXPECT_EQ(save().catNumber, 2);
}

}  // namespace
}  // namespace home_test
