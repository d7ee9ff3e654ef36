// Sprites read from text pixel grids: palette, transparency, padding, pivot, pixels per unit,
// file scope of the palette, and names that are not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Assets.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

// The data folder is found from the path this source was compiled under, so it has to stay next to
// the source.
std::string TestAssets() {
  return (std::filesystem::path(__FILE__).parent_path() / "data").string();
}

// Colours are packed with red in the top byte and alpha in the lowest, so kRed is fully opaque and
// kClear has no alpha.
constexpr std::uint32_t kRed = 0xFF0000FFu, kMagenta = 0xFF00FFFFu, kClear = 0;

// Pixels are stored row by row: in a texture 3 wide, (1, 1) is index 3 + 1 = 4. The coordinates
// are those of the texture and are not checked.
std::uint32_t Pixel(const Sprite& s, int x, int y) {
  return s.texture->pixels()[static_cast<std::size_t>(y * s.texture->width() + x)];
}

class SpriteGridTest : public ::testing::Test {
 protected:
  // Each test has its own engine, so no sprite loaded by one test is still there for the next.
  Engine engine{EngineConfig{true, TestAssets(), 1}};
};

TEST_F(SpriteGridTest, ReadsPaletteTransparencyAndPadding) {
  auto padded = engine.assets().GetSprite("padded");
  ASSERT_NE(padded, nullptr);
  EXPECT_EQ(padded->name, "padded");
  // Rows "R", "Rg.", "?": padded to the longest, the comment line skipped.
  ASSERT_EQ(padded->rect, (RectI{0, 0, 3, 3}));
  // The sizes are asserted because Pixel would read past the end of a smaller texture.
  ASSERT_EQ(padded->texture->width(), 3);
  ASSERT_EQ(padded->texture->height(), 3);
  // Indexed by row and then column, so the table reads like the grid in the file. The middle pixel
  // is green at alpha 0x80, about half.
  const std::uint32_t expected[3][3] = {
      {kRed, kClear, kClear}, {kRed, 0x00FF0080u, kClear}, {kMagenta, kClear, kClear}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(Pixel(*padded, x, y), expected[y][x]) << "pixel " << x << "," << y;
}

TEST_F(SpriteGridTest, TrailingSpacesAndStrayRowsDoNotChangeASprite) {
  auto square = engine.assets().GetSprite("square");
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->rect, (RectI{0, 0, 2, 2}));
  // A trailing space taken for a pixel would widen the sprite or leave a clear pixel here.
  for (std::uint32_t p : square->texture->pixels()) EXPECT_EQ(p, kRed);
}

TEST_F(SpriteGridTest, PivotAndPixelsPerUnit) {
  struct Case {
    const char* name;
    Vector2 pivot;
    float ppu;
  };
  const Case cases[] = {
      {"square", {0.5f, 0.5f}, kPixelsPerUnit},  // defaults
      {"padded", {0, 1}, kPixelsPerUnit},
      {"marker", {0.5f, 0.5f}, 2},  // ppu applies to the sprites that follow it
      {"pivoted", {0.25f, 0.75f}, 2},
      {"white", {0.5f, 0.5f}, 1},
      {"other", {0.5f, 0.5f}, kPixelsPerUnit},  // ppu does not reach another file
  };
  for (const Case& c : cases) {
    auto s = engine.assets().GetSprite(c.name);
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(s->pivot, c.pivot) << c.name;
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, c.ppu) << c.name;
  }
  auto pivoted = engine.assets().GetSprite("pivoted");
  // At 2 pixels per unit, one world unit each way means a grid of 2 by 2 pixels.
  EXPECT_EQ(pivoted->worldSize(), (Vector2{1, 1}));
}

TEST_F(SpriteGridTest, PaletteIsScopedToItsFile) {
  auto other = engine.assets().GetSprite("other");
  ASSERT_NE(other, nullptr);
  // A palette carried over from another file would show here as a different colour.
  EXPECT_EQ(Pixel(*other, 0, 0), kMagenta);
}

TEST_F(SpriteGridTest, MissingAndEmptySpritesAreNull) {
  EXPECT_EQ(engine.assets().GetSprite("nope"), nullptr);
  EXPECT_EQ(engine.assets().GetSprite("empty"), nullptr);
  EXPECT_EQ(engine.assets().GetSprite(""), nullptr);
  // The lists are compared in order, so the names must come out sorted. "empty" is missing from
  // them, just as GetSprite gives nothing for it.
  auto names = engine.assets().SpriteNames();
  EXPECT_EQ(names,
            (std::vector<std::string>{"marker", "other", "padded", "pivoted", "square", "white"}));
}

TEST(SpriteGridFolderTest, AFolderWithoutSpritesGivesNothing) {
  // The engine must still start when its asset folder does not exist.
  Engine engine{EngineConfig{true, "/nonexistent/quillavo-assets", 1}};
  EXPECT_EQ(engine.assets().GetSprite("square"), nullptr);
  EXPECT_TRUE(engine.assets().SpriteNames().empty());
}

}  // namespace
