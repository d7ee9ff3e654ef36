// The kept layer of still sprites: a frame drawn over it, after any kind of change to the
// sprites under or over it, is the frame drawn whole from nothing, pixel for pixel. Also the
// pieces it is built from: reading a sprite's state, the regions to draw again, the squares a
// line is drawn in, and the blended fill and tinted blend that stand in for SDL's.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/BlendFill.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/DirtyRegions.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/LineRenderer.h"
#include "engine/LineTiles.h"
#include "engine/OpaqueCore.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/SpriteState.h"
#include "engine/TintedBlend.h"

using namespace engine;

namespace {

// The offscreen picture of the engine's current frame, as ARGB8888 pixels row by row.
std::vector<std::uint32_t> PictureOf(Engine& engine) {
  std::vector<unsigned char> png = engine.renderer().ScreenshotPng();
  std::vector<std::uint32_t> out;
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  if (!loaded) return out;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return out;
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    out.insert(out.end(), row, row + argb->w);
  }
  SDL_FreeSurface(argb);
  return out;
}

// 16 x 16 pixels: a frame, a see-through corner and a pattern of `shade`.
std::shared_ptr<Sprite> CellSprite(std::uint32_t shade, bool seeThrough) {
  std::vector<std::uint32_t> pixels(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      std::uint32_t p = (x == 0 || y == 0) ? 0x202020FFu : ((x + y) % 3 ? shade : 0xC0C0C0FFu);
      if (seeThrough && x > 11 && y > 11) p = (p & 0xFFFFFF00u) | 0x60u;
      pixels[static_cast<std::size_t>(y * 16 + x)] = p;
    }
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = Texture::Make(16, 16, std::move(pixels));
  sprite->rect = {0, 0, 16, 16};
  return sprite;
}

// A board of cells 16 pixels (0.3 units) wide shown at 4 times their size under a camera of
// orthographic size 1.875 (213.3 output pixels a unit), with marks over some cells, a picture
// turned and one stretched by a fraction, two walkers above the board and a glowing line.
class RenderLayerTest : public ::testing::Test {
 protected:
  RenderLayerTest() {
    GameObject& cam = engine.Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    camera->orthographicSize = 1.875f;
    camera->backgroundColor = Color::FromBytes(10, 20, 30);
    floor = CellSprite(0x6070A0FFu, false);
    wall = CellSprite(0xA05030FFu, false);
    mark = CellSprite(0x30C050FFu, true);
    for (int x = -11; x <= 11; ++x)
      for (int y = -7; y <= 7; ++y) {
        SpriteRenderer& cell = Add(floor, {x * 0.3f, y * 0.3f, 0});
        cells.push_back(&cell);
        if ((x + 2 * y) % 5 == 0) Add(mark, {x * 0.3f, y * 0.3f, 0}, "Default", 1);
      }
    turned = &Add(wall, {0.45f, -0.3f, 0}, "Default", 2);
    turned->transform().SetEulerAngles({0, 0, 30});
    stretched = &Add(mark, {-0.9f, 0.6f, 0}, "Item");
    stretched->transform().SetLocalScale({1.37f, 0.81f, 1});
    walker = &Add(wall, {-1, -1, -1}, "Enemy");
    flier = &Add(mark, {1, 1, -1}, "Effect");
    GameObject& lineObject = engine.Create("line");
    line = &lineObject.AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {-2.4f, -1.1f, 0});
    line->SetPosition(1, {0.3f, 0.2f, 0});
    line->SetPosition(2, {2.2f, 1.3f, 0});
    line->SetWidth(0.01f);
    line->additive = true;
    line->haloPixels = 6;
    line->sortingLayerName = "Effect";
  }

  SpriteRenderer& Add(std::shared_ptr<Sprite> sprite, Vector3 at, const char* layer = "Default",
                      int order = 0) {
    GameObject& o = engine.Create("sprite");
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<SpriteRenderer>(std::move(sprite));
    r.sortingLayerName = layer;
    r.sortingOrder = order;
    return r;
  }

  SpriteRenderer& Cell(int x, int y) { return *cells[static_cast<std::size_t>((x + 11) * 15 + y + 7)]; }

  std::vector<std::uint32_t> Picture() { return PictureOf(engine); }

  static long long Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size()) return -1;
    long long n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }

  // Draws the frame over what is kept, then the same frame whole, and holds one against the
  // other; returns the frame.
  std::vector<std::uint32_t> ExpectSameAsWhole(const std::string& what) {
    SCOPED_TRACE(what);
    std::vector<std::uint32_t> kept = Picture();
    engine.renderer().RedrawEverything();
    std::vector<std::uint32_t> whole = Picture();
    EXPECT_FALSE(kept.empty());
    EXPECT_EQ(Differing(kept, whole), 0);
    return kept;
  }

  Engine engine{EngineConfig{true, "", 1}};
  Camera* camera = nullptr;
  std::shared_ptr<Sprite> floor, wall, mark;
  std::vector<SpriteRenderer*> cells;
  SpriteRenderer *turned = nullptr, *stretched = nullptr, *walker = nullptr, *flier = nullptr;
  LineRenderer* line = nullptr;
};

TEST_F(RenderLayerTest, EveryKindOfChangeUnderTheMovingSpritesShowsAsWhenDrawnWhole) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a cell takes another picture", [&] { Cell(0, 0).sprite = wall; }},
      {"a cell is tinted", [&] { Cell(1, 1).color = Color(1, 0.4f, 0.4f, 1); }},
      {"a cell shows through", [&] { Cell(-1, 0).color = Color(1, 1, 1, 0.5f); }},
      {"a cell is hidden", [&] { Cell(2, -1).SetEnabled(false); }},
      {"its object is hidden", [&] { Cell(3, -2).gameObject().SetActive(false); }},
      {"the hidden cell shows again", [&] { Cell(2, -1).SetEnabled(true); }},
      {"a cell moves by a fraction of a pixel", [&] {
         Transform& t = Cell(-2, 2).transform();
         t.SetPosition(t.position() + Vector3{0.0017f, -0.0031f, 0});
       }},
      {"a cell is mirrored", [&] { Cell(-3, 1).flipX = true; }},
      {"a cell next to the turned picture changes", [&] { Cell(1, -1).sprite = wall; }},
      {"a cell under the stretched picture changes", [&] { Cell(-3, 2).sprite = wall; }},
      {"a texture's pixels change", [&] {
         std::vector<std::uint32_t> pixels(16 * 16, 0xFFFFFFFFu);
         mark->texture->SetPixels(std::move(pixels));
       }},
      {"a cell is raised over its mark", [&] { Cell(5, 0).sortingOrder = 5; }},
      {"a cell under the walker moves to a layer over it",
       [&] { Cell(-3, -3).sortingLayerName = "Foreground"; }},
      {"a cell is destroyed", [&] { Destroy(&Cell(5, 3).gameObject()); }},
      {"a new picture is placed", [&] { Add(wall, {0.15f, 0.15f, 0}, "Default", 3); }},
      {"the turned picture turns on", [&] { turned->transform().SetEulerAngles({0, 0, 47}); }},
  };
  ExpectSameAsWhole("the first frame");
  for (const Case& c : cases) {
    const std::vector<std::uint32_t> before = Picture();
    c.change();
    engine.Step();  // destroys what was marked
    const std::vector<std::uint32_t> after = ExpectSameAsWhole(c.what);
    EXPECT_GT(Differing(before, after), 0) << c.what << " shows nothing";
  }
}

TEST_F(RenderLayerTest, WalkersAndACellThatStartsMovingDrawAsWhenDrawnWhole) {
  ExpectSameAsWhole("the first frame");
  // The walkers cross the board over the cells frame by frame, and the glowing line swings.
  for (int frame = 0; frame < 6; ++frame) {
    walker->transform().SetPosition({-1 + 0.11f * frame, -1 + 0.07f * frame, -1});
    flier->transform().SetPosition({1 - 0.13f * frame, 1 - 0.05f * frame, -1});
    if (frame % 2) line->SetPosition(2, {2.2f - 0.3f * frame, 1.3f + 0.17f * frame, 0});
    ExpectSameAsWhole("the walkers walk on");
  }
  // A cell starts to move: it and everything over it are drawn every frame from now on, and
  // the cells kept under it change too.
  for (int frame = 0; frame < 4; ++frame) {
    Transform& t = Cell(0, -1).transform();
    t.SetPosition(t.position() + Vector3{0.021f, 0.013f, 0});
    Cell(-1, -1).color = Color(1, 1, 1, 0.25f * static_cast<float>(frame + 1));
    ExpectSameAsWhole("a cell slides");
  }
  // Long after it stopped, the board is kept with it again.
  for (int frame = 0; frame < 150; ++frame) engine.renderer().DrawOffscreen();
  Cell(2, 2).sprite = wall;
  ExpectSameAsWhole("the board after the cell settled");
}

TEST_F(RenderLayerTest, TheCameraMovingOrZoomingDrawsAsWhenDrawnWhole) {
  ExpectSameAsWhole("the first frame");
  struct Case {
    const char* what;
    Vector3 at;
    float size;
  };
  const Case cases[] = {
      {"a whole-pixel move", {3 * 0.3f / 64, -2 * 0.3f / 64, -10}, 1.875f},
      {"a fraction of a pixel", {0.1371f, -0.0713f, -10}, 1.875f},
      {"a zoom", {0.1371f, -0.0713f, -10}, 2.5f},
  };
  for (const Case& c : cases) {
    camera->transform().SetPosition(c.at);
    camera->orthographicSize = c.size;
    ExpectSameAsWhole(c.what);
    Cell(1, 0).sprite = Cell(1, 0).sprite == wall ? floor : wall;
    ExpectSameAsWhole(std::string(c.what) + ", then a cell changes");
  }
  // Panning frame after frame draws without a kept layer, then keeps one again once it stops.
  std::vector<std::uint32_t> panned;
  for (int frame = 1; frame <= 4; ++frame) {
    camera->transform().SetPosition({0.0031f * static_cast<float>(frame), 0.0017f, -10});
    Cell(2, 1).color = Color(1, 1, 1, 0.2f * static_cast<float>(frame));
    panned = Picture();
  }
  engine.renderer().RedrawEverything();
  EXPECT_EQ(Differing(panned, Picture()), 0);
  Cell(-1, 2).sprite = wall;
  ExpectSameAsWhole("a cell changes after the camera stopped");
}

TEST(SpriteStateTest, TellsWhatChangedSinceItWasLastRead) {
  Engine engine;
  auto picture = CellSprite(0x808080FFu, false), other = CellSprite(0x404040FFu, false);
  GameObject& parent = engine.Create("parent");
  GameObject& o = engine.Create("sprite");
  o.transform().SetParent(&parent.transform());
  auto& r = o.AddComponent<SpriteRenderer>(picture);
  SpriteState state;
  SpriteState::Change first = state.Read(r);
  EXPECT_TRUE(first.picture);
  EXPECT_FALSE(first.moved);
  EXPECT_EQ(state.key.layer, 1);

  struct Case {
    const char* what;
    std::function<void()> change;
    bool picture, moved;
  };
  const Case cases[] = {
      {"nothing", [] {}, false, false},
      {"the same place set again", [&] { o.transform().SetPosition(o.transform().position()); },
       false, false},
      {"another picture", [&] { r.sprite = other; }, true, false},
      {"a tint", [&] { r.color = Color(1, 0, 0, 1); }, true, false},
      {"a mirror", [&] { r.flipY = true; }, true, false},
      {"an order", [&] { r.sortingOrder = 3; }, true, false},
      {"a layer", [&] { r.sortingLayerName = "Effect"; }, true, false},
      {"new pixels", [&] { other->texture->SetPixels(std::vector<std::uint32_t>(256, 0xFFu)); },
       true, false},
      {"the parent moves", [&] { parent.transform().SetPosition({1, 0, 0}); }, true, true},
      {"a turn", [&] { o.transform().SetEulerAngles({0, 0, 10}); }, true, true},
      {"hidden", [&] { r.SetEnabled(false); }, true, false},
      {"moved while hidden", [&] { o.transform().SetPosition({5, 5, 0}); }, false, false},
      {"shown again", [&] { r.SetEnabled(true); }, true, false},
      {"fully see-through", [&] { r.color = Color(1, 1, 1, 0); }, true, false},
  };
  for (const Case& c : cases) {
    c.change();
    SpriteState::Change change = state.Read(r);
    EXPECT_EQ(change.picture, c.picture) << c.what;
    EXPECT_EQ(change.moved, c.moved) << c.what;
  }
  EXPECT_EQ(state.key.layer, 5);
  EXPECT_EQ(state.key.order, 3);
  EXPECT_FALSE(state.shown);
}

TEST(DirtyRegionsTest, CutsToThePictureAndJoinsOverlaps) {
  DirtyRegions d;
  const SDL_Rect picture{0, 0, 100, 100};
  d.Add({-10, -10, 20, 20}, picture);  // cut to 10 x 10
  d.Add({5, 5, 10, 10}, picture);      // overlaps the first
  d.Add({50, 50, 10, 10}, picture);    // apart
  d.Add({200, 0, 10, 10}, picture);    // outside: dropped
  d.Add({30, 30, 0, 5}, picture);      // empty: dropped
  ASSERT_EQ(d.rects().size(), 3u);
  d.Merge();
  ASSERT_EQ(d.rects().size(), 2u);
  EXPECT_EQ(d.Area(), 15 * 15 + 10 * 10);
  // A rectangle bridging both joins everything into one.
  d.Add({10, 10, 45, 45}, picture);
  d.Merge();
  ASSERT_EQ(d.rects().size(), 1u);
  EXPECT_EQ(d.rects()[0].x, 0);
  EXPECT_EQ(d.rects()[0].w, 60);
}

TEST(LineTilesTest, DisjointSquaresInsideTheClipCoverEveryPixelNearTheLine) {
  struct Case {
    const char* what;
    std::vector<Vector2> points;
    float reach;
    SDL_Rect clip;
  };
  const Case cases[] = {
      {"level", {{10, 100}, {600, 100}}, 4, {0, 0, 1280, 800}},
      {"slanted", {{100, 700}, {900, 90}}, 10, {0, 0, 1280, 800}},
      {"bent", {{50, 50}, {400, 300}, {420, 60}, {700, 500}}, 25, {0, 0, 1280, 800}},
      {"partly outside a letterboxed clip", {{-300, 40}, {500, 760}}, 8, {0, 37, 1280, 725}},
      {"a dot", {{640, 400}, {640.2f, 400.1f}}, 3, {0, 0, 1280, 800}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SDL_Rect> tiles;
    LineTiles(c.points, c.reach, c.clip, tiles);
    ASSERT_FALSE(tiles.empty());
    long long area = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      SDL_Rect inside;
      ASSERT_TRUE(SDL_IntersectRect(&tiles[i], &c.clip, &inside));
      EXPECT_TRUE(SDL_RectEquals(&inside, &tiles[i])) << "a square reaches out of the clip";
      for (std::size_t j = i + 1; j < tiles.size(); ++j)
        EXPECT_FALSE(SDL_HasIntersection(&tiles[i], &tiles[j])) << "two squares overlap";
      area += static_cast<long long>(tiles[i].w) * tiles[i].h;
    }
    // Every pixel of the clip within reach of a segment lies in a square.
    for (std::size_t s = 1; s < c.points.size(); ++s) {
      const Vector2 a = c.points[s - 1], b = c.points[s];
      const float length = (b - a).Length();
      for (float along = 0; along <= length; along += 1) {
        const Vector2 on = length > 0 ? a + (b - a) * (along / length) : a;
        const Vector2 offsets[] = {{0, 0}, {-c.reach, 0}, {c.reach, 0}, {0, -c.reach}, {0, c.reach}};
        for (const Vector2& o : offsets) {
            const SDL_Point p{static_cast<int>(std::floor(on.x + o.x)),
                              static_cast<int>(std::floor(on.y + o.y))};
            if (!SDL_PointInRect(&p, &c.clip)) continue;
            bool covered = false;
            for (const SDL_Rect& t : tiles) covered = covered || SDL_PointInRect(&p, &t);
            ASSERT_TRUE(covered) << "pixel " << p.x << ", " << p.y << " is in no square";
          }
      }
    }
    // Far less than the line's bounding box for a long slanted line.
    if (std::string(c.what) == "slanted") {
      EXPECT_LT(area * 4, 800LL * 610);
    }
  }
}

TEST(BlendFillTest, GivesTheBytesOfSdlsSoftwareRendererForEveryAlpha) {
  constexpr int kSide = 64;
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, format);
    ASSERT_NE(sdl, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl);
    ASSERT_NE(renderer, nullptr);
    std::vector<std::uint32_t> ours(kSide * kSide);
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    long long differing = 0;
    for (int alpha = 1; alpha < 255; ++alpha) {
      auto* pixels = static_cast<std::uint32_t*>(sdl->pixels);
      for (int i = 0; i < kSide * kSide; ++i) ours[static_cast<std::size_t>(i)] = pixels[i] = next();
      const std::uint32_t c = next();
      const auto r = static_cast<std::uint8_t>(c >> 24), g = static_cast<std::uint8_t>(c >> 16),
                 b = static_cast<std::uint8_t>(c >> 8);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, r, g, b, static_cast<std::uint8_t>(alpha));
      const SDL_Rect inner{3, 5, kSide - 7, kSide - 9};
      SDL_RenderFillRect(renderer, &inner);
      SDL_RenderFlush(renderer);
      BlendFillArgb(ours.data() + inner.y * kSide + inner.x, kSide * 4, inner.w, inner.h, r, g, b,
                    static_cast<std::uint8_t>(alpha), format == SDL_PIXELFORMAT_ARGB8888);
      for (int i = 0; i < kSide * kSide; ++i)
        differing += ours[static_cast<std::size_t>(i)] != pixels[i];
    }
    EXPECT_EQ(differing, 0);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(sdl);
  }
}

// A picture with a colour or alpha modulation takes SDL's general blit; the tinted copy and its
// blend must give the very bytes it gives, on both output formats, for every source alpha and
// a table of tints (colour only, alpha only, both, a text's black shadow, nothing left, almost
// nothing), drawn into the middle of the output from the middle of a wider picture so that a
// stride or offset taken wrongly shows.
TEST(TintedBlendTest, GivesTheBytesOfSdlsSoftwareRendererForEveryTint) {
  constexpr int kSide = 64, kPicture = 48, kWide = 56;
  struct Tint {
    std::uint8_t r, g, b, a;
  };
  const Tint tints[] = {{255, 240, 199, 255}, {255, 255, 255, 179}, {90, 200, 17, 230},
                        {0, 0, 0, 179},       {255, 255, 255, 0},   {1, 254, 128, 1}};
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, format);
    ASSERT_NE(sdl, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl);
    ASSERT_NE(renderer, nullptr);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, kWide, kPicture);
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::uint32_t seed = 777;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    std::vector<std::uint32_t> picture(kWide * kPicture), tinted(picture.size()),
        ours(kSide * kSide);
    for (const Tint& tint : tints) {
      SCOPED_TRACE(::testing::Message() << int(tint.r) << "," << int(tint.g) << "," << int(tint.b)
                                        << "," << int(tint.a));
      for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = next() ^ (seed >> 9);
      // Every alpha, from see-through to opaque, along the first rows of the part drawn.
      for (int i = 0; i < 256; ++i) {
        std::uint32_t& p = picture[static_cast<std::size_t>((i / 32) * kWide + 4 + i % 32)];
        p = (p & 0x00FFFFFFu) | (static_cast<std::uint32_t>(i) << 24);
      }
      SDL_UpdateTexture(texture, nullptr, picture.data(), kWide * 4);
      auto* pixels = static_cast<std::uint32_t*>(sdl->pixels);
      for (int i = 0; i < kSide * kSide; ++i) ours[static_cast<std::size_t>(i)] = pixels[i] = next();
      SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
      SDL_SetTextureAlphaMod(texture, tint.a);
      const SDL_Rect part{4, 0, kPicture - 4, kPicture}, at{9, 7, kPicture - 4, kPicture};
      SDL_RenderCopy(renderer, texture, &part, &at);
      SDL_RenderFlush(renderer);
      PremultiplyTinted(picture.data(), picture.size(), tint.r, tint.g, tint.b, tint.a,
                        tinted.data());
      BlendPremultiplied(ours.data() + at.y * kSide + at.x, kSide * 4, tinted.data() + part.x,
                         kWide, at.w, at.h, format == SDL_PIXELFORMAT_ARGB8888);
      long long differing = 0;
      for (int i = 0; i < kSide * kSide; ++i) differing += ours[static_cast<std::size_t>(i)] != pixels[i];
      EXPECT_EQ(differing, 0);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(sdl);
  }
}

// An overlay of tinted pictures: a text-like picture and its shadow one to one, and a panel
// stretched by a fraction, over a coloured rectangle.
struct TintedOverlay {
  Engine engine;
  std::shared_ptr<Texture> text, panel;
  Image *shown = nullptr, *shadow = nullptr, *stretched = nullptr;

  static std::vector<std::uint32_t> Pixels(int w, int h, std::uint32_t seed) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h));
    for (std::uint32_t& p : pixels) {
      seed = seed * 1103515245u + 12345u;
      const std::uint32_t alpha = (seed >> 8) % 3 == 0 ? 0 : (seed >> 8) % 3 == 1 ? 255 : seed >> 24;
      p = (seed & 0xFFFFFF00u) | alpha;
    }
    return pixels;
  }
  Image& Place(const std::shared_ptr<Texture>& texture, Vector2 size, Vector2 at, Color color) {
    GameObject& o = engine.Create("image", &canvas());
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(at);
    auto& image = o.AddComponent<Image>();
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->rect = {0, 0, texture->width(), texture->height()};
    image.sprite = sprite;
    image.color = color;
    return image;
  }
  GameObject& canvas() {
    if (!canvas_) {
      canvas_ = &engine.Create("Canvas");
      canvas_->AddComponent<Canvas>();
      GameObject& back = engine.Create("back", canvas_);
      auto& rt = back.AddComponent<RectTransform>();
      rt.sizeDelta = {900, 500};
      back.AddComponent<Image>().color = Color::FromBytes(40, 90, 160);
    }
    return *canvas_;
  }
  TintedOverlay(std::uint32_t textSeed, Color textTint) {
    text = Texture::Make(96, 24, Pixels(96, 24, textSeed));
    panel = Texture::Make(16, 16, Pixels(16, 16, 99));
    stretched = &Place(panel, {301, 133}, {-200, 60}, Color{1, 1, 1, 0.9f});
    shadow = &Place(text, {96, 24}, {43, -37}, Color{0, 0, 0, 0.7f});
    shown = &Place(text, {96, 24}, {40, -40}, textTint);
  }
  // Frames enough for the stretched panel to be stretched once and kept.
  std::vector<std::uint32_t> Draw() {
    for (int i = 0; i < 3; ++i) engine.renderer().DrawOffscreen();
    return PictureOf(engine);
  }

 private:
  GameObject* canvas_ = nullptr;
};

// The tinted pictures are kept from frame to frame; a picture whose pixels or tint change
// must be drawn as a new overlay draws it, never from what was kept.
TEST(TintedOverlayTest, APictureOrTintThatChangesIsDrawnAsNew) {
  const Color warm{1, 0.94f, 0.78f, 1}, faded{0.5f, 1, 0.25f, 0.6f};
  TintedOverlay overlay(7, warm);
  const std::vector<std::uint32_t> first = overlay.Draw();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, TintedOverlay(7, warm).Draw());

  overlay.text->SetPixels(TintedOverlay::Pixels(96, 24, 8));
  const std::vector<std::uint32_t> repainted = overlay.Draw();
  EXPECT_NE(repainted, first);
  EXPECT_EQ(repainted, TintedOverlay(8, warm).Draw());

  overlay.shown->color = faded;
  EXPECT_EQ(overlay.Draw(), TintedOverlay(8, faded).Draw());
}

// The opaque core found in a picture: a table of pictures, each with the core it must give.
TEST(OpaqueCoreTest, IsTheOpaqueRectangleGrownFromTheCentre) {
  struct Case {
    const char* name;
    std::vector<const char*> rows;  // '#' opaque, '.' see-through, '+' partly
    CoreRect core;
  };
  const Case cases[] = {
      {"all opaque", {"####", "####", "####"}, {0, 0, 4, 3}},
      {"a see-through rim", {"......", ".####.", ".####.", "......"}, {1, 1, 4, 2}},
      {"a partly see-through rim", {"++++", "+##+", "+##+", "++++"}, {1, 1, 2, 2}},
      {"a hole beside the centre row cuts the rows", {"#.##", "####", "####", "####"}, {0, 1, 4, 3}},
      {"the centre shows through", {"###", "#+#", "###"}, {}},
      {"a single opaque pixel", {"...", ".#.", "..."}, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int h = static_cast<int>(c.rows.size()), w = static_cast<int>(std::string(c.rows[0]).size());
    constexpr int kStride = 9;  // rows lie further apart than they are wide
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kStride * h), 0xFF123456u);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const char k = c.rows[static_cast<std::size_t>(y)][x];
        pixels[static_cast<std::size_t>(y * kStride + x)] =
            (k == '#' ? 0xFF000000u : k == '+' ? 0xFE000000u : 0u) | 0x00345678u;
      }
    const CoreRect core = OpaqueCore(pixels.data(), kStride, w, h);
    EXPECT_EQ(core.x, c.core.x);
    EXPECT_EQ(core.y, c.core.y);
    EXPECT_EQ(core.w, c.core.w);
    EXPECT_EQ(core.h, c.core.h);
  }
}

// What the renderer relies on when it copies a stretched panel's opaque core and blends only
// its rim: over an opaque output, SDL's blend of the whole picture gives the picture of copying
// the core and blending the rest.
TEST(OpaqueCoreTest, CopyingTheCoreOverAnOpaqueOutputGivesSdlsBlendedBytes) {
  constexpr int kSide = 64, kPicture = 40;
  std::uint32_t seed = 31;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  std::vector<std::uint32_t> picture(kPicture * kPicture);
  for (int y = 0; y < kPicture; ++y)
    for (int x = 0; x < kPicture; ++x) {
      const bool rim = x < 5 || y < 3 || x >= kPicture - 4 || y >= kPicture - 6;
      const std::uint32_t alpha = rim ? (next() >> 24) : 0xFFu;
      picture[static_cast<std::size_t>(y * kPicture + x)] = (alpha << 24) | (next() & 0x00FFFFFFu);
    }
  const CoreRect core = OpaqueCore(picture.data(), kPicture, kPicture, kPicture);
  ASSERT_GT(core.area(), 0);
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    std::vector<std::uint32_t> background(kSide * kSide);
    for (std::uint32_t& p : background) p = next() | 0xFF000000u;  // an opaque output
    std::vector<std::uint32_t> results[2];
    for (int parted = 0; parted < 2; ++parted) {
      SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, format);
      ASSERT_NE(out, nullptr);
      std::copy(background.begin(), background.end(), static_cast<std::uint32_t*>(out->pixels));
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(out);
      SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STATIC, kPicture, kPicture);
      SDL_UpdateTexture(texture, nullptr, picture.data(), kPicture * 4);
      const SDL_Rect at{11, 9, kPicture, kPicture};
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      if (!parted) {
        SDL_RenderCopy(renderer, texture, nullptr, &at);
      } else {
        const SDL_Rect middle{core.x, core.y, core.w, core.h};
        const SDL_Rect middleAt{at.x + core.x, at.y + core.y, core.w, core.h};
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, texture, &middle, &middleAt);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const int right = core.x + core.w, bottom = core.y + core.h;
        const SDL_Rect rim[4] = {{0, 0, kPicture, core.y},
                                 {0, bottom, kPicture, kPicture - bottom},
                                 {0, core.y, core.x, core.h},
                                 {right, core.y, kPicture - right, core.h}};
        for (const SDL_Rect& piece : rim) {
          if (piece.w <= 0 || piece.h <= 0) continue;
          const SDL_Rect pieceAt{at.x + piece.x, at.y + piece.y, piece.w, piece.h};
          SDL_RenderCopy(renderer, texture, &piece, &pieceAt);
        }
      }
      SDL_RenderFlush(renderer);
      const auto* pixels = static_cast<const std::uint32_t*>(out->pixels);
      results[parted].assign(pixels, pixels + kSide * kSide);
      // The top byte of an RGB888 pixel is no part of the picture.
      if (format == SDL_PIXELFORMAT_RGB888)
        for (std::uint32_t& p : results[parted]) p &= 0x00FFFFFFu;
      SDL_DestroyTexture(texture);
      SDL_DestroyRenderer(renderer);
      SDL_FreeSurface(out);
    }
    EXPECT_EQ(results[0], results[1]);
  }
}

}  // namespace
