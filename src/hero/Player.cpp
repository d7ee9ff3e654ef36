// Player: the hero's start-up, its state, damage and healing, and the opening of cells around
// it after every step.
#include "hero/Player.h"

#include <algorithm>
#include <stdexcept>

#include "app/AudioManager.h"
#include "app/SaveManager.h"
#include "app/Texts.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/Tweens.h"
#include "hero/PlayerScene.h"

namespace quillavo {

using namespace player_scene;

// Keeps the hero's hit points and stocks and opens the board around it. Awake claims the single
// instance and registers the named operations; Start then takes pen and hit points from the save
// and fills the labels. Most later changes write a field first and call its label refresh
// afterwards, and damage or a dig that uses up the hit points leads to Death. The run is reached
// only through Run(), so it has to be wired before calls such as InitPlayer, Eat or EatGoldFish.
engine::Ref<Player> Player::instance;

namespace {

constexpr float kHeartReturnSeconds = 0.15f;
constexpr float kDigDeathSeconds = 0.15f;
constexpr int kEatHeal = 30;

}  // namespace

// ---------------------------------------------------------------------------------------------
// lifecycle

void Player::Awake() {
  // Returning here keeps a duplicate from replacing the instance or registering the operations a
  // second time.
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  // A short list is padded to 11 entries, so every AudioNum and kIntroLoopClip is a valid index; a
  // longer one is left as it is.
  if (clip.size() < static_cast<std::size_t>(kClipCount)) clip.resize(kClipCount);

  engine::Operations& ops = engine::Engine::Get().operations();
  auto bind = [&](const char* name, void (Player::*fn)()) {
    ops.Register(name, lifetime(), [this, fn](const engine::OperationCall&) { (this->*fn)(); });
  };
  bind("Player.EatGoldFish", &Player::EatGoldFish);
  bind("Player.MaxHPUP", &Player::MaxHPUP);
  bind("Player.ChangeLevelText", &Player::ChangeLevelText);
  bind("Player.UpdateAllText", &Player::UpdateAllText);
  bind("Player.DieAni", &Player::DieAni);
  bind("Player.Idle", &Player::Idle);
  bind("Player.Boring", &Player::Boring);
  bind("Player.BuyGoldFish", &Player::BuyGoldFish);
  bind("Player.BuyCatFlag", &Player::BuyCatFlag);
  bind("Player.BuyBomb", &Player::BuyBomb);
  bind("Player.SellGoldFish", &Player::SellGoldFish);
  bind("Player.SellCatFlag", &Player::SellCatFlag);
  bind("Player.SellBomb", &Player::SellBomb);
  bind("Player.DisableShop", &Player::DisableShop);
  bind("Player.ShowShop", &Player::ShowShop);
}

void Player::Start() {
  if (!ani) ani = gameObject().GetComponentInChildren<engine::Animator>();
  if (engine::Animator* a = ani.get()) {
    a->speed = 1;
    // Events of the hero's animations.
    a->SetEventHandler("Boring", [this] { Boring(); });
    a->SetEventHandler("Idle", [this] { Idle(); });
    a->SetEventHandler("DieAni", [this] { DieAni(); });
    a->SetEventHandler("NoMoveDueToDie", [this] { Run().NoMoveDueToDie(); });
  }
  // Without a save manager the fields keep the values they already have.
  if (SaveManager::instance) {
    pen = SaveManager::instance->pen;
    hp = maxhp = SaveManager::instance->maxHP;
  }
  RefreshHPText();
  RefreshPenText();
  UpdateFish();
  ChangeTotalHPText(std::to_string(maxhp));
  // The found-piece panel may slide the offer card in before a death does; the death's offer
  // must start from where the scene left the card, not from where that slide ended.
  if (askAd && askAd->transform().childCount() > 0) {
    const engine::Transform& card = askAd->transform().GetChild(0);
    cardRest_ = CardPose{card.localPosition(), card.localEulerAngles()};
  }
}

HeroRun& Player::Run() const {
  if (HeroRun* wired = run.get()) return *wired;
  throw std::logic_error(
      "Player: the hero has no run (Player::run was not set by the scene builder)");
}

// Only the holder clears the reference, so a duplicate destroyed in Awake leaves the real hero
// registered.
void Player::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// state, damage and healing

void Player::InitPlayer() {
  // This form of SetAni also restarts the random idles, which Idle() does not.
  SetAni(Behavior::Idle);
  Run().SetHeroAlive(true);
  if (SaveManager::instance) hp = maxhp = SaveManager::instance->maxHP;
  RefreshHPText();
}

// Opens the hero's cell and, when that cell is no mine and has none beside it, its eight
// neighbours and then cells of the second ring. A numbered cell stops the opening at itself.
void Player::DiscoverAroundHero(int x, int y) {
  row = x;
  col = y;
  MapManager* map = MapManager::instance.get();
  if (!map) return;
  map->Discover(row, col);
  Tile* here = map->GetTile(row, col);
  if (!here || here->adjacentMine != 0 || here->isMine) return;

  const int r = row, c = col;
  map->Discover(r - 1, c - 1);
  map->Discover(r - 1, c);
  map->Discover(r - 1, c + 1);
  map->Discover(r, c + 1);
  map->Discover(r, c - 1);
  map->Discover(r + 1, c + 1);
  map->Discover(r + 1, c);
  map->Discover(r + 1, c - 1);

  // The second ring is opened only with two cells of board on every side: on a width of 9, r must
  // lie from 2 to 6.
  if (r - 2 < 0 || c - 2 < 0 || r + 2 >= map->width || c + 2 >= map->height) return;

  // A straight neighbour has one cell behind it, a diagonal one two. For a hero at (4, 4), the
  // neighbour (3, 5) leads to (2, 5) and (3, 6); the corners of the ring, such as (2, 6), are in
  // no entry.
  struct Behind {
    int nx, ny;          // the neighbour, relative to the hero
    int ax, ay, bx, by;  // the cells behind it; the second is used when `two`
    bool two;
  };
  static constexpr Behind kBehind[] = {
      {-1, 0, -2, 0, 0, 0, false},    {0, -1, 0, -2, 0, 0, false}, {-1, 1, -2, 1, -1, 2, true},
      {-1, -1, -2, -1, -1, -2, true}, {0, 1, 0, 2, 0, 0, false},   {1, 0, 2, 0, 0, 0, false},
      {1, 1, 2, 1, 1, 2, true},       {1, -1, 2, -1, 1, -2, true},
  };
  for (const Behind& b : kBehind) {
    // A neighbour that is still closed shields the cells behind it.
    if (!map->TilesOpenStatus(r + b.nx, c + b.ny)) continue;
    map->Discover(r + b.ax, c + b.ay);
    if (b.two) map->Discover(r + b.bx, c + b.by);
  }
}

void Player::BombDamage() {
  hp -= 1;
  RefreshHPText();
  AudioPlay(AudioNum::Explosion);
  if (hp <= 0)
    Death();
  else
    DamageAni();
}

// Takes a fifth of the maximum, rounded down, then lowers the maximum by 2 and caps the hit points
// to it. From 13 of 13 the loss is 2, leaving 11 of 11. Below a maximum of 5 the loss rounds to 0
// and only the cap can bite: 4 of 4 becomes 2 of 2. After Death the rest still runs, so the labels
// show the final figures.
void Player::BombDamageFromEnemy() {
  const int loss = static_cast<int>(static_cast<double>(maxhp) * 0.2);
  hp -= loss;
  if (hp <= 0) {
    hp = 0;
    Death();
  }
  // The maximum never falls below 1, and the hit points never stand above it.
  maxhp = std::max(1, maxhp - 2);
  hp = std::min(hp, maxhp);
  RefreshHPText();
  ChangeTotalHPText(std::to_string(maxhp));
}

// A dig is paid with one of the save's fish, or with a hit point when there is none. The carried
// `fish` counter is not touched.
void Player::Dig() {
  SaveManager* save = SaveManager::instance.get();
  if (save && save->fishAmount >= 1) {
    save->fishAmount -= 1;
    save->SaveAtEndOfFrame();  // a fish spent on a dig is saved at once
  } else {
    hp -= 1;
  }
  UpdateFish();
  RefreshHPText();
  if (hp > 0) {
    if (engine::Animator* a = ani.get()) {
      a->SetInteger("Move", 0);
      a->SetTrigger("dig");
    }
    if (AudioManager::instance) AudioManager::instance->PlayEffect(EffectClips::Dig);
    return;
  }
  // Unscaled, and apart from the scheduled calls that SetAni cancels.
  engine::Tweens::DelayedCall(*this, kDigDeathSeconds, [this] {
    // Asked when the delay ends, not when the dig is made, so a result picture that appears in
    // between spares the hero.
    if (Run().ResultShown()) return;
    Death();
  }).SetUpdate(engine::TimeKind::Real);
}

// Spends a carried fish, not one of the save's; a dead hero keeps it.
void Player::Eat() {
  if (fish < 1 || !Run().HeroAlive()) return;
  fish -= 1;
  Pop(heart.get(), 1.25f, 1.0f);
  AudioPlay(AudioNum::Eat);
  UpdateFish();
  EatEnd();
}

// The heal stops at the maximum: 80 of 100 becomes 100, not 110.
void Player::EatEnd() {
  hp += kEatHeal;
  if (hp > maxhp) hp = maxhp;
  RefreshHPText();
}

void Player::HPtoMax(int num) {
  maxhp += num;
  hp = maxhp;
  RefreshHPText();
  ChangeTotalHPText(std::to_string(maxhp));
}

// Unlike HPtoMax this heals nothing: 50 of 50 becomes 50 of 51.
void Player::MaxHPUP() {
  maxhp += 1;
  ChangeTotalHPText(std::to_string(maxhp));
}

// The message appears even with no goldfish in stock. Eating one raises the maximum by 1 and heals
// fully, so 40 of 50 becomes 51 of 51.
void Player::EatGoldFish() {
  DescChange(Texts::TwoForm("hero.maxHpRecover", Run().RunLanguage()));
  if (goldfish <= 0) return;
  Grow(heart.get(), kReturnScaleCall, &Player::ReturnScale, kHeartReturnSeconds);
  AudioPlay(AudioNum::MaxHP);
  goldfish -= 1;
  UpdateGoldFish();
  HPtoMax(1);
}

// The same amount goes to both counters, goldfish and carried fish.
void Player::Reward(int num) {
  goldfish += num;
  fish += num;
  UpdateFish();
  UpdateGoldFish();
}

// The caller makes sure a bomb is in stock; the count is not checked here.
void Player::UseBomb() {
  bomb -= 1;
  ChangeBombText();
}

void Player::UseFakeFlag() {
  fakeflag -= 1;
  ChangeFakeFlagText();
}

// The flag is set even when no ghost object is wired.
void Player::GhostAppear() {
  if (ghostOnTheShoulder) ghostOnTheShoulder->SetActive(true);
  AudioPlay(AudioNum::GhostLaugh);
  withGhost = true;
}

void Player::ByeGhost() {
  if (ghostOnTheShoulder) ghostOnTheShoulder->SetActive(false);
  withGhost = false;
}

}  // namespace quillavo
