// Drawing the world: the sorting rule, culling, and screenshots read back pixel by pixel
// (orientation, pivot, flips, turns, layers, depth, lines, tints and texture changes).
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/LineRenderer.h"
#include "engine/Renderer.h"
#include "engine/SortingLayers.h"
#include "engine/SpriteRenderer.h"

using namespace engine;

namespace {

std::string TestAssets() {
  return (std::filesystem::path(__FILE__).parent_path() / "data").string();
}

TEST(RenderOrderTest, LayerThenOrderThenDepthThenCreation) {
  EXPECT_EQ(SortingLayers::IndexOf("Background"), 0);
  EXPECT_EQ(SortingLayers::IndexOf("Default"), 1);
  EXPECT_EQ(SortingLayers::IndexOf("Foreground"), 6);
  EXPECT_EQ(SortingLayers::IndexOf("Effect"), 5);
  EXPECT_EQ(SortingLayers::IndexOf("effect"), 1);  // names are exact; unknown sorts as Default
  EXPECT_EQ(SortingLayers::IndexOf("Nowhere"), 1);

  struct Case {
    DrawKey first, second;  // `first` must be drawn before `second`
    const char* why;
  };
  const Case cases[] = {
      {{0, 9, -9, 9}, {1, 0, 0, 1}, "a lower layer wins over order, depth and creation"},
      {{1, -1, -9, 9}, {1, 0, 5, 1}, "a lower order wins over depth and creation"},
      {{1, 0, 0, 9}, {1, 0, -1, 1}, "farther (larger z) first"},
      {{1, 0, -5, 1}, {1, 0, -5, 2}, "then creation order"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SortingLayers::DrawsBefore(c.first, c.second)) << c.why;
    EXPECT_FALSE(SortingLayers::DrawsBefore(c.second, c.first)) << c.why;
  }
  std::vector<DrawKey> keys{{5, 0, 0, 1}, {1, 2, 0, 2}, {1, 2, 3, 3}, {1, 0, 0, 4}, {0, 7, 0, 5}};
  SortingLayers::Sort(keys);
  std::vector<std::uint64_t> ids;
  for (const DrawKey& k : keys) ids.push_back(k.id);
  EXPECT_EQ(ids, (std::vector<std::uint64_t>{5, 4, 3, 2, 1}));
}

// A scene seen by a camera at (0, 0, -10) with orthographic size 5: 80 reference pixels per
// world unit, world (0, 0) at screen (640, 400).
class RenderTest : public ::testing::Test {
 protected:
  RenderTest() {
    GameObject& cam = engine.Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    camera->backgroundColor = Color::FromBytes(0, 0, 128);
  }
  ~RenderTest() override {
    if (!shot.empty()) std::filesystem::remove(shot);
  }

  SpriteRenderer& Place(const std::string& sprite, Vector3 at, float degrees = 0) {
    GameObject& o = engine.Create(sprite);
    o.transform().SetPosition(at);
    o.transform().SetEulerAngles({0, 0, degrees});
    return o.AddComponent<SpriteRenderer>(engine.assets().GetSprite(sprite));
  }

  // Renders a screenshot and reads it back as 0xRRGGBB per pixel.
  void Shoot() {
    shot = (std::filesystem::temp_directory_path() /
            ("quillavo-render-" + std::to_string(::getpid()) + "-" +
             std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".png"))
               .string();
    ASSERT_TRUE(engine.renderer().SaveScreenshot(shot));
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgb, nullptr);
    width = rgb->w;
    height = rgb->h;
    pixels.assign(static_cast<std::size_t>(width * height), 0);
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch);
      for (int x = 0; x < width; ++x)
        pixels[static_cast<std::size_t>(y * width + x)] = row[x] & 0xFFFFFF;
    }
    SDL_FreeSurface(rgb);
  }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }

  Engine engine{EngineConfig{true, TestAssets(), 1}};
  Camera* camera = nullptr;
  std::string shot;
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00,
                        kWhite = 0xFFFFFF, kBackground = 0x000080;

TEST_F(RenderTest, CullsWhatTheCameraCannotSee) {
  // "marker" is one world unit square: the view spans x -8..8 and y -5..5.
  Place("marker", {0, 0, 0});
  Place("marker", {-8.4f, 0, 0});  // reaches into the view by a tenth of a unit
  Place("marker", {0, 5.6f, 0});   // just above the view
  Place("marker", {30, 0, 0});
  Place("marker", {0, 0, -11});  // behind the camera
  SpriteRenderer& hidden = Place("marker", {1, 1, 0});
  hidden.gameObject().SetActive(false);
  SpriteRenderer& off = Place("marker", {2, 1, 0});
  off.SetEnabled(false);
  engine.renderer().DrawOffscreen();
  EXPECT_EQ(engine.renderer().lastDrawnSprites(), 2);
  EXPECT_EQ(engine.renderer().lastCulledSprites(), 3);

  // Moving the camera changes what is seen.
  camera->transform().SetPosition({30, 0, -10});
  engine.renderer().DrawOffscreen();
  EXPECT_EQ(engine.renderer().lastDrawnSprites(), 1);
  EXPECT_EQ(engine.renderer().lastCulledSprites(), 4);

  // A turned sprite is culled by its turned bounds: an upright bar just left of the view
  // reaches into it once laid flat.
  camera->transform().SetPosition({0, 0, -10});
  SpriteRenderer& bar = Place("marker", {-8.5f, 0, 0});
  bar.transform().SetLocalScale({0.1f, 4, 1});  // x -8.55..-8.45
  engine.renderer().DrawOffscreen();
  EXPECT_EQ(engine.renderer().lastDrawnSprites(), 2);
  bar.transform().SetEulerAngles({0, 0, 90});  // x -10.5..-6.5
  engine.renderer().DrawOffscreen();
  EXPECT_EQ(engine.renderer().lastDrawnSprites(), 3);
}

TEST_F(RenderTest, ScreenshotShowsSpritesUprightAtTheirPlaces) {
  Place("marker", {2, 1, 0});                // centre (800, 320), 80 x 80, art pixels 40 x 40
  Place("marker", {-2, 1, 0}).flipX = true;  // centre (480, 320)
  Place("marker", {0, -1, 0}, 90);           // centre (640, 480), turned a quarter left
  Place("marker", {20, 0, 0});               // out of view
  Shoot();
  ASSERT_EQ(width, 1280);
  ASSERT_EQ(height, 800);
  EXPECT_EQ(At(100, 100), kBackground);
  // World y up is screen up: the top row (R G) is on top; pixel-exact edges.
  EXPECT_EQ(At(760, 280), kRed);
  EXPECT_EQ(At(799, 319), kRed);
  EXPECT_EQ(At(800, 319), kGreen);
  EXPECT_EQ(At(839, 280), kGreen);
  EXPECT_EQ(At(760, 320), kBlue);
  EXPECT_EQ(At(839, 359), kYellow);
  EXPECT_EQ(At(759, 300), kBackground);
  EXPECT_EQ(At(840, 300), kBackground);
  EXPECT_EQ(At(800, 279), kBackground);
  EXPECT_EQ(At(800, 360), kBackground);
  // Mirrored: G R over Y B.
  EXPECT_EQ(At(450, 290), kGreen);
  EXPECT_EQ(At(510, 290), kRed);
  EXPECT_EQ(At(450, 350), kYellow);
  // A quarter turn counter-clockwise: G Y over R B.
  EXPECT_EQ(At(610, 450), kGreen);
  EXPECT_EQ(At(670, 450), kYellow);
  EXPECT_EQ(At(610, 510), kRed);
  EXPECT_EQ(At(670, 510), kBlue);
  EXPECT_EQ(engine.renderer().lastDrawnSprites(), 3);
  EXPECT_EQ(engine.renderer().lastCulledSprites(), 1);
}

TEST_F(RenderTest, PivotPlacesThePictureAroundThePosition) {
  // "pivoted" is 2 x 2 pixels at 2 per unit (80 x 80 on screen), pivot (0.25, 0.75): the
  // position is 20 pixels from the left and 20 from the top of the picture.
  Place("pivoted", {0, 0, 0});
  Shoot();
  EXPECT_EQ(At(620, 380), kRed);  // top left pixel starts at (620, 380)
  EXPECT_EQ(At(619, 380), kBackground);
  EXPECT_EQ(At(620, 379), kBackground);
  EXPECT_EQ(At(680, 440), kRed);  // bottom right
  EXPECT_EQ(At(699, 459), kRed);
  EXPECT_EQ(At(700, 459), kBackground);
  EXPECT_EQ(At(670, 400), kBackground);  // transparent pixels show the background
}

TEST_F(RenderTest, LayersOrderAndDepthDecideWhatIsOnTop) {
  // Four overlapping places; in each the sprite that must win is created first.
  Place("white", {-4, 2, 0}).sortingLayerName = "Foreground";
  Place("marker", {-4, 2, 0});
  Place("white", {0, 2, 0}).sortingOrder = 1;
  Place("marker", {0, 2, 0});
  Place("white", {4, 2, -1});  // nearer the camera
  Place("marker", {4, 2, 0});
  SpriteRenderer& a = Place("marker", {-4, -2, 0});  // same everything: created later wins
  a.sortingLayerName = "Unknown";                    // sorts as Default
  Place("white", {-4, -2, 0});
  Shoot();
  EXPECT_EQ(At(330, 250), kWhite);
  EXPECT_EQ(At(650, 250), kWhite);
  EXPECT_EQ(At(970, 250), kWhite);
  EXPECT_EQ(At(330, 570), kWhite);
}

TEST_F(RenderTest, TintAndTextureChangesShow) {
  SpriteRenderer& s = Place("white", {0, 0, 0});
  s.color = Color(1, 0, 0, 0.5f);
  Shoot();
  std::uint32_t p = At(640, 400);
  EXPECT_NEAR(static_cast<int>(p >> 16), 128, 2);  // half red over navy
  EXPECT_EQ(p & 0xFF00, 0u);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 64, 2);
  // New pixels in the same texture are uploaded again.
  s.color = Color::White();
  s.sprite->texture->SetPixels({0x00FF00FFu});
  Shoot();
  EXPECT_EQ(At(640, 400), kGreen);
}

TEST_F(RenderTest, LinesAreDrawnThickInTheirSpace) {
  GameObject& o = engine.Create("Line");
  o.transform().SetPosition({0, -3, 0});
  LineRenderer& line = o.AddComponent<LineRenderer>();
  line.useWorldSpace = false;
  line.points = {{-4, 0, 0}, {4, 0, 0}};  // screen x 320..960 at y 640
  line.SetWidth(0.25f);                   // 20 pixels
  line.startColor = Color(1, 0, 0);
  line.endColor = Color(0, 0, 1);
  LineRenderer& thin = engine.Create("Thin").AddComponent<LineRenderer>();
  thin.points = {{-4, 4, 0}, {4, 4, 0}};  // y 80
  thin.SetWidth(0.001f);                  // under a pixel still shows
  thin.SetColor(Color::White());
  Shoot();
  EXPECT_EQ(engine.renderer().lastDrawnLines(), 2);
  std::uint32_t left = At(330, 640), right = At(950, 640);
  EXPECT_GT(left >> 16, 0xF0u);           // red at the start
  EXPECT_GT(right & 0xFF, 0xF0u);         // blue at the end
  EXPECT_EQ(At(640, 630), At(640, 649));  // 20 pixels thick around y 640
  EXPECT_NE(At(640, 630), kBackground);
  EXPECT_EQ(At(640, 620), kBackground);
  EXPECT_EQ(At(640, 660), kBackground);
  EXPECT_EQ(At(300, 640), kBackground);
  bool thinShows = false;
  for (int y = 78; y <= 82; ++y) thinShows = thinShows || At(640, y) == kWhite;
  EXPECT_TRUE(thinShows);
}

TEST_F(RenderTest, AHaloFadesOutwardsAroundALine) {
  LineRenderer& line = engine.Create("Glow").AddComponent<LineRenderer>();
  line.points = {{-4, 0, 0}, {4, 0, 0}};  // y 400
  line.SetWidth(0.025f);                  // 2 pixels
  line.SetColor(Color::White());
  line.additive = true;
  line.haloPixels = 6;
  Shoot();
  EXPECT_EQ(engine.renderer().lastDrawnLines(), 1);
  auto red = [&](int y) { return static_cast<int>(At(640, y) >> 16 & 0xFF); };
  EXPECT_GT(red(400), 0xF0);  // the line itself
  // Light falls off away from the line and is gone beyond the halo.
  EXPECT_GT(red(403), 0);
  EXPECT_GT(red(403), red(406));
  EXPECT_EQ(At(640, 410), kBackground);
}

TEST(TextureTest, OpaqueOnlyWhenEveryPixelIsFullyOpaque) {
  struct Case {
    std::vector<std::uint32_t> pixels;
    bool opaque;
  };
  const Case cases[] = {
      {{0xFF0000FFu, 0x00FF00FFu}, true},
      {{0xFF0000FFu, 0x00FF00FEu}, false},  // one pixel barely shows through
      {{0x00000000u, 0xFFFFFFFFu}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Texture(2, 1, c.pixels).opaque(), c.opaque);
  Texture t(1, 1, {0xFFFFFFFFu});
  t.SetPixels({0xFFFFFF80u});
  EXPECT_FALSE(t.opaque());
  t.SetPixels({0x123456FFu});
  EXPECT_TRUE(t.opaque());
}

// A 2 x 2 picture shown 4 times its size (20 pixels a unit at 80 output pixels a unit): its
// pixels are 4 x 4 squares around (640, 400).
class EnlargedPictureTest : public RenderTest {
 protected:
  SpriteRenderer& PlaceSquares(std::vector<std::uint32_t> pixels, Vector3 at = {0, 0, 0}) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = Texture::Make(2, 2, std::move(pixels));
    sprite->rect = {0, 0, 2, 2};
    sprite->pixelsPerUnit = 20;
    GameObject& o = engine.Create("squares");
    o.transform().SetPosition(at);
    return o.AddComponent<SpriteRenderer>(sprite);
  }
  // Top left, top right, bottom left, bottom right squares (centres).
  std::vector<std::uint32_t> Squares() const {
    return {At(637, 397), At(642, 397), At(637, 402), At(642, 402)};
  }
};

TEST_F(EnlargedPictureTest, EachPixelCoversItsSquareAndEdgesStayPut) {
  SpriteRenderer& s = PlaceSquares({0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFF00FFu});
  Shoot();
  EXPECT_EQ(Squares(), (std::vector<std::uint32_t>{kRed, kGreen, kBlue, kYellow}));
  EXPECT_EQ(At(636, 396), kRed);
  EXPECT_EQ(At(643, 403), kYellow);
  EXPECT_EQ(At(635, 396), kBackground);
  EXPECT_EQ(At(644, 403), kBackground);
  // Mirrored, and with new pixels: the enlarged copy follows the texture.
  s.flipX = true;
  Shoot();
  EXPECT_EQ(Squares(), (std::vector<std::uint32_t>{kGreen, kRed, kYellow, kBlue}));
  s.flipX = false;
  s.sprite->texture->SetPixels({0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF0000FFu, 0xFF0000FFu});
  Shoot();
  EXPECT_EQ(Squares(), (std::vector<std::uint32_t>{kWhite, kWhite, kRed, kRed}));
}

TEST_F(EnlargedPictureTest, SeeThroughPixelsAndTintsStillBlend) {
  // Half-white pixels over the navy background; an opaque picture with a half tint.
  PlaceSquares({0xFFFFFF80u, 0xFFFFFFFFu, 0x00000000u, 0xFFFFFFFFu});
  SpriteRenderer& tinted =
      PlaceSquares({0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu}, {0, 1, 0});
  tinted.color = Color(1, 1, 1, 0.5f);
  Shoot();
  std::vector<std::uint32_t> q = Squares();
  EXPECT_NEAR(static_cast<int>(q[0] >> 16), 128, 2);
  EXPECT_NEAR(static_cast<int>(q[0] & 0xFF), 192, 2);
  EXPECT_EQ(q[1], kWhite);
  EXPECT_EQ(q[2], kBackground);  // fully clear
  std::uint32_t half = At(640, 320);  // the tinted picture one unit up
  EXPECT_NEAR(static_cast<int>(half >> 16), 128, 2);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 64, 2);
}

TEST(RenderNoCameraTest, ClearsToDarkAndDrawsNothing) {
  Engine engine{EngineConfig{true, TestAssets(), 1}};
  GameObject& o = engine.Create("s");
  o.AddComponent<SpriteRenderer>(engine.assets().GetSprite("white"));
  engine.renderer().DrawOffscreen();
  EXPECT_EQ(engine.renderer().lastDrawnSprites(), 0);
  // Presenting without a window does nothing and does not fail.
  engine.renderer().Present();
}

}  // namespace
