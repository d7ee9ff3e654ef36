// The pictures the game draws, held against references of the same seed: the home room, the
// dungeon's title, a stage 15 board opened with chasing enemies, blasts and a drawn line, and
// the same board after the camera moved by a fraction of a pixel, and after cells changed their
// pictures, tints, covers and places between two frames. A frame drawn a second time with
// nothing changed must match too. The references are PNGs this game drew; set
// QUILLAVO_RECORD_SCREENS=1 to draw them anew into data/screens.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/SaveManager.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "content/GameSession.h"
#include "enemies/EnemyMove.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "hero/Player.h"
#include "run/GameManager.h"

namespace {

using quillavo::MapManager;
using quillavo::Tile;

std::filesystem::path ReferenceDir() {
  return std::filesystem::path(__FILE__).parent_path() / "data" / "screens";
}

bool Recording() {
  const char* v = std::getenv("QUILLAVO_RECORD_SCREENS");
  return v && std::string(v) == "1";
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr AsArgb(SDL_Surface* loaded) {
  SurfacePtr owned(loaded, SDL_FreeSurface);
  if (!loaded) return SurfacePtr(nullptr, SDL_FreeSurface);
  return SurfacePtr(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0),
                    SDL_FreeSurface);
}

struct Difference {
  long long pixels = 0, differing = 0;  // differing: some channel off by more than 2
  int largest = 0;
};

Difference Compare(SDL_Surface& a, SDL_Surface& b) {
  Difference d;
  for (int y = 0; y < a.h; ++y) {
    const auto* ra = reinterpret_cast<const Uint8*>(a.pixels) + y * a.pitch;
    const auto* rb = reinterpret_cast<const Uint8*>(b.pixels) + y * b.pitch;
    for (int x = 0; x < a.w; ++x) {
      int worst = 0;
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(ra[4 * x + c] - rb[4 * x + c]));
      ++d.pixels;
      if (worst > 2) ++d.differing;
      d.largest = std::max(d.largest, worst);
    }
  }
  return d;
}

class ScreenshotMatchTest : public ::testing::Test {
 protected:
  std::unique_ptr<quillavo::GameSession> session;

  void SetUp() override {
    quillavo::SessionOptions options;
    options.deviceLanguage = "en";
    options.temporarySave = true;
    options.seed = 7;
    session = std::make_unique<quillavo::GameSession>(options);
    ASSERT_TRUE(session->Start());
  }

  engine::Engine& engine() { return session->engine(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine().Step();
  }

  // Starts stage 15 with the tutorial done and the cover faded out.
  void StartStage15() {
    quillavo::SaveManager* save = quillavo::SaveManager::instance.get();
    ASSERT_NE(save, nullptr);
    save->tutorial = save->tutoArrow = save->moveTuto = true;
    ASSERT_TRUE(session->Enter("MineSweeper", 15, std::nullopt));
    Steps(2);
  }

  // Opens every safe road cell, sets off blasts, places chasing enemies and draws a line.
  void OpenBoardWithEnemies() {
    quillavo::GameManager* gm = quillavo::GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    gm->bonusRoomChance = 0;
    gm->GameStart();
    Steps(120);
    MapManager* board = MapManager::instance.get();
    ASSERT_NE(board, nullptr);
    for (int x = 0; x < board->width; ++x)
      for (int y = 0; y < board->height; ++y) {
        Tile* t = board->GetTile(x, y);
        if (t && t->room && !t->IsBox() && !t->isMine) t->isOpened = true;
      }
    quillavo::Player* hero = quillavo::Player::instance.get();
    ASSERT_NE(hero, nullptr);
    const engine::Vector3 at = hero->transform().position();
    int placed = 0;
    for (const engine::Ref<Tile>& ref : board->rooms) {
      Tile* t = ref.get();
      if (!t || t->isMine || t->isPlayer || !t->isOpened || placed >= 8) continue;
      const engine::Vector3 p = t->WorldPosition();
      const float d = std::hypot(p.x - at.x, p.y - at.y);
      if (d <= 0.8f || d >= 2.5f) continue;
      const engine::TemplateRef& kind = placed % 2 ? board->ghost : board->MoveBomb;
      engine::GameObject& o = engine::Instantiate(*kind, {p.x, p.y, -1});
      auto* e = o.GetComponent<quillavo::EnemyMove>();
      e->row = t->x;
      e->col = t->y;
      e->readyToMove = true;
      e->moveOn = false;
      if (placed < 3) engine::Instantiate(*board->explosion, {p.x, p.y + 0.3f, -2});
      ++placed;
    }
    ASSERT_GT(placed, 0);
    engine::GameObject& lineObject = engine().Create("Line");
    auto& line = lineObject.AddComponent<engine::LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(0, {at.x - 1.2f, at.y - 0.4f, 0});
    line.SetPosition(1, {at.x + 1.1f, at.y + 0.7f, 0});
    line.SetWidth(0.01f);
    line.additive = true;
    line.haloPixels = 6;
    line.sortingLayerName = "Effect";
    Steps(20);  // the cells show their new faces, the enemies set off, the blasts play
  }

  // Draws the frame and holds it against the named reference (or records it).
  void ExpectMatches(const std::string& name) {
    SCOPED_TRACE(name);
    std::vector<unsigned char> png = engine().renderer().ScreenshotPng();
    ASSERT_FALSE(png.empty());
    const std::filesystem::path reference = ReferenceDir() / (name + ".png");
    if (Recording()) {
      std::filesystem::create_directories(ReferenceDir());
      ASSERT_EQ(engine().renderer().SaveScreenshot(reference.string()), true);
      return;
    }
    SurfacePtr drawn = AsArgb(IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1));
    SurfacePtr wanted = AsArgb(IMG_Load(reference.string().c_str()));
    ASSERT_TRUE(drawn) << SDL_GetError();
    ASSERT_TRUE(wanted) << "no reference at " << reference;
    ASSERT_EQ(drawn->w, wanted->w);
    ASSERT_EQ(drawn->h, wanted->h);
    Difference d = Compare(*drawn, *wanted);
    EXPECT_LE(d.differing * 1000, d.pixels)
        << d.differing << " of " << d.pixels << " pixels differ; the largest step is " << d.largest;
  }
};

TEST_F(ScreenshotMatchTest, HomeRoom) {
  Steps(90);
  ExpectMatches("home");
}

TEST_F(ScreenshotMatchTest, DungeonTitle) {
  StartStage15();
  ExpectMatches("dungeon-title");
}

TEST_F(ScreenshotMatchTest, OpenedBoardWithEnemiesBlastsAndALine) {
  StartStage15();
  OpenBoardWithEnemies();
  ExpectMatches("stage15-board");
  // Drawn again with nothing changed in between.
  ExpectMatches("stage15-board");
}

TEST_F(ScreenshotMatchTest, BoardAfterTheCameraMoved) {
  StartStage15();
  OpenBoardWithEnemies();
  engine().renderer().DrawOffscreen();
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  engine::Vector3 c = camera->transform().position();
  // A whole-pixel move, then a fraction of a pixel (1 / 213 of a unit is one pixel).
  camera->transform().SetPosition({c.x + 12 * 0.3f / 64, c.y - 5 * 0.3f / 64, c.z});
  ExpectMatches("camera-whole-pixels");
  camera->transform().SetPosition({c.x + 0.1371f, c.y - 0.0713f, c.z});
  ExpectMatches("camera-fraction");
}

TEST_F(ScreenshotMatchTest, BoardAfterCellsChangedBetweenFrames) {
  StartStage15();
  OpenBoardWithEnemies();
  engine().renderer().DrawOffscreen();
  MapManager* board = MapManager::instance.get();
  quillavo::Player* hero = quillavo::Player::instance.get();
  ASSERT_NE(board, nullptr);
  ASSERT_NE(hero, nullptr);
  auto near = [&](int dx, int dy) { return board->GetTile(hero->row + dx, hero->col + dy); };
  for (auto [dx, dy] : {std::pair{1, 0}, {-1, 1}, {0, -1}, {2, 1}, {-2, -2}})
    ASSERT_NE(near(dx, dy), nullptr);
  ASSERT_TRUE(near(1, 0)->bj && near(-1, 1)->bj && near(2, 1)->bj && near(-2, -2)->bj);
  // A cell turns into a wall, one is tinted, one closes again, one hides its picture and one
  // is nudged by a fraction of a pixel.
  near(1, 0)->bj->sprite = near(1, 0)->boxTile;
  near(-1, 1)->bj->color = engine::Color(1, 0.5f, 0.5f, 1);
  near(0, -1)->isOpened = false;
  near(2, 1)->bj->SetEnabled(false);
  engine::Transform& nudged = near(-2, -2)->bj->transform();
  nudged.SetPosition(nudged.position() + engine::Vector3{0.0021f, -0.0013f, 0});
  Steps(1);
  ExpectMatches("cells-changed");
  // The enemies walk on and the blasts play out over the changed cells.
  Steps(30);
  ExpectMatches("enemies-walked-on");
  // The wall opens again and the hidden picture comes back.
  near(1, 0)->bj->sprite = near(1, 0)->normalTile;
  near(2, 1)->bj->SetEnabled(true);
  Steps(1);
  ExpectMatches("cells-restored");
}

}  // namespace
