// Fade: the enemy's fade-in on discovery, its slow vanishing, and the ghost's dissolving onto
// the hero's shoulder.
#include "presentation/Fade.h"

#include "enemies/EnemyMove.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "hero/Player.h"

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

int Fade::EnemyTypeNumber() const {
  // A fader on anything but an enemy brings its picture in gradually, as a ghost's.
  const EnemyMove* enemy = gameObject().GetComponent<EnemyMove>();
  return enemy ? enemy->GetTypeOfEnemy() : static_cast<int>(EnemyMove::EnemyType::ghost);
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
    switch (static_cast<EnemyMove::EnemyType>(EnemyTypeNumber())) {
      case EnemyMove::EnemyType::ghost:
        render->color.a += engine::Time::deltaTime() * spd;
        break;
      case EnemyMove::EnemyType::moveBomb:
        render->color.a += 1;
        break;
      case EnemyMove::EnemyType::pumpkin:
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
  if (Player::instance) Player::instance->GhostAppear();
  engine::Destroy(&gameObject());
}

}  // namespace quillavo
