// The first board of a visit: the cover hides the title at once, the board builds a new map
// behind it, the cover fades out to reveal it, and the level's enemies are woken.
#include "enemies/EnemyFixture.h"
#include "content/DungeonTitle.h"
#include "engine/Image.h"
#include "presentation/HideCanvas.h"

namespace enemy_test {
namespace {

class CoverTest : public EnemyFixture {
 protected:
  std::vector<std::string> Layout() const override {
    return std::vector<std::string>(24, std::string(24, '#'));
  }
  void SetUp() override {
    EnemyFixture::SetUp();
    board->ghost = quillavo::MakeGhostTemplate();
    board->MoveBomb = quillavo::MakeMoveBombTemplate();
    engine::GameObject& o = engine->Create("hidecanvas");
    auto& image = o.AddComponent<engine::Image>();
    image.color = engine::Color(0, 0, 0, 0);
    cover = &o.AddComponent<quillavo::HideCanvas>();
    cover->render = &image;
    quillavo::LinkCover(*cover, board.get(), run.get());
    o.SetActive(false);
    run->hidecanvas = cover;
  }
  quillavo::HideCanvas* cover = nullptr;
};

TEST_F(CoverTest, TheFirstGameIsRevealedFromBehindTheCoverAndItsEnemiesWake) {
  run->level = 11;  // one or two ghosts
  cover->StartFirstGame();
  EXPECT_TRUE(cover->gameObject().activeSelf());
  EXPECT_GT(cover->render->color.a, 0.95f);
  EXPECT_FALSE(board->rooms.empty());
  Seconds(1.2);
  EXPECT_FALSE(cover->gameObject().activeSelf());
  const auto enemies = engine->FindGameObjectsWithTag("Enemy");
  ASSERT_GE(enemies.size(), 1u);
  ASSERT_LE(enemies.size(), 2u);
  for (engine::GameObject* o : enemies) {
    const EnemyMove* e = o->GetComponent<EnemyMove>();
    EXPECT_FALSE(e->moveOn);
    EXPECT_EQ(e->type, EnemyMove::EnemyType::ghost);
  }
}

}  // namespace
}  // namespace enemy_test
