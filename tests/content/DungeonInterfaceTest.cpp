// The dungeon's interface as a player meets it in the whole game: the gold-fish counter that
// eats one by hand, the offer card's words after a found piece and after a death, the opaque
// status bar, and the tutorial reopened from the settings with nothing peeking out under it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/SaveManager.h"
#include "content/GameSession.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "hero/Player.h"
#include "run/GameManager.h"

namespace {

using quillavo::GameManager;
using quillavo::Player;

class DungeonInterfaceTest : public ::testing::Test {
 protected:
  std::unique_ptr<quillavo::GameSession> session;
  GameManager* gm = nullptr;
  Player* hero = nullptr;

  // Starts the game on a device language and begins a run, the tutorial done unless asked.
  void StartRun(const std::string& device, bool walkStepDone = true) {
    session.reset();
    quillavo::SessionOptions options;
    options.deviceLanguage = device;
    options.temporarySave = true;
    session = std::make_unique<quillavo::GameSession>(options);
    ASSERT_TRUE(session->Start());
    quillavo::SaveManager* save = quillavo::SaveManager::instance.get();
    ASSERT_NE(save, nullptr);
    save->tutorial = save->tutoArrow = true;
    save->moveTuto = walkStepDone;
    ASSERT_TRUE(session->Enter("MineSweeper", 0, 3));
    Steps(2);
    gm = GameManager::instance.get();
    hero = Player::instance.get();
    ASSERT_TRUE(gm && hero);
    gm->bonusRoomChance = 0;
    gm->GameStart();
    Steps(120);  // the cover fades out and hides itself
  }

  engine::Engine& engine() { return session->engine(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine().Step();
  }
  engine::GameObject& Object(const char* name) {
    engine::GameObject* o = engine().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  std::string TextOf(const char* name) { return Object(name).GetComponent<engine::Text>()->text; }
  engine::Vector2 Centre(const char* name) {
    engine::RectF r = Object(name).GetComponent<engine::RectTransform>()->screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
};

TEST_F(DungeonInterfaceTest, TheGoldFishCounterEatsOneByHandAndShowsThePress) {
  struct Case {
    int goldfish;
    int goldfishAfter, maxhpAfter, hpAfter;
  };
  // With one: max HP +1 and healed to it; with none: only the message.
  const Case cases[] = {{1, 0, 4, 4}, {0, 0, 3, 1}};
  StartRun("en");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goldfish);
    Steps(130);  // the last message has cleared
    ASSERT_EQ(hero->message(), "");
    hero->goldfish = c.goldfish;
    hero->maxhp = 3;
    hero->hp = 1;
    hero->ChangeTotalHPText("3");
    const engine::Vector2 at = Centre("goldfishGroup");
    engine::GameObject& counter = Object("goldfishGroup");
    engine().input().PushPointer(engine::PointerAction::Down, at);
    Steps(1);
    EXPECT_LT(counter.transform().localScale().x, 1.0f);  // it sinks under the finger
    engine().input().PushPointer(engine::PointerAction::Up, at);
    Steps(1);
    EXPECT_EQ(hero->message(), "Max HP +1, HP recover");
    EXPECT_EQ(hero->goldfish, c.goldfishAfter);
    EXPECT_EQ(hero->maxhp, c.maxhpAfter);
    EXPECT_EQ(hero->hp, c.hpAfter);
    EXPECT_EQ(TextOf("totalHpText1"), std::to_string(c.maxhpAfter));
    Steps(20);
    EXPECT_FLOAT_EQ(counter.transform().localScale().x, 1.0f);
  }
}

struct OfferCase {
  const char* device;
  const char* found;
  const char* death;
};

TEST_F(DungeonInterfaceTest, TheOfferCardThanksForAFoundPieceAndConsolesAfterADeath) {
  const OfferCase cases[] = {
      {"ko", "수고했어요!\n이제 집으로 돌아가요.",
       "앗, 쓰러지고 말았어요!\n집에서 쉬고 다시 도전해요."},
      {"en", "Well done!\nTime to go home.", "Oh no, you fainted!\nRest at home and try again."},
      {"ja", "お疲れさま！\nそろそろ家に帰ろう。", "やられちゃった…\n家で休んで、また挑戦しよう。"},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(c.device);
    StartRun(c.device);
    // A found piece: the door's panel hands over to the offer.
    ASSERT_TRUE(engine().operations().Call("FindItem.GetButton"));
    Steps(2);
    EXPECT_TRUE(Object("askAd").activeSelf());
    EXPECT_EQ(TextOf("askAdText"), c.found);
    // A death: the same panel comes again a second later, with words for it.
    hero->Death();
    Steps(70);
    EXPECT_TRUE(Object("askAd").activeSelf());
    EXPECT_EQ(TextOf("askAdText"), c.death);
  }
}

TEST_F(DungeonInterfaceTest, TheStatusBarIsOpaque) {
  StartRun("en");
  EXPECT_FLOAT_EQ(Object("statusBar").GetComponent<engine::Image>()->color.a, 1.0f);
}

TEST_F(DungeonInterfaceTest, TheTutorialReopenedFromTheSettingsPutsThePlayHintAway) {
  StartRun("en", false);  // the walking step still to come: its hint is shown
  gm->MoveTutorial();
  Steps(2);
  engine::GameObject& hint = Object("moveText");
  ASSERT_TRUE(hint.activeSelf());

  ASSERT_TRUE(engine().operations().Call("GameManager.SeeTutorial"));
  Steps(2);
  EXPECT_FALSE(hint.activeSelf());  // not struck through by the panel's heading

  for (const char* op :
       {"GameManager.GoToMakeVisible", "GameManager.GoToMineNextTo", "GameManager.GoToFlagAppear",
        "GameManager.GoToIconDesc", "TutorialPanel.Finish"})
    ASSERT_TRUE(engine().operations().Call(op)) << op;
  Steps(2);
  EXPECT_FALSE(gm->Tutorial->activeSelf());
  EXPECT_TRUE(hint.activeSelf());  // back for the walk still to come
}

TEST_F(DungeonInterfaceTest, TheTitleDoesNotPeekOutUnderTheFirstTutorial) {
  session.reset();
  quillavo::SessionOptions options;
  options.deviceLanguage = "en";
  options.temporarySave = true;
  session = std::make_unique<quillavo::GameSession>(options);
  ASSERT_TRUE(session->Start());
  ASSERT_TRUE(session->Enter("MineSweeper", 0, 3));  // the tutorial was never finished
  Steps(3);
  gm = GameManager::instance.get();
  ASSERT_TRUE(gm);
  engine::Canvas* title = Object("IntroCanvas").GetComponent<engine::Canvas>();
  ASSERT_TRUE(gm->Tutorial->activeSelf());
  EXPECT_FALSE(title->enabled());  // its start control would show under the pages
  gm->HideTutorialShadow();
  for (const char* op :
       {"GameManager.GoToMakeVisible", "GameManager.GoToMineNextTo", "GameManager.GoToFlagAppear",
        "GameManager.GoToIconDesc", "TutorialPanel.Finish"})
    ASSERT_TRUE(engine().operations().Call(op)) << op;
  Steps(2);
  // The walking hint's step hides the panel: the title comes back with its start control.
  EXPECT_FALSE(gm->Tutorial->activeSelf());
  EXPECT_TRUE(title->enabled());
}

}  // namespace
