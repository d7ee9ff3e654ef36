// BombTimer: a timed bomb lying on a board cell. Its fuse is the sprite colour's green, which
// burns down by 0.01 (with blue) every 0.1 s; when it runs out, or an enemy runs into the bomb,
// the bomb blasts its cell.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class SpriteRenderer;
class Collider2D;
}  // namespace engine

namespace quillavo {

class BombTimer : public engine::Component {
 public:
  static constexpr float kTickSeconds = 0.1f;
  static constexpr float kBurn = 0.01f;

  engine::Ref<engine::SpriteRenderer> render;
  int x = 0;
  int y = 0;

  void Awake() override;
  // Starts the ticks: the first after 0.1 s, then every 0.1 s.
  void StartFuse();
  // One fuse tick.
  void TimerStart();
  // The fuse has run out.
  void Boom();
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // Ticks run so far.
  int ticks() const { return ticks_; }

 private:
  int ticks_ = 0;
  bool gone_ = false;
};

}  // namespace quillavo
