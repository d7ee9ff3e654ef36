// The built-in rewarded advert: loading, showing, the countdown, and its events, driven frame
// by frame as the game drives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Adverts.h"

using platform::AdvertMode;
using platform::Adverts;

namespace {

// Steps the built-in advert through its states with simulated frames, so no real time passes. The
// order is Load, enough ticks for IsReady, Show, then either ticks to the end of the clip or an
// early Close. The first way out sends the completed event, the second the skipped one. The
// fixture records both kinds in one vector, which lets a test compare their order and number.
constexpr double kFrame = 1.0 / 60.0;
// The frame counts are written out by hand and must follow the class's constants: 120 frames of
// 1/60 make 2 seconds, 300 make 5.
constexpr int kLoadFrames = 120;  // Adverts::kLoadSeconds at 60 frames a second
constexpr int kClipFrames = 300;  // Adverts::kClipSeconds

void Frames(Adverts& adverts, int count) {
  for (int i = 0; i < count; ++i) adverts.Tick(kFrame);
}

// Subscribes to both events and writes down what arrives.
class AdvertsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    adverts.SubscribeCompleted([this](const std::string& network, const std::string& placement) {
      events.push_back("completed " + network + " " + placement);
    });
    adverts.SubscribeSkipped([this](const std::string& network, const std::string& placement) {
      events.push_back("skipped " + network + " " + placement);
    });
  }
  // Loads an advert and waits until it is ready.
  void LoadReady() {
    adverts.Load();
    Frames(adverts, kLoadFrames);
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_TRUE(adverts.IsReady());
  }
  Adverts adverts;
  std::vector<std::string> events;
};

TEST_F(AdvertsTest, ReadyOnlyOnceTheLoadTimeHasPassed) {
  EXPECT_FALSE(adverts.IsReady());
  Frames(adverts, kLoadFrames * 2);
  EXPECT_FALSE(adverts.IsReady()) << "nothing loads unasked";
  adverts.Load();
  // Stops one frame short. If the second Load restarted the wait, the single frame after it could
  // not make the advert ready.
  Frames(adverts, kLoadFrames - 1);
  EXPECT_FALSE(adverts.IsReady());
  adverts.Load();  // asking again while loading does not start the wait over
  Frames(adverts, 1);
  EXPECT_TRUE(adverts.IsReady());
  Frames(adverts, kLoadFrames * 10);
  EXPECT_TRUE(adverts.IsReady()) << "a ready advert waits to be shown";
}

TEST_F(AdvertsTest, OneLongFrameLoadsAtOnce) {
  adverts.Load();
  adverts.Tick(Adverts::kLoadSeconds + 1);
  EXPECT_TRUE(adverts.IsReady());
}

TEST_F(AdvertsTest, ShowRefusedWhileNotReady) {
  EXPECT_FALSE(adverts.Show());
  adverts.Load();
  Frames(adverts, kLoadFrames / 2);
  EXPECT_FALSE(adverts.Show());
  EXPECT_FALSE(adverts.showing());
  EXPECT_EQ(adverts.secondsLeft(), 0);
  // Enough frames to finish the load, yet no event arrives: the refused Show is not remembered and
  // played later.
  Frames(adverts, kLoadFrames);
  EXPECT_TRUE(events.empty());
}

TEST_F(AdvertsTest, ShowingUsesTheAdvertUp) {
  LoadReady();
  EXPECT_TRUE(adverts.Show());
  EXPECT_TRUE(adverts.showing());
  EXPECT_FALSE(adverts.IsReady());
  EXPECT_FALSE(adverts.Show()) << "one advert, one showing";
  adverts.Load();  // ignored while one is showing
  // The clip's 300 frames exceed the 120 a load takes, so a Load that was honoured or queued
  // during the showing would have made an advert ready by now.
  Frames(adverts, kClipFrames);
  EXPECT_FALSE(adverts.IsReady());
  EXPECT_FALSE(adverts.Show());
}

TEST_F(AdvertsTest, TheCountdownRoundsUpAndEndsCompleted) {
  LoadReady();
  ASSERT_TRUE(adverts.Show());
  // Pairs of a frame since Show and the seconds expected there. At frame 59 about 4.02 seconds
  // remain, which rounds up to 5; at frame 60 exactly 4 remain, and the sum of sixty small steps
  // must not tip that back to 5. Frame 299 still shows 1.
  const std::pair<int, int> countdown[] = {
      {0, 5}, {1, 5}, {59, 5}, {60, 4}, {61, 4}, {120, 3}, {240, 1}, {299, 1},
  };
  int played = 0;
  for (const auto& [frame, secondsLeft] : countdown) {
    // The table holds absolute frames, so only the difference from the last entry is played.
    Frames(adverts, frame - played);
    played = frame;
    EXPECT_EQ(adverts.secondsLeft(), secondsLeft) << "frame " << frame;
    EXPECT_TRUE(adverts.showing()) << "frame " << frame;
  }
  EXPECT_TRUE(events.empty());
  Frames(adverts, kClipFrames - played);
  EXPECT_FALSE(adverts.showing());
  EXPECT_EQ(adverts.secondsLeft(), 0);
  EXPECT_EQ(events, std::vector<std::string>{"completed builtin rewardedVideo"});
  Frames(adverts, kClipFrames);
  EXPECT_EQ(events.size(), 1u) << "one clip, one event";
}

TEST_F(AdvertsTest, ClosingEarlySkips) {
  LoadReady();
  ASSERT_TRUE(adverts.Show());
  // One frame before the end, the latest moment at which closing still counts as skipping.
  Frames(adverts, kClipFrames - 1);
  adverts.Close();
  EXPECT_FALSE(adverts.showing());
  EXPECT_EQ(adverts.secondsLeft(), 0);
  // A closed clip must not go on counting and complete later.
  Frames(adverts, kClipFrames);
  adverts.Close();  // nothing showing: nothing happens
  EXPECT_EQ(events, std::vector<std::string>{"skipped builtin rewardedVideo"});
}

TEST_F(AdvertsTest, ANewAdvertLoadsAfterTheLastOneEnded) {
  LoadReady();
  ASSERT_TRUE(adverts.Show());
  adverts.Close();
  LoadReady();
  ASSERT_TRUE(adverts.Show());
  Frames(adverts, kClipFrames);
  EXPECT_EQ(events, (std::vector<std::string>{"skipped builtin rewardedVideo",
                                              "completed builtin rewardedVideo"}));
}

TEST(AdvertsOffTest, NeverReady) {
  // The usual sequence of calls follows, and each must be harmless in this mode: nothing becomes
  // ready, Show refuses, and Close sends no event.
  Adverts adverts(AdvertMode::Off);
  int events = 0;
  adverts.SubscribeCompleted([&](const std::string&, const std::string&) { ++events; });
  adverts.SubscribeSkipped([&](const std::string&, const std::string&) { ++events; });
  adverts.Initialise();
  adverts.Load();
  Frames(adverts, kLoadFrames * 5);
  EXPECT_FALSE(adverts.IsReady());
  EXPECT_FALSE(adverts.Show());
  adverts.Close();
  EXPECT_EQ(events, 0);
}

TEST(AdvertsSubscriptionTest, UnsubscribedHandlersAreNotCalled) {
  Adverts adverts;
  int kept = 0, dropped = 0, selfDropped = 0;
  adverts.SubscribeCompleted([&](const std::string&, const std::string&) { ++kept; });
  Adverts::SubscriptionId drop =
      adverts.SubscribeCompleted([&](const std::string&, const std::string&) { ++dropped; });
  Adverts::SubscriptionId skipId =
      adverts.SubscribeSkipped([&](const std::string&, const std::string&) { ++dropped; });
  // Declared ahead of the handler and captured by reference, because the id is known only after
  // the subscription returns.
  Adverts::SubscriptionId self = 0;
  self = adverts.SubscribeCompleted([&](const std::string&, const std::string&) {
    ++selfDropped;
    adverts.Unsubscribe(self);  // a handler may leave while the event is being delivered
  });
  // Unsubscribe receives nothing but an id, so ids must differ between the two events as well.
  EXPECT_NE(drop, skipId);
  adverts.Unsubscribe(drop);
  adverts.Unsubscribe(skipId);
  adverts.Unsubscribe(12345);  // unknown: nothing happens
  // Round 0 plays the clip to its end and round 1 closes it early, so each event is sent once.
  // That is why kept ends at 1, and why dropped would rise if either removed handler were still
  // registered.
  for (int round = 0; round < 2; ++round) {
    adverts.Load();
    // A single tick of exactly the load time is enough.
    adverts.Tick(Adverts::kLoadSeconds);
    ASSERT_TRUE(adverts.Show());
    if (round == 1) adverts.Close();
    adverts.Tick(Adverts::kClipSeconds);
  }
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(selfDropped, 1);
}

}  // namespace
