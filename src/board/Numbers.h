// Numbers: the overlay drawn over a board cell, showing its cover, its count of neighbouring
// mines, or nothing (faded out).
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace engine {
class SpriteRenderer;
class Tween;
}  // namespace engine

namespace quillavo {

class Numbers : public engine::Component {
 public:
  static constexpr int kCover = 10;

  // Index 1..8: the digits; index 10: the cover of an unopened cell. 0 and 9 are not shown.
  std::vector<std::shared_ptr<const engine::Sprite>> numbers;
  engine::Ref<engine::SpriteRenderer> render;

  // 0 fades the overlay out over 0.5 s; 1..8 shows the digit opaque; 10 shows the cover at
  // opacity 180/255.
  void LoadSprite(int index);

  // What the overlay shows now: 10 the cover, 1..8 a digit, 0 faded out (or fading).
  int overlay() const { return shown_; }

 private:
  int shown_ = kCover;
  std::weak_ptr<engine::Tween> fade_;
};

}  // namespace quillavo
