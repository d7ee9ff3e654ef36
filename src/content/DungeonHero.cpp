// The dungeon's hero object, its sounds, its caption, and its links to the rest of the scene.
#include "content/DungeonHero.h"

#include <iterator>
#include <utility>

#include "app/SaveManager.h"
#include "board/BoardGeometry.h"
#include "board/MapManager.h"
#include "content/DungeonRefs.h"
#include "content/SceneKit.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/AudioSource.h"
#include "engine/CircleCollider2D.h"
#include "engine/Engine.h"
#include "engine/FrameEffect.h"
#include "engine/Rigidbody2D.h"
#include "engine/SoundLibrary.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "hero/GameOver.h"
#include "hero/Player.h"
#include "presentation/GettingBigger.h"
#include "run/GameManager.h"

namespace quillavo {

namespace {

using engine::GameObject;
using engine::Scene;

// The upper bound used by HeroCoat. The assertion below compares the two coat lists with each
// other, not with this number, so a new coat needs all three changed.
constexpr int kCoatCount = 5;
constexpr engine::Vector3 kGhostOffset{0.09f, 0.13f, -0.1f};  // on the cat's shoulder
// Where each coat's figure goes, in the order of kHeroCoats.
constexpr GameObject* DungeonRefs::*kCoatFields[] = {&DungeonRefs::white, &DungeonRefs::black,
                                                     &DungeonRefs::calico, &DungeonRefs::gray,
                                                     &DungeonRefs::tabby};
// BuildDungeonHero walks both lists with one index, so a coat added to only one of them stops the
// build here. Only the lengths are compared; the matching order has to be kept by hand.
static_assert(std::size(kCoatFields) == std::size(kHeroCoats));

// Every call adds another source to the same object. BuildDungeonHero calls it twice, which gives
// Player separate outputs for audio and eataudio under one label and group.
engine::AudioSource& HeroOutput(GameObject& hero) {
  auto& source = hero.AddComponent<engine::AudioSource>();
  source.label = "hero";
  source.group = "Effect";
  return source;
}

// Without a canvas no caption is made and refs.gameover keeps its value; LinkDungeonHero skips the
// caption when that is null. The canvas must therefore exist before the hero is built.
void MakeCaption(Scene& scene, DungeonRefs& refs) {
  if (!refs.canvas) return;
  GameObject& caption =
      kit::MakeElement(scene, "gameover", *refs.canvas, {0.5f, 0.5f}, {0, 60}, {640, 320});
  kit::MakeImage(scene, "gameoverPicture", caption, "ui_death", {0.5f, 0.5f}, {0, 50}, {256, 192});
  kit::MakeText(scene, "gameoverText", caption, "GAME OVER", {0.5f, 0.5f}, {0, -110}, {640, 90}, 72,
                engine::Text::Alignment::MiddleCenter, engine::Color(1, 0.35f, 0.35f));
  caption.AddComponent<GameOver>();
  caption.SetActive(false);
  refs.gameover = &caption;
}

}  // namespace

// Both ends are checked before indexing: 4 gives "tabby", while -1 and 5 give "white".
const char* HeroCoat(int catNumber) {
  return (catNumber >= 0 && catNumber < kCoatCount) ? kHeroCoats[catNumber] : kHeroCoats[0];
}

// The order is a contract, since clips are picked by position: a name inserted in the middle would
// shift every later sound. The list is built on the first call and shared after that.
const std::vector<std::string>& HeroSoundNames() {
  static const std::vector<std::string> names{"GetItem",    "Eat",        "Die",      "Click",
                                              "StageClear", "BonusStage", "MaxHP",    "HolySound",
                                              "GhostLaugh", "Explosion",  "IntroLoop"};
  return names;
}

std::vector<engine::AudioClipRef> HeroClips() {
  engine::SoundLibrary& library = engine::Engine::Get().sounds();
  std::vector<engine::AudioClipRef> clips;
  for (const std::string& name : HeroSoundNames()) {
    engine::AudioClipRef sound = library.Effect("Hero" + name);
    // A sound that cannot be found still takes its place as null, so the clips after it keep their
    // positions. "Eat" is loaded as "HeroEat" and then renamed to "Eat".
    clips.push_back(sound ? sound->Renamed(name) : nullptr);
  }
  return clips;
}

void BuildDungeonHero(Scene& scene, DungeonRefs& refs) {
  GameObject& hero = scene.Create("Player");
  hero.tag = "Player";
  // A starting place only; the board moves the hero later through StandOn.
  hero.transform().SetPosition(CellPosition(0, 0, kHeroDepth));
  hero.AddComponent<engine::Rigidbody2D>();
  hero.AddComponent<engine::CircleCollider2D>(kHeroPickupRadius).isTrigger = true;
  engine::AudioSource& audio = HeroOutput(hero);
  engine::AudioSource& eataudio = HeroOutput(hero);

  auto& player = hero.AddComponent<Player>();
  player.audio = &audio;
  player.eataudio = &eataudio;
  player.clip = HeroClips();
  player.fish = kHeroStartFish;
  player.fakeflag = kHeroStartFakeFlag;
  player.bomb = kHeroStartBomb;
  player.goldfish = kHeroStartGoldFish;

  // One figure per coat; the chosen one is shown and drives the hero's animation.
  const int chosen = SaveManager::instance ? SaveManager::instance->catNumber : 0;
  // The choice is settled by name. With no SaveManager the number is 0, and HeroCoat turns any
  // out-of-range number into white, so one figure always matches and player.ani gets set.
  const std::string shown = HeroCoat(chosen);
  for (std::size_t i = 0; i < std::size(kHeroCoats); ++i) {
    const std::string name = kHeroCoats[i];
    // Picture and animator names are put together from the coat: "black" uses "hero_black_idle_0"
    // and "hero_black". Art for a new coat has to follow the same pattern.
    GameObject& figure = kit::MakeSprite(scene, name, "hero_" + name + "_idle_0",
                                         hero.transform().position(), &hero, "Player", 0);
    auto& animator = figure.AddComponent<engine::Animator>("hero_" + name);
    if (name == shown)
      player.ani = &animator;
    else
      figure.SetActive(false);
    // Stores the figure through a pointer to member: index 2 fills refs.calico. Hidden figures are
    // stored too, because the board receives all five.
    refs.*kCoatFields[i] = &figure;
  }

  // The offset is added to the hero's current position, so the hero must already be placed when
  // this runs.
  GameObject& ghost =
      kit::MakeSprite(scene, "ghostOnTheShoulder", "ghost_small_0",
                      hero.transform().position() + kGhostOffset, &hero, "Player", 1);
  ghost.AddComponent<engine::FrameEffect>(
      std::vector<std::string>{"ghost_small_0", "ghost_small_1"}, 3,
      engine::FrameEffect::WhenDone::Loop);
  // Hidden from the start; the reference kept on Player below is how the ghost is reached later.
  ghost.SetActive(false);
  player.ghostOnTheShoulder = &ghost;

  MakeCaption(scene, refs);
  refs.hero = &hero;
}

// Runs after every builder, since it only copies what they left in refs. Without a hero carrying
// Player it returns at once, and then the board gets no coat figures either.
void LinkDungeonHero(DungeonRefs& refs) {
  Player* player = refs.hero ? refs.hero->GetComponent<Player>() : nullptr;
  if (!player) return;

  // Accepts the label itself or a parent of it, as the search covers children, inactive ones
  // included. A missing object or one without Text leaves the hero's field as it was, so a scene
  // without some panels still links.
  auto text = [](GameObject* o, engine::Ref<engine::Text>& field) {
    if (o)
      if (auto* t = o->GetComponentInChildren<engine::Text>(true)) field = t;
  };
  text(refs.hpText1, player->hpText1);
  text(refs.hpText2, player->hpText2);
  text(refs.totalHpText1, player->totalHpText1);
  text(refs.totalHpText2, player->totalHpText2);
  text(refs.fishText, player->fishText);
  text(refs.fishText1, player->fishText1);
  text(refs.penText, player->penText);
  text(refs.penText1, player->penText1);
  text(refs.fakeflagText1, player->fakeflagText1);
  text(refs.fakeflagText2, player->fakeflagText2);
  text(refs.bombText1, player->bombText1);
  text(refs.bombText2, player->bombText2);
  text(refs.desc1, player->desc1);
  text(refs.levelText1, player->levelText1);
  text(refs.levelText2, player->levelText2);
  text(refs.goldfishText1, player->goldfishText1);
  text(refs.goldfishText2, player->goldfishText2);
  text(refs.goldfishvalueText, player->goldfishvalueText);
  text(refs.catflagvalueText, player->catflagvalueText);
  text(refs.bombvalueText, player->bombvalueText);
  text(refs.askAdText, player->askAdText);

  // Copies only objects that exist, so a missing one never overwrites a field with null.
  auto object = [](GameObject* o, engine::Ref<GameObject>& field) {
    if (o) field = o;
  };
  object(refs.heart, player->heart);
  object(refs.fishobj, player->fishobj);
  object(refs.catobj, player->catobj);
  object(refs.bombobj, player->bombobj);
  object(refs.shopPanel, player->ShopUI);
  object(refs.askAd, player->askAd);
  // The counter icons swell while a pickup is counted.
  for (auto* icon : {&player->heart, &player->fishobj, &player->catobj, &player->bombobj})
    if (*icon && !(*icon)->GetComponent<GettingBigger>()) (*icon)->AddComponent<GettingBigger>();
  if (GameObject* caption = refs.gameover)
    if (auto* over = caption->GetComponent<GameOver>()) player->gameover = over;
  // The run the hero plays in: the run controller.
  if (refs.gameManager) player->run = refs.gameManager->GetComponent<GameManager>();

  // The board shows the coat of the chosen cat when it places the hero.
  if (MapManager* map = refs.board ? refs.board->GetComponent<MapManager>() : nullptr) {
    // These five were filled by BuildDungeonHero along with refs.hero. The map receives the same
    // figures that hang on the hero, not copies, so showing or hiding one there changes the hero
    // itself.
    object(refs.white, map->white);
    object(refs.black, map->black);
    object(refs.calico, map->calico);
    object(refs.gray, map->gray);
    object(refs.tabby, map->tabby);
  }
}

}  // namespace quillavo
