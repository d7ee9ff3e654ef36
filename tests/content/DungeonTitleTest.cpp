// The dungeon's title as its builder lays it out: the cat walks up, eats both fish and enters
// the cave; the fade-ins, the start control and the cover are wired as the run expects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/DungeonRefs.h"
#include "content/DungeonTitle.h"
#include "content/SceneKit.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "presentation/FadeInAfterMinutes.h"
#include "presentation/HideCanvas.h"
#include "presentation/Intro.h"

namespace {

using namespace engine;

class DungeonTitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.RegisterScene("Title", [this](Scene& s) {
      refs.mainCamera = &quillavo::kit::MakeCamera(s, {0, 0}, 1.875f, Color::Black());
      quillavo::BuildDungeonTitle(s, refs);
      quillavo::LinkDungeonTitle(refs);
    });
    ASSERT_TRUE(engine.LoadSceneNow("Title"));
  }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) engine.Step();
  }
  Engine engine;
  quillavo::DungeonRefs refs;
};

TEST_F(DungeonTitleTest, TheRunFindsEveryTitlePieceItNeeds) {
  ASSERT_TRUE(refs.intro && refs.introPlay && refs.cover);
  auto* start = refs.introPlay->GetComponent<Button>();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->operation, "GameManager.GameStart");
  int i = 0;
  for (quillavo::FadeInAfterMinutes* fade : {refs.temp1, refs.temp2, refs.temp3, refs.temp4}) {
    ++i;
    ASSERT_NE(fade, nullptr) << i;
    EXPECT_EQ(fade->image->color.a, 0.0f) << i;
  }
  auto* cover = refs.cover->GetComponent<quillavo::HideCanvas>();
  ASSERT_NE(cover, nullptr);
  EXPECT_FALSE(refs.cover->activeSelf());
  EXPECT_EQ(cover->introUI.get(), refs.intro);
  ASSERT_TRUE(refs.cave && refs.fish1 && refs.fish2 && refs.chat && refs.introCanvas);
  EXPECT_EQ(refs.cave->tag, "StageClear");
  EXPECT_EQ(refs.fish1->tag, "Etc");
  EXPECT_EQ(refs.fish2->tag, "Etc");
  EXPECT_FALSE(refs.chat->activeSelf());
  ASSERT_NE(refs.introCat, nullptr);
  EXPECT_EQ(refs.introCat->fish1.get(), refs.fish1);
  EXPECT_EQ(refs.introCat->cave.get(), refs.cave);
}

TEST_F(DungeonTitleTest, TheCatEatsBothFishOnItsWayAndEntersTheCave) {
  GameObject* cat = &refs.introCat->gameObject();
  Seconds(3.0);
  // A picture of the title for a person to look at, when asked for.
  if (const char* shot = std::getenv("QUILLAVO_TITLE_SHOT")) engine.renderer().SaveScreenshot(shot);
  EXPECT_FALSE(refs.fish1->activeSelf());
  EXPECT_TRUE(refs.chat->activeSelf());  // the first pause
  Seconds(4.0);
  EXPECT_FALSE(refs.fish2->activeSelf());
  EXPECT_TRUE(cat->activeSelf());
  Seconds(8.0);
  EXPECT_FALSE(cat->activeSelf());
  EXPECT_TRUE(refs.cave->activeSelf());
  // The fade-ins have all come in by now.
  for (quillavo::FadeInAfterMinutes* fade : {refs.temp1, refs.temp2, refs.temp3, refs.temp4})
    EXPECT_GE(fade->image->color.a, 0.8f);
}

}  // namespace
