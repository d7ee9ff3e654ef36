// Player: the hero's state, pickups, damage and healing, labels, animation, sounds and death.
#include "hero/Player.h"

#include <algorithm>
#include <charconv>

#include "app/AudioManager.h"
#include "app/SaveManager.h"
#include "board/Item.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/Tweens.h"
#include "hero/GameOver.h"
#include "presentation/GettingBigger.h"
#include "presentation/ObjectPooler.h"
#include "run/GameManager.h"
#include "run/MultiLanguage.h"

namespace quillavo {

engine::Ref<Player> Player::instance;

namespace {

constexpr float kPopSeconds = 0.15f;
constexpr float kCountSeconds = 0.25f;
constexpr float kIconReturnSeconds = 0.18f;
constexpr float kHeartReturnSeconds = 0.15f;
constexpr float kDigDeathSeconds = 0.15f;
constexpr float kOfferSeconds = 1.0f;
constexpr int kEatHeal = 30;
constexpr int kSleepAfterBoredSeconds = 5;
constexpr float kFirstIdleSeconds = 3.0f;

const engine::Color kHpBlue{0.25f, 0.55f, 1.0f, 1.0f};
const engine::Color kHpRed{1.0f, 0.2f, 0.2f, 1.0f};

bool Korean() {
  return GameManager::instance && GameManager::instance->language == GameManager::Language::Korean;
}

const std::string& Pick(const std::string& korean, const std::string& english) {
  return Korean() ? korean : english;
}

// Texts of the hero's own with a Japanese form, in the run language.
const std::string& Pick3(const std::string& korean, const std::string& english,
                         const std::string& japanese) {
  if (Korean()) return korean;
  const bool japaneseRun =
      GameManager::instance && GameManager::instance->language == GameManager::Language::Japanese;
  return japaneseRun ? japanese : english;
}

const std::string kDeathCaptionKo = "앗, 쓰러지고 말았어요!\n집에서 쉬고 다시 도전해요.";
const std::string kDeathCaptionEn = "Oh no, you fainted!\nRest at home and try again.";
const std::string kDeathCaptionJa = "やられちゃった…\n家で休んで、また挑戦しよう。";
const std::string kNoFishKo = "물고기가 모자라요";
const std::string kNoFishEn = "Not enough fish";
const std::string kNoFishJa = "魚が足りません";
// A refused purchase flashes the article's price in red for a moment (real time: the shop
// pauses the game).
const engine::Color kRefusedRed{1.0f, 0.25f, 0.25f, 1.0f};
constexpr float kRefusedSeconds = 0.4f;

int ShownNumber(const engine::Text& text, int fallback) {
  int value = 0;
  const char* first = text.text.data();
  const char* last = first + text.text.size();
  auto [end, error] = std::from_chars(first, last, value);
  return (error == std::errc() && end == last) ? value : fallback;
}

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& value) {
  if (label) label->text = value;
}

void CountTo(const engine::Ref<engine::Text>& label, int value) {
  if (!label) return;
  // In real time: a figure changed just before the shop pauses the game must not stay frozen
  // on scrambled digits while the shop is open.
  engine::Tweens::Count(*label, ShownNumber(*label, value), value, kCountSeconds, true)
      .SetUpdate(engine::TimeKind::Real);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// lifecycle

void Player::Awake() {
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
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
    a->SetEventHandler("NoMoveDueToDie", [] {
      if (GameManager::instance) GameManager::instance->NoMoveDueToDie();
    });
  }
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

void Player::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// pickups

void Player::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& body = other.gameObject();
  if (body.CompareTag("Item")) {
    Item* item = body.GetComponent<Item>();
    if (!item) item = body.GetComponentInParent<Item>();
    if (item) {
      static const std::string kMaxHpKo = "최고 HP 1증가", kMaxHpEn = "Max HP +1";
      static const std::string kMinesKo = "지뢰의 위치 표시", kMinesEn = "Show Mines";
      static const std::string kHeartKo = "최고HP 2증가, HP회복",
                               kHeartEn = "Max HP +2, HP recover";
      switch (item->itemType) {
        case ItemType::FakeFlag:
          AudioPlay(AudioNum::MaxHP);
          fakeflag += 1;
          Grow(catobj.get(), kReturnScaleCatCall, &Player::ReturnScaleCat, kIconReturnSeconds);
          ChangeFakeFlagText();
          engine::Destroy(&body);
          break;
        case ItemType::MaxHpUp:
          AudioPlay(AudioNum::MaxHP);
          DescChange(Pick(kMaxHpKo, kMaxHpEn));
          maxhp += 1;
          ChangeTotalHPText(std::to_string(maxhp));
          engine::Destroy(&body);
          break;
        case ItemType::GoldFish:
          AudioPlay(AudioNum::MaxHP);
          goldfish += 1;
          UpdateGoldFish();
          engine::Destroy(&body);
          break;
        case ItemType::Bomb:
          AudioPlay(AudioNum::MaxHP);
          if (bombobj) {
            engine::Transform* parent = bombobj->transform().parent();
            Pop(parent ? &parent->gameObject() : nullptr, 1.25f, 1.0f);
          }
          Invoke(kReturnScaleBombCall, kIconReturnSeconds, [this] { ReturnScaleBomb(); });
          bomb += 1;
          ChangeBombText();
          engine::Destroy(&body);
          break;
        case ItemType::MineMap:
          AudioPlay(AudioNum::MaxHP);
          if (MapManager::instance)
            for (const auto& cell : MapManager::instance->rooms)
              if (cell) cell->ShowMineMark();
          DescChange(Pick(kMinesKo, kMinesEn));
          engine::Destroy(&body);
          break;
        case ItemType::BonusHeart:
          AudioPlay(AudioNum::MaxHP);
          HPtoMax(2);
          DescChange(Pick(kHeartKo, kHeartEn));
          engine::Destroy(&body);
          break;
        default:  // Fish, and any kind without a rule, stays where it lies
          break;
      }
    }
    if (MapManager::instance) MapManager::instance->RemoveFromTempItemList(&body);
    return;
  }
  if (body.CompareTag("Pen")) {
    pen += 1;
    AudioPlay(AudioNum::GetItem);
    RefreshPenText();
    engine::Destroy(&body);
    return;
  }
  if (body.CompareTag("Fish")) {
    AudioPlay(AudioNum::GetItem);
    if (SaveManager::instance) SaveManager::instance->fishAmount += 1;
    if (GameManager::instance) GameManager::instance->getFishThisMap += 1;
    if (fishobj) {
      engine::Transform* parent = fishobj->transform().parent();
      Pop(parent ? &parent->gameObject() : nullptr, 0.4f, 0.25f);
    }
    UpdateFish();
    engine::Destroy(&body);
  }
}

// ---------------------------------------------------------------------------------------------
// state, damage and healing

void Player::InitPlayer() {
  SetAni(Behavior::Idle);
  if (GameManager::instance) GameManager::instance->alive = true;
  if (SaveManager::instance) hp = maxhp = SaveManager::instance->maxHP;
  RefreshHPText();
}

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

  if (r - 2 < 0 || c - 2 < 0 || r + 2 >= map->width || c + 2 >= map->height) return;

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
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->resultImg && gm->resultImg->activeInHierarchy()) return;
    Death();
  }).SetUpdate(engine::TimeKind::Real);
}

void Player::Eat() {
  if (fish < 1 || !GameManager::instance || !GameManager::instance->alive) return;
  fish -= 1;
  Pop(heart.get(), 1.25f, 1.0f);
  AudioPlay(AudioNum::Eat);
  UpdateFish();
  EatEnd();
}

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

void Player::MaxHPUP() {
  maxhp += 1;
  ChangeTotalHPText(std::to_string(maxhp));
}

void Player::EatGoldFish() {
  static const std::string kKo = "최고HP 1증가, HP회복", kEn = "Max HP +1, HP recover";
  DescChange(Pick(kKo, kEn));
  if (goldfish <= 0) return;
  Grow(heart.get(), kReturnScaleCall, &Player::ReturnScale, kHeartReturnSeconds);
  AudioPlay(AudioNum::MaxHP);
  goldfish -= 1;
  UpdateGoldFish();
  HPtoMax(1);
}

void Player::Reward(int num) {
  goldfish += num;
  fish += num;
  UpdateFish();
  UpdateGoldFish();
}

void Player::UseBomb() {
  bomb -= 1;
  ChangeBombText();
}

void Player::UseFakeFlag() {
  fakeflag -= 1;
  ChangeFakeFlagText();
}

void Player::GhostAppear() {
  if (ghostOnTheShoulder) ghostOnTheShoulder->SetActive(true);
  AudioPlay(AudioNum::GhostLaugh);
  withGhost = true;
}

void Player::ByeGhost() {
  if (ghostOnTheShoulder) ghostOnTheShoulder->SetActive(false);
  withGhost = false;
}

// ---------------------------------------------------------------------------------------------
// labels and the message strip

void Player::DescChange(const std::string& str) {
  if (desc1) {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->language == GameManager::Language::Japanese && !gm->japaness.empty())
      desc1->font = gm->japaness;
    desc1->gameObject().SetActive(true);
    desc1->text = str;
  }
  message_ = str;
  // Each message clears the strip 2 s later, whatever came after it.
  engine::Tweens::DelayedCall(*this, kMessageSeconds, [this] {
    message_.clear();
    if (!desc1) return;
    desc1->text.clear();
    desc1->gameObject().SetActive(false);
  }).SetUpdate(engine::TimeKind::Real);
}

std::string Player::message() const {
  return message_;
}

void Player::RefreshHPText() {
  if (hpText1) {
    hpText1->color = hp > 1 ? kHpBlue : kHpRed;
    engine::Transform* parent = hpText1->transform().parent();
    Pop(parent ? &parent->gameObject() : nullptr, 1.25f, 1.0f);
  }
  CountTo(hpText1, hp);
  CountTo(hpText2, hp);
}

void Player::RefreshPenText() {
  if (penText) {
    engine::Transform* parent = penText->transform().parent();
    Pop(parent ? &parent->gameObject() : nullptr, 1.25f, 1.0f);
  }
  CountTo(penText, pen);
  CountTo(penText1, pen);
}

void Player::UpdateFish() {
  if (fishText) Pop(&fishText->gameObject(), 1.25f, 1.0f);
  const std::string total =
      std::to_string(SaveManager::instance ? SaveManager::instance->fishAmount : 0);
  SetLabel(fishText, total);
  SetLabel(fishText1, total);
}

void Player::UpdateGoldFish() {
  SetLabel(goldfishText1, std::to_string(goldfish));
  SetLabel(goldfishText2, std::to_string(goldfish));
}

void Player::ChangeTotalHPText(const std::string& str) {
  SetLabel(totalHpText1, str);
  SetLabel(totalHpText2, str);
}

void Player::ChangeBombText() {
  SetLabel(bombText1, std::to_string(bomb));
  SetLabel(bombText2, std::to_string(bomb));
}

void Player::ChangeFakeFlagText() {
  SetLabel(fakeflagText1, std::to_string(fakeflag));
  SetLabel(fakeflagText2, std::to_string(fakeflag));
}

void Player::ChangeLevelText() {
  const std::string caption =
      "Level : " + std::to_string(GameManager::instance ? GameManager::instance->level : 0);
  SetLabel(levelText1, caption);
  SetLabel(levelText2, caption);
}

void Player::UpdateAllText() {
  UpdateFish();
  UpdateGoldFish();
  ChangeBombText();
  ChangeFakeFlagText();
  ChangeTotalHPText(std::to_string(maxhp));
  RefreshHPText();
}

namespace {
void ReturnIconScale(const engine::Ref<engine::GameObject>& icon) {
  if (!icon) return;
  if (auto* growing = icon->GetComponent<GettingBigger>()) growing->ReturnScale();
}
}  // namespace

void Player::ReturnScale() {
  ReturnIconScale(heart);
}
void Player::ReturnScaleFish() {
  ReturnIconScale(fishobj);
}
void Player::ReturnScaleCat() {
  ReturnIconScale(catobj);
}
void Player::ReturnScaleBomb() {
  ReturnIconScale(bombobj);
}

void Player::Grow(engine::GameObject* icon, const char* returnCall, void (Player::*ret)(),
                  float delay) {
  if (icon)
    if (auto* growing = icon->GetComponent<GettingBigger>()) growing->change = true;
  Invoke(returnCall, delay, [this, ret] { (this->*ret)(); });
}

void Player::Pop(engine::GameObject* target, float peak, float rest) {
  if (!target) return;
  engine::Transform& t = target->transform();
  engine::Tweens::Scale(t, {peak, peak, peak}, kPopSeconds).OnComplete([&t, rest] {
    t.SetLocalScale({rest, rest, rest});
  });
}

// ---------------------------------------------------------------------------------------------
// animation, idle behaviour and sounds

void Player::CancelAnimationTimers() {
  CancelInvoke(kRandomAnimationCall);
  CancelInvoke(kSleepCall);
}

void Player::SetAni(int move) {
  CancelAnimationTimers();
  engine::Animator* a = ani.get();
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
      Invoke(kRandomAnimationCall, kFirstIdleSeconds, [this] { RandomAnimation(); });
      break;
    case Behavior::Pray:
      if (a) {
        a->SetInteger("Move", 0);
        a->SetTrigger("holy");
      }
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

void Player::Boring() {
  engine::Animator* a = ani.get();
  if (!a || a->GetInteger("Move") != 0) return;
  a->SetInteger("Move", static_cast<int>(Behavior::Boring));
  Invoke(kSleepCall, static_cast<float>(kSleepAfterBoredSeconds), [this] { Sleep(); });
}

void Player::Sleep() {
  engine::Animator* a = ani.get();
  if (!a || a->GetInteger("Move") != static_cast<int>(Behavior::Boring)) return;
  a->SetInteger("Move",
                engine::Engine::Get().random().IntExclusive(static_cast<int>(Behavior::Sleep),
                                                            static_cast<int>(Behavior::Relex) + 1));
}

void Player::RandomAnimation() {
  engine::Random& random = engine::Engine::Get().random();
  const int which = random.IntExclusive(1, 11);
  if (engine::Animator* a = ani.get()) a->SetTrigger(std::to_string(which));
  const int wait = random.IntExclusive(5, 15);
  Invoke(kRandomAnimationCall, static_cast<float>(wait), [this] { RandomAnimation(); });
}

void Player::AudioPlay(int num) {
  if (num < 0 || num >= static_cast<int>(clip.size())) return;
  const bool front =
      num == static_cast<int>(AudioNum::Click) || num == static_cast<int>(AudioNum::HolySound);
  engine::AudioSource* channel = front ? audio.get() : eataudio.get();
  if (!channel) return;
  channel->loop = false;
  channel->clip = clip[static_cast<std::size_t>(num)];
  channel->Play();
}

void Player::AudioLoopPlay(int num) {
  if (num < 0 || num >= static_cast<int>(clip.size()) || !audio) return;
  audio->clip = clip[static_cast<std::size_t>(num)];
  audio->loop = true;
  audio->Play();
}

void Player::StopAudio() {
  if (audio) {
    audio->loop = false;
    audio->Stop();
  }
  if (eataudio) eataudio->Stop();
}

// ---------------------------------------------------------------------------------------------
// fish shop

void Player::BuyGoldFish() {
  Buy(goldfish, &GameManager::goldfishValue, &Player::UpdateGoldFish, goldfishvalueText);
}
void Player::BuyCatFlag() {
  Buy(fakeflag, &GameManager::catFlagValue, &Player::ChangeFakeFlagText, catflagvalueText);
}
void Player::BuyBomb() {
  Buy(bomb, &GameManager::bombValue, &Player::ChangeBombText, bombvalueText);
}
void Player::SellGoldFish() {
  Sell(goldfish, &GameManager::goldfishValue, &Player::UpdateGoldFish);
}
void Player::SellCatFlag() {
  Sell(fakeflag, &GameManager::catFlagValue, &Player::ChangeFakeFlagText);
}
void Player::SellBomb() {
  Sell(bomb, &GameManager::bombValue, &Player::ChangeBombText);
}

void Player::Buy(std::int32_t& stock, int GameManager::*price, void (Player::*refresh)(),
                 const engine::Ref<engine::Text>& priceLabel) {
  StopAudio();
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;  // no prices without the run controller
  const int cost = gm->*price;
  if (fish < cost) {
    AudioPlay(AudioNum::Click);
    RefusePurchase(priceLabel);
    return;
  }
  AudioPlay(AudioNum::MaxHP);
  fish -= cost;
  stock += 1;
  (this->*refresh)();
  RefreshPriceText();
  UpdateFish();
}

void Player::Sell(std::int32_t& stock, int GameManager::*price, void (Player::*refresh)()) {
  StopAudio();
  AudioPlay(AudioNum::Click);
  GameManager* gm = GameManager::instance.get();
  if (stock <= 0 || !gm) return;
  fish += gm->*price;  // the full price back
  stock -= 1;
  UpdateFish();
  (this->*refresh)();
  RefreshPriceText();
}

void Player::RefusePurchase(const engine::Ref<engine::Text>& priceLabel) {
  DescChange(Pick3(kNoFishKo, kNoFishEn, kNoFishJa));
  engine::Text* label = priceLabel.get();
  if (!label) return;
  if (!priceColor_) priceColor_ = label->color;
  label->color = kRefusedRed;
  engine::Ref<engine::Text> flashed = priceLabel;
  engine::Tweens::DelayedCall(*this, kRefusedSeconds, [this, flashed] {
    if (engine::Text* t = flashed.get(); t && priceColor_) t->color = *priceColor_;
  }).SetUpdate(engine::TimeKind::Real);
}

void Player::DisableShop() {
  if (GameManager* gm = GameManager::instance.get()) gm->bonusRoom = false;
  if (ShopUI) ShopUI->SetActive(false);
  engine::Time::SetTimeScale(1);
}

void Player::ShowShop() {
  GameManager* gm = GameManager::instance.get();
  // Closing the shop clears the bonus-room state, so it never opens over the bonus room.
  if (!gm || !gm->alive || gm->bonusRoom || !ShopUI) return;
  AudioPlay(AudioNum::GetItem);
  RefreshPriceText();
  ShopUI->SetActive(true);
  engine::Time::SetTimeScale(0);
}

void Player::RefreshPriceText() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  SetLabel(goldfishvalueText, std::to_string(gm->goldfishValue));
  SetLabel(catflagvalueText, std::to_string(gm->catFlagValue));
  SetLabel(bombvalueText, std::to_string(gm->bombValue));
}

// ---------------------------------------------------------------------------------------------
// death

void Player::Death() {
  if (SaveManager* save = SaveManager::instance.get(); save && !save->tutorial) {
    save->moveTuto = false;
    save->tutoArrow = false;
    save->Save();
  }
  // The run's earnings so far (the fish picked up since the last save) are kept.
  if (SaveManager* save = SaveManager::instance.get()) save->SaveAtEndOfFrame();
  GameManager* gm = GameManager::instance.get();
  if (gm) gm->alive = false;
  if (gameover) {
    gameover->gameObject().SetActive(true);
    gameover->Gameover();
  }
  AudioPlay(AudioNum::Die);
  if (engine::Animator* a = ani.get()) {
    a->SetInteger("Move", 0);
    a->SetTrigger("die");
  }
  if (gm) {
    gm->level = 1;
    gm->gamestart = false;
  }
  CancelInvoke(kDelayAfterDeathCall);
  Invoke(kDelayAfterDeathCall, kOfferSeconds, [this] { DelayAfterDeath(); });
  if (MapManager* map = MapManager::instance.get()) {
    for (const auto* panel : {&map->GhostDesc, &map->BombManDesc, &map->DieDesc})
      if (*panel) (*panel)->SetActive(false);
  }
}

void Player::DelayAfterDeath() {
  if (ObjectPooler::instance) ObjectPooler::instance->DisableAll();
  if (!askAd) return;
  askAd->SetActive(true);
  // The panel is shared with the found piece: a death brings its own words.
  // Its words follow the start-up language like the rest of the card.
  if (engine::Text* caption = askAdText.get()) {
    auto* words = caption->gameObject().GetComponent<MultiLanguage>();
    if (!words) words = &caption->gameObject().AddComponent<MultiLanguage>();
    words->kor = kDeathCaptionKo;
    words->eng = kDeathCaptionEn;
    words->jpn = kDeathCaptionJa;
    words->Apply();
  }
  if (auto* dim = askAd->GetComponent<engine::Image>()) engine::Tweens::Fade(*dim, 0.8f, 0.25f);
  if (askAd->transform().childCount() == 0) return;
  engine::Transform& card = askAd->transform().GetChild(0);
  // The card slides in from where the scene left it; a second showing starts from there again
  // rather than sliding further off.
  if (!cardRest_) cardRest_ = CardPose{card.localPosition(), card.localEulerAngles()};
  card.SetLocalPosition(cardRest_->position);
  card.SetLocalEulerAngles(cardRest_->euler);
  engine::Tweens::MoveLocal(card, cardRest_->position + engine::Vector3{1000, 700, 0}, 0.5f);
  engine::Tweens::Rotate(card, {0, 0, 0}, 0.5f);
}

}  // namespace quillavo
