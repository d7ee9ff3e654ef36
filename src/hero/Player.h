// Player: the hero of the dungeon. Its place on the board, hit points and stocks, pickups on
// contact, damage and healing, the cost of digging, the opening of cells around it after every
// step, the labels of the status display, its animation parameters and idle timers, its two
// sound outputs, and its death with the offer panel that follows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "enemies/EnemyMove.h"
#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "hero/HeroRun.h"

namespace engine {
class Animator;
class AudioSource;
class Collider2D;
class Text;
}  // namespace engine

namespace quillavo {

class GameOver;

class Player : public engine::Component {
 public:
  // The run language is the run's, the enemies' kinds are the enemies' own.
  using Language = HeroRun::Language;
  using EnemyType = EnemyMove::EnemyType;
  // The hero's animation states, which the run controller also passes to SetAni.
  enum class Behavior : int {
    Idle = 0,
    Up = 1,
    Right = 2,
    Left = 3,
    Down = 4,
    UpRight = 5,
    DownRight = 6,
    UpLeft = 7,
    DownLeft = 8,
    Boring = 9,
    Sleep = 10,
    Relex = 11,
    Die = 12,
    Eat = 13,
    Smile = 14,
    Damage = 15,
    Pray = 16
  };
  // The hero's sounds, indexing `clip`.
  enum class AudioNum : int {
    GetItem = 0,
    Eat = 1,
    Die = 2,
    Click = 3,
    StageClear = 4,
    BonusStage = 5,
    MaxHP = 6,
    HolySound = 7,
    GhostLaugh = 8,
    Explosion = 9
  };
  // `clip` holds one more sound after the AudioNum ones: the intro's looped clip.
  static constexpr int kIntroLoopClip = 10;
  static constexpr int kClipCount = 11;

  // The names of the hero's scheduled calls. Every SetAni cancels the animation timers (the
  // random idles and the fall into sleep) and nothing else: the offer panel after a death and
  // the icons' return to rest size must not be lost to a walk that goes on.
  static constexpr const char* kRandomAnimationCall = "RandomAnimation";
  static constexpr const char* kSleepCall = "Sleep";
  static constexpr const char* kDelayAfterDeathCall = "DelayAfterDeath";
  static constexpr const char* kReturnScaleCall = "ReturnScale";
  static constexpr const char* kReturnScaleFishCall = "ReturnScaleFish";
  static constexpr const char* kReturnScaleCatCall = "ReturnScaleCat";
  static constexpr const char* kReturnScaleBombCall = "ReturnScaleBomb";

  // How long a message stays on the strip, in unscaled seconds.
  static constexpr float kMessageSeconds = 2.0f;

  static engine::Ref<Player> instance;

  // ---- fields, in declared order ----
  engine::Ref<engine::Animator> ani;  // fetched at scene start
  std::int32_t row = 0;               // board x of the hero's cell
  std::int32_t col = 0;               // board y of the hero's cell
  std::int32_t hp = 3;
  std::int32_t maxhp = 3;
  std::int32_t fish = 0;  // carried fish; shown on no label
  std::int32_t fakeflag = 0;
  std::int32_t bomb = 0;
  std::int32_t goldfish = 0;
  engine::Ref<engine::Text> hpText1, hpText2;
  engine::Ref<engine::Text> totalHpText1, totalHpText2;
  engine::Ref<engine::Text> fishText, fishText1;  // SaveManager::fishAmount
  engine::Ref<engine::Text> penText, penText1;
  engine::Ref<engine::Text> fakeflagText1, fakeflagText2;
  engine::Ref<engine::Text> bombText1, bombText2;
  engine::Ref<engine::Text> desc1;  // the message strip
  engine::Ref<engine::Text> levelText1, levelText2;
  engine::Ref<engine::Text> goldfishText1, goldfishText2;
  engine::Ref<engine::Text> goldfishvalueText, catflagvalueText, bombvalueText;
  engine::Ref<engine::GameObject> heart;  // the heart icon beside the HP figure
  engine::Ref<engine::GameObject> ghostOnTheShoulder;
  engine::Ref<engine::GameObject> fishobj, catobj, bombobj;
  engine::Ref<engine::GameObject> ShopUI;
  engine::Ref<engine::AudioSource> audio, eataudio;
  std::vector<engine::AudioClipRef> clip;  // by AudioNum, then the intro's loop
  engine::Ref<GameOver> gameover;
  bool withGhost = false;
  std::int32_t pen = 1;
  engine::Ref<engine::GameObject> askAd;  // the offer panel shown after death
  // The offer card's caption: the scene writes the found piece's words, a death its own.
  engine::Ref<engine::Text> askAdText;
  // The run the hero plays in, handed over by the scene's builder.
  engine::Ref<HeroRun> run;

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // ---- state, pickups, damage and healing ----
  void InitPlayer();
  void DiscoverAroundHero(int x, int y);
  void BombDamage();
  void BombDamageFromEnemy();
  void Dig();
  void Eat();
  void EatEnd();
  void HPtoMax(int num);
  void MaxHPUP();
  void EatGoldFish();
  void Reward(int num);
  void UseBomb();
  void UseFakeFlag();
  void GhostAppear();
  void ByeGhost();

  // ---- labels and the message strip ----
  void DescChange(const std::string& str);
  void RefreshHPText();
  void RefreshPenText();
  void UpdateFish();
  void UpdateGoldFish();
  void ChangeTotalHPText(const std::string& str);
  void ChangeBombText();
  void ChangeFakeFlagText();
  void ChangeLevelText();
  void UpdateAllText();
  void ReturnScale();
  void ReturnScaleFish();
  void ReturnScaleCat();
  void ReturnScaleBomb();
  // What the message strip shows now (empty once cleared).
  std::string message() const;

  // ---- animation, idle behaviour and sounds ----
  void SetAni(int move);
  void SetAni(Behavior move) { SetAni(static_cast<int>(move)); }
  // Sets the trigger `str` and cancels nothing.
  void SetAni(const std::string& str);
  void SetAni(const char* str) { SetAni(std::string(str)); }
  void DamageAni();
  void DieAni();
  void Idle();
  void Boring();
  void RandomAnimation();
  void Sleep();
  void AudioPlay(int num);
  void AudioPlay(AudioNum num) { AudioPlay(static_cast<int>(num)); }
  void AudioLoopPlay(int num);
  void StopAudio();

  // ---- fish shop ----
  void BuyGoldFish();
  void BuyCatFlag();
  void BuyBomb();
  void SellGoldFish();
  void SellCatFlag();
  void SellBomb();
  void DisableShop();
  // The shop control of the status display: opens ShopUI while the hero is alive and no bonus
  // room is open, and pauses the game until DisableShop.
  void ShowShop();
  // The current prices on the shop's price labels.
  void RefreshPriceText();

  // ---- death ----
  void Death();
  void DelayAfterDeath();

 private:
  // Cancels the animation timers (the idle chain), leaving the offer panel's call alone.
  void CancelAnimationTimers();
  void Grow(engine::GameObject* icon, const char* returnCall, void (Player::*ret)(), float delay);
  void Pop(engine::GameObject* target, float peak, float rest);
  // The run the builder handed over; a hero that reaches its run before it was wired fails
  // here, naming the missing reference.
  HeroRun& Run() const;
  // One trade of the shop: `stock` is the article's counter, `article` names its price in the
  // run and `refresh` the labels of the stock.
  void Buy(std::int32_t& stock, HeroRun::Article article, void (Player::*refresh)(),
           const engine::Ref<engine::Text>& priceLabel);
  // A purchase without enough fish: the message and a red flash of the article's price.
  void RefusePurchase(const engine::Ref<engine::Text>& priceLabel);
  void Sell(std::int32_t& stock, HeroRun::Article article, void (Player::*refresh)());

  struct CardPose {
    engine::Vector3 position, euler;
  };
  std::string message_;                      // what the strip shows
  std::optional<CardPose> cardRest_;         // where the scene left the offer card
  std::optional<engine::Color> priceColor_;  // the price labels' colour at rest
};

}  // namespace quillavo
