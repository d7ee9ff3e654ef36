// Fade: the enemy's fade-in on discovery, its slow vanishing, and the ghost's dissolving onto
// the hero's shoulder.
#include "presentation/Fade.h"

#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"

namespace quillavo {

namespace {
constexpr const char* kDoFadeOut = "DoFadeOut";
constexpr const char* kDoFadeIn = "DoFadeIn";
constexpr const char* kDoFadeOutAndDestroy = "DoFadeOutAndDestroy";
constexpr float kVanishRate = 0.1f;    // opacity per second: ten seconds from opaque
constexpr float kDissolveRate = 0.8f;  // opacity per second while a ghost dissolves
constexpr float kDissolvedAt = 0.3f;
}  // namespace

void Fade::Awake() {
  if (!render) render = gameObject().GetComponent<engine::SpriteRenderer>();
}

FadeSubject::Entrance Fade::Entrance() const {
  const FadeSubject* subject = gameObject().GetComponent<FadeSubject>();
  return subject ? subject->FadeEntrance() : FadeSubject::Entrance::Gradual;
}

void Fade::FadeOut() {
  StopSequence(kDoFadeIn);
  StartSequence(kDoFadeOut, DoFadeOut());
}

void Fade::FadeIn() {
  StopSequence(kDoFadeOut);
  StartSequence(kDoFadeIn, DoFadeIn());
}

void Fade::FadeOutAndIn() {
  FadeOut();
  Invoke("FadeIn", 1.5f, [this] { FadeIn(); });
}

void Fade::FadeOutAndDestroy() {
  StopSequence(kDoFadeOut);
  StartSequence(kDoFadeOutAndDestroy, DoFadeOutAndDestroy());
}

engine::Sequence Fade::DoFadeOut() {
  while (render && render->color.a < 1) {
    switch (Entrance()) {
      case FadeSubject::Entrance::Gradual:
        render->color.a += engine::Time::deltaTime() * spd;
        break;
      case FadeSubject::Entrance::AtOnce:
        render->color.a += 1;
        break;
      case FadeSubject::Entrance::Never:
        break;  // a pumpkin's opacity is left alone; the loop idles until stopped
    }
    co_await engine::NextFrame{};
  }
}

engine::Sequence Fade::DoFadeIn() {
  while (render && render->color.a > 0) {
    render->color.a -= engine::Time::deltaTime() * kVanishRate;
    co_await engine::NextFrame{};
  }
}

engine::Sequence Fade::DoFadeOutAndDestroy() {
  while (render && render->color.a > kDissolvedAt) {
    render->color.a -= engine::Time::deltaTime() * kDissolveRate;
    co_await engine::NextFrame{};
  }
  if (dissolved) dissolved();
  engine::Destroy(&gameObject());
}

}  // namespace quillavo
