// Frame-animated effects.
#include "engine/FrameEffect.h"

#include <cmath>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"

namespace engine {

// Plays a list of sprites by elapsed time. Enabling can restart it through Play; each Update then
// adds the frame's time, derives a frame index from the total and passes a changed index to Show,
// which writes the sprite to the renderer found or added in Awake. Once the index runs past the
// last sprite, whenDone decides the ending.
void FrameEffect::Awake() {
  SpriteRenderer* r = gameObject().GetComponent<SpriteRenderer>();
  if (!r) {
    r = &gameObject().AddComponent<SpriteRenderer>();
    r->sortingLayerName = "Effect";
  }
  renderer_ = r;
}

void FrameEffect::OnEnable() {
  if (playOnEnable) Play();
}

void FrameEffect::Resolve() {
  // Comparing the names lets an edit of frames take effect at the next Update or Show, while an
  // unchanged list costs no asset lookups.
  if (resolvedNames_ == frames) return;
  resolvedNames_ = frames;
  sprites_.clear();
  Assets& assets = Engine::Get().assets();
  for (const std::string& name : frames) sprites_.push_back(assets.GetSprite(name));
}

void FrameEffect::Play() {
  elapsed_ = 0;
  playing_ = true;
  Show(0);
}

void FrameEffect::Show(int frame) {
  Resolve();
  frame_ = frame;
  SpriteRenderer* r = renderer_.get();
  if (!r || sprites_.empty()) return;
  r->sprite = sprites_[static_cast<std::size_t>(frame) % sprites_.size()];
}

void FrameEffect::Update() {
  if (!playing_) return;
  Resolve();
  int count = static_cast<int>(sprites_.size());
  if (count == 0 || framesPerSecond <= 0) return;
  Engine& engine = Engine::Get();
  elapsed_ += unscaledTime ? engine.unscaledDeltaTime() : engine.deltaTime();
  // The small addition stops rounding from holding a frame back: a product of 2.9999999 counts as
  // frame 3.
  int frame = static_cast<int>(std::floor(elapsed_ * framesPerSecond + 1e-6));
  if (frame < count) {
    if (frame != frame_) Show(frame);
    return;
  }
  switch (whenDone) {
    case WhenDone::Loop:
      // Keeping the remainder stops loops from drifting: 4 frames at 10 per second and 0.45 s give
      // frame 4, shown as frame 0 with 0.05 s carried over.
      elapsed_ = std::fmod(elapsed_, count / static_cast<double>(framesPerSecond));
      Show(frame % count);
      break;
    case WhenDone::Hold:
      playing_ = false;
      Show(count - 1);
      break;
    case WhenDone::Hide:
      playing_ = false;
      gameObject().SetActive(false);
      break;
    case WhenDone::Destroy:
      playing_ = false;
      engine.Destroy(&gameObject());
      break;
  }
}

}  // namespace engine
