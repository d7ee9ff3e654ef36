// GameOver: the caption's pop and its rest scale.
#include "hero/GameOver.h"

#include "engine/Transform.h"
#include "engine/Tweens.h"

namespace quillavo {

void GameOver::Awake() {
  vec = transform().localScale();
}

void GameOver::Gameover() {
  transform().SetLocalScale({0.02f, 0.02f, 0});
  engine::Tweens::Scale(transform(), {1, 1, 1}, kPopSeconds);
}

void GameOver::ReturnScale() {
  transform().SetLocalScale(vec);
}

}  // namespace quillavo
