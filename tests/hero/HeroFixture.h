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

using RefField = engine::GameObject* quillavo::DungeonRefs::*;
struct NamedField {
  const char* name;
  RefField field;
};

// The hero's labels the fixture makes, by name, and the fields of the scene's references that
// hold them.
inline const std::vector<NamedField>& LabelFields() {
  using R = quillavo::DungeonRefs;
  static const std::vector<NamedField> fields{{"hpText1", &R::hpText1},
                                              {"hpText2", &R::hpText2},
                                              {"totalHpText1", &R::totalHpText1},
                                              {"totalHpText2", &R::totalHpText2},
                                              {"fishText", &R::fishText},
                                              {"fishText1", &R::fishText1},
                                              {"penText", &R::penText},
                                              {"penText1", &R::penText1},
                                              {"fakeflagText1", &R::fakeflagText1},
                                              {"fakeflagText2", &R::fakeflagText2},
                                              {"bombText1", &R::bombText1},
                                              {"bombText2", &R::bombText2},
                                              {"desc1", &R::desc1},
                                              {"levelText1", &R::levelText1},
                                              {"levelText2", &R::levelText2},
                                              {"goldfishText1", &R::goldfishText1},
                                              {"goldfishText2", &R::goldfishText2},
                                              {"goldfishvalueText", &R::goldfishvalueText},
                                              {"catflagvalueText", &R::catflagvalueText},
                                              {"bombvalueText", &R::bombvalueText}};
  return fields;
}

// The shop's figures, made when a test builds the shop too.
inline const std::vector<NamedField>& ShopFigureFields() {
  using R = quillavo::DungeonRefs;
  static const std::vector<NamedField> fields{{"shopFishText", &R::shopFishText},
                                              {"shop_goldfishStock", &R::goldfishStock},
                                              {"shop_catflagStock", &R::catflagStock},
                                              {"shop_bombStock", &R::bombStock}};
  return fields;
}

class HeroFixture : public testing_support::ServiceFixture {
 protected:
  quillavo::DungeonRefs refs;
  engine::Ref<Player> hero;
  engine::Ref<GameManager> gm;
  engine::Ref<engine::GameObject> resultImg, askAd, card, pooled, poolFirst;
  // The bars the labels and icons sit in.
  engine::GameObject *hpBar = nullptr, *penBar = nullptr, *fishBar = nullptr, *bombBar = nullptr;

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
    auto bar = [&](const char* name) -> engine::GameObject* {
      return &MakeElement(s, name, canvas, {0, 1}, {100, -40}, {200, 60});
    };
    hpBar = bar("hpBar");
    penBar = bar("penBar");
    fishBar = bar("fishBar");
    bombBar = bar("bombBar");
    fishBar->transform().SetLocalScale({0.25f, 0.25f, 0.25f});
    for (const NamedField& label : LabelFields()) {
      const std::string name = label.name;
      engine::GameObject& parent = name.rfind("hpText", 0) == 0    ? *hpBar
                                   : name.rfind("penText", 0) == 0 ? *penBar
                                                                   : canvas;
      refs.*label.field =
          &MakeText(s, name, parent, "0", {0.5f, 0.5f}, {0, 0}, {100, 40}).gameObject();
    }
    auto icon = [&](const char* name, engine::GameObject& parent) {
      engine::GameObject& o = MakeElement(s, name, parent, {0.5f, 0.5f}, {0, 0}, {48, 48});
      o.AddComponent<quillavo::GettingBigger>();
      return &o;
    };
    refs.heart = icon("heart", *hpBar);
    refs.fishobj = icon("fishobj", *fishBar);
    refs.catobj = icon("catobj", canvas);
    refs.bombobj = icon("bombobj", *bombBar);

    engine::GameObject& offer = quillavo::kit::MakeImage(
        s, "askAd", canvas, "", {0.5f, 0.5f}, {0, 0}, {1280, 800}, engine::Color(0, 0, 0, 0));
    engine::GameObject& offerCard = MakeElement(s, "card", offer, {0.5f, 0.5f}, {0, 0}, {600, 400});
    offerCard.transform().SetLocalPosition({-1000, -700, 0});
    offerCard.transform().SetLocalEulerAngles({0, 0, 40});
    offer.SetActive(false);
    refs.askAd = &offer;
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
  // The label of that name that the scene's references hold.
  engine::GameObject* LabelObject(const std::string& name) {
    for (const auto* fields : {&LabelFields(), &ShopFigureFields()})
      for (const NamedField& f : *fields)
        if (name == f.name) return refs.*f.field;
    ADD_FAILURE() << "no label " << name;
    return nullptr;
  }
  std::string Label(const char* name) {
    return LabelObject(name)->GetComponent<engine::Text>()->text;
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
