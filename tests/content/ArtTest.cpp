// The title and home-room pixel art: every sprite the scenes ask for is there at its size,
// every character has a colour, tiles cover their whole cell, and animation frames differ.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

struct Expected {
  const char* name;
  int width, height;
  bool opaque;  // a tile that must cover its cell
};

const Expected kArt[] = {
    {"cave", 48, 40, false},
    {"cat_white_up_0", 16, 16, false},
    {"cat_white_up_1", 16, 16, false},
    {"cat_white_up_2", 16, 16, false},
    {"cat_white_up_3", 16, 16, false},
    {"cat_white_idle_0", 16, 16, false},
    {"cat_white_idle_1", 16, 16, false},
    {"fish", 12, 8, false},
    {"bubble", 24, 16, false},
    {"bubble_heart", 24, 16, false},
    {"floor_dark", 16, 16, true},
    {"rock", 16, 16, true},
    {"button_frame", 32, 16, false},
    {"room_floor", 16, 16, true},
    {"room_wall", 16, 16, true},
    {"room_window", 32, 24, false},
    {"trash", 16, 20, false},
    {"furniture_0", 16, 12, false},
    {"cat_white_sit_0", 16, 16, false},
    {"cat_white_sit_1", 16, 16, false},
    {"tile_floor", 16, 16, true},
    {"tile_floor_2", 16, 16, true},
    {"tile_floor_3", 16, 16, true},
    {"tile_box", 16, 16, true},
};

// The lightness (0..1) of a pixel 0xRRGGBBAA.
float Lightness(std::uint32_t p) {
  const float r = static_cast<float>((p >> 24) & 0xFFu) / 255.0f;
  const float g = static_cast<float>((p >> 16) & 0xFFu) / 255.0f;
  const float b = static_cast<float>((p >> 8) & 0xFFu) / 255.0f;
  return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}

float MeanLightness(const std::vector<std::uint32_t>& pixels) {
  float sum = 0;
  for (std::uint32_t p : pixels) sum += Lightness(p);
  return pixels.empty() ? 0 : sum / static_cast<float>(pixels.size());
}

std::vector<std::uint32_t> Pixels(const Sprite& s) {
  std::vector<std::uint32_t> out;
  const auto& all = s.texture->pixels();
  for (int y = 0; y < s.rect.h; ++y)
    for (int x = 0; x < s.rect.w; ++x)
      out.push_back(
          all[static_cast<std::size_t>((s.rect.y + y) * s.texture->width() + s.rect.x + x)]);
  return out;
}

class ArtTest : public ::testing::Test {
 protected:
  Engine engine;
  std::vector<std::uint32_t> Of(const char* name) {
    auto sprite = engine.assets().GetSprite(name);
    return sprite ? Pixels(*sprite) : std::vector<std::uint32_t>{};
  }
};

TEST_F(ArtTest, EverySpriteIsThereAtItsSizeAndFullyColoured) {
  for (const Expected& e : kArt) {
    SCOPED_TRACE(e.name);
    auto sprite = engine.assets().GetSprite(e.name);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect.w, e.width);
    EXPECT_EQ(sprite->rect.h, e.height);
    EXPECT_NEAR(sprite->pixelsPerUnit, kPixelsPerUnit, 1e-3f);  // a cell is 16 pixels
    int opaque = 0, missing = 0;
    for (std::uint32_t p : Pixels(*sprite)) {
      if ((p & 0xFFu) == 0xFFu) ++opaque;
      if (p == 0xFF00FFFFu) ++missing;  // a character without a colour
    }
    EXPECT_EQ(missing, 0);
    if (e.opaque) {
      EXPECT_EQ(opaque, e.width * e.height);
    } else {
      EXPECT_GT(opaque, e.width * e.height / 4);
    }
  }
}

// Opened floor and crates tell apart at a glance without hue: the floor is much lighter, and
// the crate stands in a dark frame all round.
TEST_F(ArtTest, OpenedFloorIsFarLighterThanACrateInItsDarkFrame) {
  const std::vector<std::uint32_t> box = Of("tile_box");
  ASSERT_EQ(box.size(), 256u);
  for (const char* floor : {"tile_floor", "tile_floor_2", "tile_floor_3"})
    EXPECT_GT(MeanLightness(Of(floor)), MeanLightness(box) + 0.25f) << floor;
  for (int i = 0; i < 16; ++i)
    for (std::size_t at : {static_cast<std::size_t>(i), static_cast<std::size_t>(240 + i),
                           static_cast<std::size_t>(16 * i), static_cast<std::size_t>(16 * i + 15)})
      EXPECT_LT(Lightness(box[at]), 0.15f) << at;
}

TEST_F(ArtTest, AnimationFramesDiffer) {
  const std::vector<std::vector<const char*>> animations = {
      {"cat_white_up_0", "cat_white_up_1", "cat_white_up_2", "cat_white_up_3"},
      {"cat_white_idle_0", "cat_white_idle_1"},
      {"cat_white_sit_0", "cat_white_sit_1"}};
  for (const auto& frames : animations)
    for (std::size_t i = 0; i < frames.size(); ++i)
      for (std::size_t j = i + 1; j < frames.size(); ++j)
        EXPECT_NE(Of(frames[i]), Of(frames[j])) << frames[i] << " and " << frames[j];
}

}  // namespace
