// Numbers: the cover / count overlay of a board cell.
#include "board/Numbers.h"

#include "engine/Ease.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/Tweens.h"

namespace quillavo {

namespace {
constexpr float kFadeSeconds = 0.5f;
}  // namespace

void Numbers::LoadSprite(int index) {
  engine::SpriteRenderer* r = render.get();
  if (index == 0) {
    // Already faded (or fading): a second fade would look the same.
    auto running = fade_.lock();
    bool fading = running && running->active();
    shown_ = 0;
    if (!r || fading || (r->color.a <= 0.0f)) return;
    fade_ = engine::Tweens::Fade(*r, 0.0f, kFadeSeconds).SetEase(engine::Ease::Linear).handle();
    return;
  }
  if (auto running = fade_.lock()) running->Kill();
  fade_.reset();
  shown_ = index;
  if (!r) return;
  if (index >= 0 && index < static_cast<int>(numbers.size())) r->sprite = numbers[index];
  r->color = engine::Color::White();
  if (index == kCover) r->color = engine::Color::FromBytes(255, 255, 255, 180);
}

}  // namespace quillavo
