// Player: the hero's animation parameters and its idle behaviour (random idles, boredom, sleep).
#include "hero/Player.h"

#include <string>

#include "engine/Animator.h"
#include "engine/Engine.h"

namespace quillavo {

namespace {

// Sets the hero's animator parameters and runs two named timers for its idle behaviour. SetAni
// with a number cancels both timers first, and its Idle case starts the chain in which
// RandomAnimation keeps rescheduling itself. Boring marks the animator's "Move" and schedules
// Sleep, which acts only if that mark is still there. The string form of SetAni leaves the timers
// running but resets "Move".
constexpr int kSleepAfterBoredSeconds = 5;
constexpr float kFirstIdleSeconds = 3.0f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// animation, idle behaviour and sounds

void Player::CancelAnimationTimers() {
  CancelInvoke(kRandomAnimationCall);
  CancelInvoke(kSleepCall);
}

void Player::SetAni(int move) {
  CancelAnimationTimers();
  engine::Animator* a = ani.get();
  // Resetting "Move" ends boredom or sleep. Up is positive y, so DownRight is (1, -1).
  auto walk = [a](float x, float y) {
    if (!a) return;
    a->SetInteger("Move", 0);
    a->SetTrigger("walk");
    a->SetFloat("dirX", x);
    a->SetFloat("dirY", y);
  };
  switch (static_cast<Behavior>(move)) {
    case Behavior::Idle:
      if (a) {
        a->SetInteger("Move", 0);
        a->SetTrigger("idle");
        a->SetTrigger("walk");
      }
      // Scheduled even without an animator.
      Invoke(kRandomAnimationCall, kFirstIdleSeconds, [this] { RandomAnimation(); });
      break;
    case Behavior::Pray:
      if (a) {
        a->SetInteger("Move", 0);
        a->SetTrigger("holy");
      }
      // Praying heals fully, whether or not there is an animator to show it.
      hp = maxhp;
      RefreshHPText();
      break;
    case Behavior::Up:
      walk(0, 1);
      break;
    case Behavior::Right:
      walk(1, 0);
      break;
    case Behavior::Left:
      walk(-1, 0);
      break;
    case Behavior::Down:
      walk(0, -1);
      break;
    case Behavior::UpRight:
      walk(1, 1);
      break;
    case Behavior::DownRight:
      walk(1, -1);
      break;
    case Behavior::UpLeft:
      walk(-1, 1);
      break;
    case Behavior::DownLeft:
      walk(-1, -1);
      break;
    case Behavior::Die:
      if (a) {
        a->SetInteger("Move", 0);
        a->SetTrigger("die");
      }
      break;
    case Behavior::Eat:
      if (a) {
        a->SetInteger("Move", 0);
        a->SetTrigger("eat");
      }
      break;
    default:  // Boring, Sleep, Relex, Smile, Damage and anything else: only the cancelling
      break;
  }
}

// With "Move" back at 0, a Sleep still pending from Boring does nothing when it fires.
void Player::SetAni(const std::string& str) {
  if (engine::Animator* a = ani.get()) {
    a->SetInteger("Move", 0);
    a->SetTrigger(str);
  }
}

void Player::DamageAni() {
  SetAni(std::string("damage"));
}
void Player::DieAni() {
  SetAni(std::string("die"));
}
void Player::Idle() {
  SetAni(std::string("idle"));
}

// Starts only from "Move" 0, so a repeated event while bored or asleep does not schedule Sleep
// again.
void Player::Boring() {
  engine::Animator* a = ani.get();
  if (!a || a->GetInteger("Move") != 0) return;
  a->SetInteger("Move", static_cast<int>(Behavior::Boring));
  Invoke(kSleepCall, static_cast<float>(kSleepAfterBoredSeconds), [this] { Sleep(); });
}

// Any animation that reset "Move" during the five seconds cancels the sleep in effect.
void Player::Sleep() {
  engine::Animator* a = ani.get();
  if (!a || a->GetInteger("Move") != static_cast<int>(Behavior::Boring)) return;
  // The upper bound is exclusive, hence the + 1: the draw gives 10 (Sleep) or 11 (Relex).
  a->SetInteger("Move",
                engine::Engine::Get().looks().IntExclusive(static_cast<int>(Behavior::Sleep),
                                                            static_cast<int>(Behavior::Relex) + 1));
}

// Fires one of the triggers "1" to "10", then waits 5 to 14 whole seconds before the next, until
// CancelAnimationTimers breaks the chain.
void Player::RandomAnimation() {
  engine::Random& random = engine::Engine::Get().looks();
  const int which = random.IntExclusive(1, 11);
  if (engine::Animator* a = ani.get()) a->SetTrigger(std::to_string(which));
  const int wait = random.IntExclusive(5, 15);
  Invoke(kRandomAnimationCall, static_cast<float>(wait), [this] { RandomAnimation(); });
}

}  // namespace quillavo
