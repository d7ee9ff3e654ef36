// A headless application with a small dungeon-like scene around the hero: the hero as the
// scene builds it, the status labels and icons it reports to, a run controller, a pooler, the
// result picture and the offer panel with its card.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ServiceFixture.h"
#include "content/DungeonHero.h"
#include "content/DungeonRefs.h"
#include "content/SceneKit.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/CircleCollider2D.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "hero/GameOver.h"
#include "hero/Player.h"
#include "presentation/GettingBigger.h"
#include "presentation/ObjectPooler.h"
#include "run/GameManager.h"

namespace hero_test {

using quillavo::GameManager;
using quillavo::Player;

inline const std::vector<std::string>& LabelNames() {
  static const std::vector<std::string> names{
      "hpText1",       "hpText2",           "totalHpText1",     "totalHpText2",
      "fishText",      "fishText1",         "penText",          "penText1",
      "fakeflagText1", "fakeflagText2",     "bombText1",        "bombText2",
      "desc1",         "levelText1",        "levelText2",       "goldfishText1",
      "goldfishText2", "goldfishvalueText", "catflagvalueText", "bombvalueText"};
  return names;
}

class HeroFixture : public testing_support::ServiceFixture {
 protected:
  quillavo::DungeonRefs refs;
  engine::Ref<Player> hero;
  engine::Ref<GameManager> gm;
  engine::Ref<engine::GameObject> resultImg, askAd, card, pooled, poolFirst;

  // Runs before the scene is built: the save record as the scene will find it.
  virtual void BeforeScene() { save().tutorial = true; }
  // The pooler's pools; none unless a test needs board cells.
  virtual std::vector<quillavo::ObjectPooler::Pool> Pools() { return {}; }
  // More objects of the scene, built before the hero.
  virtual void BuildMore(engine::Scene&) {}

  void SetUp() override {
    Boot();
    BeforeScene();
    engine->RegisterScene("HeroTest", [this](engine::Scene& s) { Build(s); });
    ASSERT_TRUE(engine->LoadSceneNow("HeroTest"));
    Steps(1);  // the scene starts
    ASSERT_TRUE(hero);
    ASSERT_TRUE(gm);
    audio().SoundMute(false);  // start-up silences the audio service
    Steps(30);                 // the start-up label tweens finish
    engine->audio().TakePlayed();
  }

  void Build(engine::Scene& s) {
    using quillavo::kit::MakeElement;
    using quillavo::kit::MakeText;
    refs = {};
    engine::GameObject& canvas = quillavo::kit::MakeCanvas(s, "Canvas");
    refs.canvas = &canvas;
    auto bar = [&](const char* name) -> engine::GameObject& {
      engine::GameObject& o = MakeElement(s, name, canvas, {0, 1}, {100, -40}, {200, 60});
      refs.objects[name] = &o;
      return o;
    };
    engine::GameObject& hpBar = bar("hpBar");
    engine::GameObject& penBar = bar("penBar");
    engine::GameObject& fishBar = bar("fishBar");
    engine::GameObject& bombBar = bar("bombBar");
    fishBar.transform().SetLocalScale({0.25f, 0.25f, 0.25f});
    for (const std::string& name : LabelNames()) {
      engine::GameObject& parent = name.rfind("hpText", 0) == 0    ? hpBar
                                   : name.rfind("penText", 0) == 0 ? penBar
                                                                   : canvas;
      refs.objects[name] =
          &MakeText(s, name, parent, "0", {0.5f, 0.5f}, {0, 0}, {100, 40}).gameObject();
    }
    auto icon = [&](const char* name, engine::GameObject& parent) {
      engine::GameObject& o = MakeElement(s, name, parent, {0.5f, 0.5f}, {0, 0}, {48, 48});
      o.AddComponent<quillavo::GettingBigger>();
      refs.objects[name] = &o;
    };
    icon("heart", hpBar);
    icon("fishobj", fishBar);
    icon("catobj", canvas);
    icon("bombobj", bombBar);

    engine::GameObject& offer = quillavo::kit::MakeImage(
        s, "askAd", canvas, "", {0.5f, 0.5f}, {0, 0}, {1280, 800}, engine::Color(0, 0, 0, 0));
    engine::GameObject& offerCard = MakeElement(s, "card", offer, {0.5f, 0.5f}, {0, 0}, {600, 400});
    offerCard.transform().SetLocalPosition({-1000, -700, 0});
    offerCard.transform().SetLocalEulerAngles({0, 0, 40});
    offer.SetActive(false);
    refs.objects["askAd"] = &offer;
    askAd = &offer;
    card = &offerCard;

    engine::GameObject& result = s.Create("resultImg");
    result.SetActive(false);
    resultImg = &result;
    engine::GameObject& run = s.Create("GameManager");
    auto& controller = run.AddComponent<GameManager>();
    controller.resultImg = &result;
    gm = &controller;
    refs.gameManager = &run;

    engine::GameObject& pool = s.Create("ObjectPooler");
    pool.AddComponent<quillavo::ObjectPooler>(Pools());
    poolFirst = &s.Create("keep", &pool);
    pooled = &s.Create("explosion", &pool);
    BuildMore(s);

    quillavo::BuildDungeonHero(s, refs);
    quillavo::LinkDungeonHero(refs);
    hero = refs.hero->GetComponent<Player>();
  }

  engine::Animator& ani() { return *hero->ani; }
  std::string Label(const char* name) {
    return refs.Object(name)->GetComponent<engine::Text>()->text;
  }
  // The hero's sounds played since the last call, "hero:<clip>".
  std::vector<std::string> HeroSounds() {
    std::vector<std::string> out;
    for (const std::string& s : engine->audio().TakePlayed())
      if (s.rfind("hero:", 0) == 0) out.push_back(s);
    return out;
  }
  void Seconds(double s) { Steps(static_cast<int>(std::lround(s * 60))); }
  static float ScaleOf(engine::GameObject* o) { return o->transform().localScale().x; }
};

}  // namespace hero_test
