// HeroRun: the run the hero plays in, as the hero sees it. The hero sits below the run
// controller, so it knows the run only through this: whether the hero is alive, the level, the
// bonus room, the shop's prices, the run language, and the few changes a hero makes to the run.
// The run controller is one; the dungeon's builder hands it to the hero (Player::run).
#pragma once

#include <string>

#include "app/Language.h"
#include "engine/Component.h"

namespace quillavo {

class HeroRun : public engine::Component {
 public:
  using Language = quillavo::Language;
  // The shop's articles, each sold at the run's price.
  enum class Article { GoldFish, CatFlag, Bomb };

  virtual Language RunLanguage() const = 0;
  // The Japanese font's resource name; empty when it did not load.
  virtual const std::string& JapaneseFont() const = 0;
  virtual int RunLevel() const = 0;
  // Board touches and eating wait on a living hero.
  virtual bool HeroAlive() const = 0;
  virtual void SetHeroAlive(bool alive) = 0;
  // After a death the next visit starts again from the title at level 1.
  virtual void ResetAfterDeath() = 0;
  virtual bool BonusRoomOpen() const = 0;
  virtual void ClearBonusRoom() = 0;
  // A fish picked up on this map (a watched advert after a death pays these once more).
  virtual void CountFishThisMap() = 0;
  // Whether the stage's result picture is on screen (a stage won outlives a last dig).
  virtual bool ResultShown() const = 0;
  virtual int Price(Article article) const = 0;
  // The hero's death animation stops a walk under way.
  virtual void NoMoveDueToDie() = 0;
};

}  // namespace quillavo
