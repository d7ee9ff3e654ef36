// The rewarded advert beside the save service: one advert kept loaded, its two handlers, the
// reward paid into the run that asked, and the alerts of a skipped or missing advert.
#include <cmath>
#include <string>

#include "app/AdManager.h"
#include "app/RewardedRun.h"
#include "app/ServiceFixture.h"

namespace {

using platform::Adverts;
using quillavo::AdManager;

// A run that records what the reward did to it.
class RecordingRun : public quillavo::RewardedRun {
 public:
  int fish = 0;
  int updates = 0;
  int homes = 0;
  engine::Ref<engine::GameObject> icon;
  int FishThisMap() const override { return fish; }
  engine::GameObject* FishIcon() const override { return icon.get(); }
  void UpdateFish() override { ++updates; }
  void GoToRoom() override { ++homes; }
};

class AdManagerTest : public testing_support::ServiceFixture {
 protected:
  engine::Ref<RecordingRun> run;
  engine::GameObject* holder = nullptr;

  void SetUp() override { Boot(); }

  AdManager& ads() { return *save().adManager; }
  Adverts& adverts() { return services->adverts(); }
  void Seconds(double s) { Steps(static_cast<int>(std::lround(s * 60))); }

  // A run in the scene with a fish counter (its holder at the quarter scale it rests at).
  RecordingRun& MakeRun(int fish) {
    engine::GameObject& o = engine->Create("run");
    RecordingRun& r = o.AddComponent<RecordingRun>();
    r.fish = fish;
    holder = &engine->Create("fishIcon");
    holder->transform().SetLocalScale({0.25f, 0.25f, 0.25f});
    r.icon = &engine->Create("fishobj", holder);
    run = &r;
    return r;
  }
  // Waits for the advert, asks for it on behalf of `r` and lets it play to the end.
  void WatchToTheEnd(RecordingRun& r) {
    Seconds(Adverts::kLoadSeconds + 0.1);
    ASSERT_TRUE(adverts().IsReady());
    ads().rewardedRun = &r;
    ads().ShowRewardAD();
    ASSERT_TRUE(adverts().showing());
    Seconds(Adverts::kClipSeconds + 0.05);
    ASSERT_FALSE(adverts().showing());
  }
};

TEST_F(AdManagerTest, StartUpFindsTheAdvertBesideTheSaveServiceAndLoadsOne) {
  ASSERT_TRUE(save().adManager);
  EXPECT_EQ(&save().adManager->gameObject(), &save().gameObject());
  EXPECT_TRUE(adverts().initialised());
  EXPECT_FALSE(adverts().IsReady());
  Seconds(Adverts::kLoadSeconds + 0.1);
  EXPECT_TRUE(adverts().IsReady()) << "the scene's start asks for an advert";
}

TEST_F(AdManagerTest, AWatchedAdvertPaysTheRunPulsesItsCounterGoesHomeAndLoadsTheNext) {
  save().fishAmount = 10;
  RecordingRun& r = MakeRun(7);
  WatchToTheEnd(r);
  EXPECT_EQ(save().fishAmount, 17);
  store().Flush();
  std::optional<std::string> kept = store().Load(quillavo::SaveManager::kRecordKey);
  ASSERT_TRUE(kept);
  EXPECT_EQ(nlohmann::json::parse(*kept)["fishAmount"], 17) << "the reward is on disk at once";
  EXPECT_EQ(r.updates, 1);
  EXPECT_EQ(r.homes, 1);
  EXPECT_GT(holder->transform().localScale().x, 0.25f) << "the counter swells";
  Seconds(AdManager::kPulseSeconds + 0.05);
  EXPECT_FLOAT_EQ(holder->transform().localScale().x, AdManager::kRestScale);
  EXPECT_TRUE(services->alerts().shown().empty());
  Seconds(Adverts::kLoadSeconds + 0.1);
  EXPECT_TRUE(adverts().IsReady()) << "the next advert is loaded";
  // The advert paid its run: a later one (shown from anywhere) pays it nothing more.
  ads().ShowRewardAD();
  Seconds(Adverts::kClipSeconds + 0.05);
  EXPECT_EQ(save().fishAmount, 17);
  EXPECT_EQ(r.homes, 1);
}

TEST_F(AdManagerTest, ASkippedAdvertPaysNothingSaysSoAndLoadsTheNext) {
  save().fishAmount = 10;
  RecordingRun& r = MakeRun(7);
  Seconds(Adverts::kLoadSeconds + 0.1);
  ads().rewardedRun = &r;
  ads().ShowRewardAD();
  Seconds(1);
  adverts().Close();
  EXPECT_EQ(save().fishAmount, 10);
  EXPECT_EQ(r.homes, 0) << "the offer stays so that the player can still go home";
  ASSERT_EQ(services->alerts().shown().size(), 1u);
  EXPECT_EQ(services->alerts().shown()[0], (platform::Alert{"No Reward", "Ad Skip", "OK"}));
  Seconds(Adverts::kLoadSeconds + 0.1);
  EXPECT_TRUE(adverts().IsReady());
}

TEST_F(AdManagerTest, AskingWhileNoneIsReadyExplainsAndStartsALoad) {
  // Disabled before its first frame, the component has not asked for an advert itself.
  ads().SetEnabled(false);
  Seconds(Adverts::kLoadSeconds + 0.1);
  ASSERT_FALSE(adverts().IsReady());
  ads().ShowRewardAD();
  EXPECT_FALSE(adverts().showing());
  ASSERT_EQ(services->alerts().shown().size(), 1u);
  EXPECT_EQ(services->alerts().shown()[0].title, "광고 준비중");
  EXPECT_EQ(services->alerts().shown()[0].message,
            "리워드 광고를 불러오는 중입니다. 잠시후 다시 시도해 주세요.");
  Seconds(Adverts::kLoadSeconds + 0.1);
  EXPECT_TRUE(adverts().IsReady());
  ads().ShowRewardAD();
  EXPECT_TRUE(adverts().showing());
  EXPECT_EQ(services->alerts().shown().size(), 1u);
}

TEST_F(AdManagerTest, TheHandlersListenOnlyWhileEnabled) {
  EXPECT_TRUE(ads().subscribed());
  save().fishAmount = 0;
  RecordingRun& r = MakeRun(3);
  Steps(1);  // the scene starts and an advert loads
  ads().SetEnabled(false);
  EXPECT_FALSE(ads().subscribed());
  WatchToTheEnd(r);
  EXPECT_EQ(save().fishAmount, 0);
  EXPECT_EQ(r.homes, 0);

  ads().SetEnabled(true);
  EXPECT_TRUE(ads().subscribed());
  ads().SetEnabled(true);           // enabling twice does not listen twice
  ads().RequestRewardBasedVideo();  // nobody listened for the last one's end
  WatchToTheEnd(r);
  EXPECT_EQ(save().fishAmount, 3);
  EXPECT_EQ(r.homes, 1);
}

TEST_F(AdManagerTest, ReturningToTheFirstSceneKeepsOneAdvertServiceThatPaysOnce) {
  for (int visit = 0; visit < 2; ++visit) {
    ASSERT_TRUE(engine->LoadSceneNow("Home"));
    Steps(2);
  }
  EXPECT_EQ(CountObjects("SaveManager"), 1);
  save().fishAmount = 1;
  RecordingRun& r = MakeRun(4);
  WatchToTheEnd(r);
  EXPECT_EQ(save().fishAmount, 5);
  EXPECT_EQ(r.homes, 1);
}

TEST_F(AdManagerTest, TheServicesMoveOnOnceAFrameInEveryScene) {
  // A second copy of the first scene's services lives through its first frame, in which the
  // advert's load begins: the clock still moves once a frame.
  ASSERT_TRUE(engine->LoadSceneNow("Home"));
  Steps(1);
  ASSERT_TRUE(engine->LoadSceneNow("MineSweeper"));
  const int loadFrames = static_cast<int>(std::lround(Adverts::kLoadSeconds * 60));
  Steps(loadFrames - 2);
  EXPECT_FALSE(adverts().IsReady());
  Steps(1);
  EXPECT_TRUE(adverts().IsReady());
}

}  // namespace
