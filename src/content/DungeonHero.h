// The dungeon's hero: the cat with its coat figures, animator, trigger shape, two sound
// outputs, the ghost riding on its shoulder, and its links to the status display, the caption
// and the offer panel.
#pragma once

#include <string>
#include <vector>

#include "engine/AudioClip.h"

namespace engine {
class Scene;
}

namespace quillavo {

struct DungeonRefs;

// Tuning values of the hero.
inline constexpr float kHeroDepth = -5.0f;
inline constexpr float kHeroPickupRadius = 0.1f;  // reaches the cell it stands on, not the next
inline constexpr int kHeroStartFish = 0;
inline constexpr int kHeroStartFakeFlag = 0;
inline constexpr int kHeroStartBomb = 0;
inline constexpr int kHeroStartGoldFish = 0;

// The five coats, by SaveManager::catNumber.
inline constexpr const char* kHeroCoats[] = {"white", "black", "calico", "gray", "tabby"};
// The coat shown for a cat number; the white coat for numbers outside 0..4.
const char* HeroCoat(int catNumber);

// The hero's eleven sounds by Player::AudioNum, then the intro's loop: the effects
// sounds/Hero<Name>.json, each clip named <Name> (what the record of plays shows).
const std::vector<std::string>& HeroSoundNames();
std::vector<engine::AudioClipRef> HeroClips();

// Makes the hero object "Player" (refs.hero) with the coat figures "white", "black", "calico",
// "gray" and "tabby" (refs.white ... refs.tabby; only the coat of SaveManager::catNumber is
// shown and animated), the ghost "ghostOnTheShoulder", and the game-over caption "gameover"
// on refs.canvas (refs.gameover).
void BuildDungeonHero(engine::Scene& scene, DungeonRefs& refs);
// Gives the hero its labels, icons and panels from the fields of refs named as its own
// (hpText1, heart, fishobj, desc1, askAd, ...; ShopUI from refs.shopPanel), and the board
// its coat figures.
void LinkDungeonHero(DungeonRefs& refs);

}  // namespace quillavo
