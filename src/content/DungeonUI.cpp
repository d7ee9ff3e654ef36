// The dungeon's interface content: the run controller, the status display and every panel of
// the run, laid out for the 1280 x 800 reference in Unifont at multiples of 16 pixels.
#include "content/DungeonUI.h"

#include <memory>
#include <optional>
#include <string>

#include "app/SaveManager.h"
#include "app/Texts.h"
#include "board/MapManager.h"
#include "content/DungeonRefs.h"
#include "content/SceneKit.h"
#include "engine/Assets.h"
#include "engine/Button.h"
#include "engine/CircleCollider2D.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "home/AskRewardText.h"
#include "home/FindItem.h"
#include "presentation/Arrow.h"
#include "presentation/FadeInAfterMinutes.h"
#include "presentation/HideCanvas.h"
#include "presentation/Panel.h"
#include "run/GameManager.h"

namespace quillavo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Text;
using engine::Vector2;
using Align = engine::Text::Alignment;
using kit::kCream;
using kit::kDim;
using kit::kGold;
using kit::kShadow;

// Colours of the run's interface.
// Opaque, so that the board's digits never show through the figures.
constexpr Color kBar{0.06f, 0.05f, 0.09f, 1.0f};
constexpr Color kHpBlue{0.45f, 0.7f, 1.0f, 1.0f};
using kit::kCardText;  // light on the dark cards
// The message strip's canvas: over the run's panels, under the tutorial and the curtain.
constexpr int kMessageOrder = 15;
// The offset of a text's pixel shadow.
constexpr Vector2 kShadowOffset{3, -3};
// Where the offer card waits before it slides and turns into place.
constexpr Vector2 kOfferCardStart{-1000, -700};
constexpr float kOfferCardTurn = 40.0f;
// The curtain's side before it grows to FindItem::kCurtainScale.
constexpr float kCurtainSide = 40.0f;

using kit::LabelledButton;
using kit::Words;

// A label with a dark pixel shadow drawn behind it: the shadow is `shadowName`, the label
// `name` (the pair of labels the hero keeps for each counter), put in `labelField` and
// `shadowField`.
Text& ShadowedText(Scene& scene, GameObject*& labelField, GameObject*& shadowField,
                   const std::string& name, const std::string& shadowName, GameObject& parent,
                   const std::string& text, Vector2 anchor, Vector2 offset, Vector2 size,
                   int fontSize, Align align, Color color) {
  Text& shadow = kit::MakeText(scene, shadowName, parent, text, anchor,
                               {offset.x + kShadowOffset.x, offset.y + kShadowOffset.y}, size,
                               fontSize, align, kShadow);
  shadowField = &shadow.gameObject();
  Text& label =
      kit::MakeText(scene, name, parent, text, anchor, offset, size, fontSize, align, color);
  labelField = &label.gameObject();
  return label;
}

GameObject& Card(Scene& scene, const std::string& name, GameObject& parent, Vector2 anchor,
                 Vector2 offset, Vector2 size) {
  return kit::MakeImage(scene, name, parent, "ui_panel", anchor, offset, size);
}

// A full-screen panel over the board: a dim backdrop that also keeps touches off the board.
GameObject& ScreenPanel(Scene& scene, const std::string& name, GameObject& canvas,
                        Color backdrop = kDim) {
  GameObject& panel =
      kit::MakeImage(scene, name, canvas, "", {0.5f, 0.5f}, {0, 0}, {1280, 800}, backdrop);
  panel.GetComponent<engine::RectTransform>()->Stretch();
  panel.AddComponent<Panel>();
  return panel;
}

// ---------------------------------------------------------------- status display

// One counter of the bar: its icon (inside `iconParent` when given) and its shadowed figure.
struct Counter {
  GameObject* group = nullptr;
  GameObject* icon = nullptr;
};

// Its label and shadow go in `labelField` and `shadowField`.
Counter MakeCounter(Scene& scene, GameObject& bar, const std::string& group, float x,
                    const std::string& iconName, const std::string& sprite,
                    const std::string& label, const std::string& shadow, const std::string& text,
                    GameObject*& labelField, GameObject*& shadowField) {
  Counter c;
  c.group = &kit::MakeElement(scene, group, bar, {0, 0.5f}, {x, 0}, {144, 80});
  c.icon = &kit::MakeImage(scene, iconName, *c.group, sprite, {0, 0.5f}, {32, 0}, {48, 48});
  ShadowedText(scene, labelField, shadowField, label, shadow, *c.group, text, {0, 0.5f}, {104, 2},
               {80, 48}, 32, Align::MiddleLeft, kCream);
  return c;
}

void BuildStatusDisplay(Scene& scene, DungeonRefs& refs, GameObject& canvas, int level) {
  GameObject& ui = kit::MakeElement(scene, "UIIcon", canvas, {0.5f, 0.5f}, {0, 0}, {1280, 800});
  ui.GetComponent<engine::RectTransform>()->Stretch();
  refs.statusDisplay = &ui;

  GameObject& bar =
      kit::MakeImage(scene, "statusBar", ui, "", {0.5f, 1}, {0, -48}, {1280, 96}, kBar);
  bar.GetComponent<engine::Image>()->raycastTarget = true;

  // Hit points: the heart and "hp/max"; the figure's parent pops when it changes.
  GameObject& hp = kit::MakeElement(scene, "hpGroup", bar, {0, 0.5f}, {124, 0}, {208, 80});
  GameObject& heart = kit::MakeImage(scene, "heart", hp, "ui_heart", {0, 0.5f}, {40, 0}, {64, 64});
  refs.heart = &heart;
  ShadowedText(scene, refs.hpText1, refs.hpText2, "hpText1", "hpText2", hp, "3", {0, 0.5f},
               {112, 2}, {64, 48}, 32, Align::MiddleRight, kHpBlue);
  kit::MakeText(scene, "hpSlash", hp, "/", {0, 0.5f}, {152, 2}, {16, 48}, 32, Align::MiddleCenter,
                kCream);
  ShadowedText(scene, refs.totalHpText1, refs.totalHpText2, "totalHpText1", "totalHpText2", hp, "3",
               {0, 0.5f}, {192, 2}, {64, 48}, 32, Align::MiddleLeft, kCream);

  // Fish: the icon sits in a holder at a quarter scale that pops to 0.4 when fish come in.
  GameObject& fish = kit::MakeElement(scene, "fishGroup", bar, {0, 0.5f}, {328, 0}, {144, 80});
  GameObject& fishHolder =
      kit::MakeElement(scene, "fishIcon", fish, {0, 0.5f}, {32, 0}, {192, 192});
  fishHolder.transform().SetLocalScale({0.25f, 0.25f, 0.25f});
  GameObject& fishobj =
      kit::MakeImage(scene, "fishobj", fishHolder, "ui_fish", {0.5f, 0.5f}, {0, 0}, {192, 192});
  refs.fishobj = &fishobj;
  ShadowedText(scene, refs.fishText, refs.fishText1, "fishText", "fishText1", fish, "0", {0, 0.5f},
               {104, 2}, {80, 48}, 32, Align::MiddleLeft, kCream);
  // The saved total, which the shop's carried fish are not: a small caption says which.
  Text& saved = kit::MakeText(scene, "fishTotalCaption", fish, "", {0.5f, 0}, {0, 10}, {144, 16},
                              16, Align::MiddleCenter, kCream);
  Words(saved, "status.savedFish");

  refs.penIcon = MakeCounter(scene, bar, "penGroup", 464, "penIcon", "ui_pen", "penText",
                             "penText1", "1", refs.penText, refs.penText1)
                     .icon;
  refs.catobj = MakeCounter(scene, bar, "catGroup", 600, "catobj", "ui_catflag", "fakeflagText1",
                            "fakeflagText2", "0", refs.fakeflagText1, refs.fakeflagText2)
                    .icon;
  refs.bombobj = MakeCounter(scene, bar, "bombGroup", 736, "bombobj", "ui_bomb", "bombText1",
                             "bombText2", "0", refs.bombText1, refs.bombText2)
                     .icon;
  // Gold fish are eaten by hand: their counter is the control that eats one, framed as a
  // button so that it reads as one and shows the press.
  Counter gold =
      MakeCounter(scene, bar, "goldfishGroup", 872, "goldfishIcon", "ui_goldfish", "goldfishText1",
                  "goldfishText2", "0", refs.goldfishText1, refs.goldfishText2);
  auto& frame = gold.group->AddComponent<engine::Image>();
  frame.sprite = engine::Engine::Get().assets().GetSprite("ui_button");
  gold.icon->GetComponent<engine::Image>()->raycastTarget = false;
  gold.group->AddComponent<engine::Button>().operation = "Player.EatGoldFish";

  ShadowedText(scene, refs.levelText1, refs.levelText2, "levelText1", "levelText2", bar,
               "Level : " + std::to_string(level), {1, 0.5f}, {-216, 2}, {208, 48}, 32,
               Align::MiddleCenter, kGold);
  kit::MakeButton(scene, "settingButton", bar, "GameManager.ShowSettingWindow", "ui_settings",
                  {1, 0.5f}, {-56, 0}, {64, 64});

  // The message strip: the strip and its line are one object, shown while a message lasts. It
  // has a canvas of its own over the run's panels, so that a message about the shop or a
  // panel is not dimmed under the panel's backdrop.
  GameObject& messages = kit::MakeCanvas(scene, "MessageCanvas", kMessageOrder);
  GameObject& desc = kit::MakeImage(scene, "desc1", messages, "ui_strip", {0.5f, 0}, {0, 72},
                                    {800, 64}, Color(1, 1, 1, 0.92f));
  desc.GetComponent<engine::Image>()->raycastTarget = false;
  Text& line = desc.AddComponent<Text>();
  line.fontSize = 32;
  line.alignment = Align::MiddleCenter;
  line.color = kCream;
  desc.SetActive(false);
  refs.desc1 = &desc;

  // The dig control, bottom right, within reach of the thumb.
  kit::MakeButton(scene, "digButton", ui, "GameManager.Dig", "ui_dig", {1, 0}, {-104, 136},
                  {144, 144});
  Text& digLabel = kit::MakeText(scene, "digText", ui, "", {1, 0}, {-104, 40}, {160, 48}, 32,
                                 Align::MiddleCenter, kCream);
  Words(digLabel, "status.dig");

  ui.SetActive(false);
}

// ---------------------------------------------------------------- stage end

void BuildResult(Scene& scene, DungeonRefs& refs, GameObject& canvas) {
  GameObject& result = ScreenPanel(scene, "resultImg", canvas);
  refs.resultImg = &result;
  auto& touch = result.AddComponent<engine::Button>();
  touch.operation = "GameManager.ShowFindItem";
  touch.pressedScale = 1;  // the whole screen is the control: it does not sink
  // Below the play hints' strip, which may still be shown under the panel.
  kit::MakeImage(scene, "resultPicture", result, "ui_result", {0.5f, 0.5f}, {0, -16}, {384, 256});
  Text& title = kit::MakeText(scene, "resultTitle", result, "", {0.5f, 0.5f}, {0, 160}, {800, 64},
                              48, Align::MiddleCenter, kGold);
  Words(title, "result.title");
  Text& hint = kit::MakeText(scene, "resultHint", result, "", {0.5f, 0.5f}, {0, -176}, {800, 48},
                             32, Align::MiddleCenter, kCream);
  Words(hint, "result.touch");
  result.SetActive(false);
}

void BuildFoundPiece(Scene& scene, DungeonRefs& refs, GameObject& canvas) {
  GameObject& panel = ScreenPanel(scene, "findItem", canvas);
  refs.findItem = &panel;
  panel.AddComponent<FindItem>();
  GameObject& card = Card(scene, "findItemCard", panel, {0.5f, 0.5f}, {0, 0}, {576, 576});
  Text& caption = kit::MakeText(scene, "findItemText", card, "", {0.5f, 1}, {0, -96}, {512, 64}, 48,
                                Align::MiddleCenter, kGold);
  refs.findItemText = &caption.gameObject();
  GameObject& picture =
      kit::MakeImage(scene, "findItemImage", card, "", {0.5f, 0.5f}, {0, 16}, {320, 320});
  auto* image = picture.GetComponent<engine::Image>();
  image->preserveAspect = true;
  image->raycastTarget = false;
  refs.findItemImage = &picture;
  LabelledButton(scene, "getButton", card, "FindItem.GetButton", {0.5f, 0}, {0, 72}, {288, 80},
                 "found.take");
  panel.SetActive(false);
}

void BuildOffer(Scene& scene, DungeonRefs& refs, GameObject& canvas) {
  GameObject& offer = ScreenPanel(scene, "askAd", canvas, Color(0, 0, 0, 0));
  refs.askAd = &offer;
  GameObject& card = Card(scene, "askAdCard", offer, {0.5f, 0.5f}, kOfferCardStart, {640, 416});
  card.transform().SetLocalEulerAngles({0, 0, kOfferCardTurn});
  Text& caption = kit::MakeText(scene, "askAdText", card, "", {0.5f, 1}, {0, -112}, {576, 160}, 32,
                                Align::MiddleCenter, kCardText);
  // The words of a found piece; a death writes its own when it shows the panel.
  Words(caption, "offer.wellDone");
  refs.askAdText = &caption.gameObject();
  // The advert that pays the run's fish once more.
  GameObject& advert = LabelledButton(scene, "adButton", card, "FindItem.FishDoubleAD", {0.5f, 0},
                                      {0, 176}, {448, 80}, "offer.advert");
  // What the advert pays, written the first time the offer shows it.
  Text& pays = kit::MakeText(scene, "AskRewardText", advert, "", {0.5f, 1}, {0, 28}, {448, 40}, 28,
                             Align::MiddleCenter, kit::kGold);
  pays.gameObject().AddComponent<AskRewardText>();
  refs.adButton = &advert;
  GameObject& home = LabelledButton(scene, "goHomeButton", card, "FindItem.GoToRoom", {0.5f, 0},
                                    {0, 72}, {320, 80}, "offer.goHome");
  refs.goHomeButton = &home;
  offer.SetActive(false);
}

void BuildCurtain(Scene& scene, DungeonRefs& refs) {
  GameObject& canvas = kit::MakeCanvas(scene, "CurtainCanvas", 90);
  GameObject& curtain = kit::MakeImage(scene, "fadeImg", canvas, "", {0.5f, 0.5f}, {0, 0},
                                       {kCurtainSide, kCurtainSide}, Color(0.03f, 0.02f, 0.05f, 1));
  curtain.SetActive(false);
  refs.fadeImg = &curtain;
}

// ---------------------------------------------------------------- hints and bonus room

// The objects of a level hint card in DungeonRefs: the card, its words and their shadow.
struct HintFields {
  GameObject*& card;
  GameObject*& text1;
  GameObject*& text2;
};

// A level hint card on the right of the board; a touch on it puts it away.
void BuildHint(Scene& scene, HintFields fields, GameObject& canvas, const std::string& name,
               const std::string& picture, const std::string& text1, const std::string& text2,
               const std::string& key) {
  GameObject& hint = Card(scene, name, canvas, {1, 0.5f}, {-320, 24}, {576, 352});
  hint.AddComponent<Panel>();
  auto& button = hint.AddComponent<engine::Button>();
  button.operation = "GameManager.None";
  engine::Ref<GameObject> self(&hint);
  button.onClick = [self] {
    if (GameObject* o = self.get()) o->SetActive(false);
  };
  fields.card = &hint;
  kit::MakeImage(scene, name + "Picture", hint, picture, {0.5f, 1}, {0, -72}, {96, 96})
      .GetComponent<engine::Image>()
      ->raycastTarget = false;
  kit::MakeImage(scene, name + "Close", hint, "ui_close", {1, 1}, {-56, -56}, {32, 32})
      .GetComponent<engine::Image>()
      ->raycastTarget = false;
  ShadowedText(scene, fields.text1, fields.text2, text1, text2, hint,
               Texts::Get(key, Language::Korean), {0.5f, 0}, {0, 112}, {528, 176}, 32,
               Align::MiddleCenter, kCardText)
      .lineSpacing = 1.1f;
  fields.text2->GetComponent<Text>()->lineSpacing = 1.1f;
  hint.SetActive(false);
}

void BuildHints(Scene& scene, DungeonRefs& refs, GameObject& canvas) {
  BuildHint(scene, {refs.DieDesc, refs.dieDescText1, refs.dieDescText2}, canvas, "DieDesc",
            "ui_death", "dieDescText1", "dieDescText2", "help.die");
  BuildHint(scene, {refs.findAllFlag, refs.allFlagDesc1, refs.allFlagDesc2}, canvas, "findAllFlag",
            "ui_door_hint", "allFlagDesc1", "allFlagDesc2", "help.allFlags");
  BuildHint(scene, {refs.GhostDesc, refs.GhostDesc1, refs.GhostDesc2}, canvas, "GhostDesc",
            "ui_ghost_hint", "GhostDesc1", "GhostDesc2", "help.ghost");
  BuildHint(scene, {refs.BombManDesc, refs.BombManDesc1, refs.BombManDesc2}, canvas, "BombManDesc",
            "ui_bombman_hint", "BombManDesc1", "BombManDesc2", "help.bombMan");
}

void BuildBonusRoom(Scene& scene, DungeonRefs& refs, GameObject& canvas) {
  GameObject& panel = ScreenPanel(scene, "BonusStagePanel", canvas);
  refs.BonusStagePanel = &panel;
  GameObject& card = Card(scene, "bonusCard", panel, {0.5f, 0.5f}, {0, 0}, {608, 512});
  kit::MakeImage(scene, "bonusPicture", card, "ui_bonus", {0.5f, 1}, {0, -104}, {128, 128})
      .GetComponent<engine::Image>()
      ->preserveAspect = true;
  Text& ask = kit::MakeText(scene, "bonusText", card, "", {0.5f, 0.5f}, {0, 0}, {544, 112}, 32,
                            Align::MiddleCenter, kCardText);
  Words(ask, "bonus.ask");
  LabelledButton(scene, "bonusYes", card, "GameManager.GetFish", {0.5f, 0}, {-136, 80}, {240, 80},
                 "bonus.take");
  LabelledButton(scene, "bonusNo", card, "GameManager.NoWatchVideoForBonusRoom", {0.5f, 0},
                 {136, 80}, {240, 80}, "bonus.noThanks");
  panel.SetActive(false);

  GameObject& target = scene.Create("targetinbonusroom");
  refs.targetinbonusroom = &target;
}

// ---------------------------------------------------------------- board pieces

void BuildBoardPieces(Scene& scene, DungeonRefs& refs) {
  GameObject& empty = scene.Create("empty");
  empty.transform().SetPosition({-10, -10, 0});
  refs.empty = &empty;

  if (refs.arrow) return;
  auto arrow = std::make_shared<engine::Template>();
  arrow->name = "arrow";
  arrow->sprite = "guide_arrow";
  arrow->build = [](Scene& s) -> GameObject& {
    GameObject& o = s.Create("arrow");
    o.tag = "Arrow";
    auto& r = o.AddComponent<engine::SpriteRenderer>(
        engine::Engine::Get().assets().GetSprite("guide_arrow"));
    r.sortingLayerName = "Effect";
    o.AddComponent<engine::CircleCollider2D>(0.13f).isTrigger = true;
    // A shown arrow faces the board's door.
    o.AddComponent<Arrow>().door = []() -> std::optional<engine::Vector3> {
      const MapManager* board = MapManager::instance.get();
      if (!board) return std::nullopt;
      return board->clearPosition;
    };
    return o;
  };
  refs.arrow = arrow;
}

}  // namespace

void BuildDungeonUI(Scene& scene, DungeonRefs& refs) {
  GameObject& runner = scene.Create("GameManager");
  auto& gm = runner.AddComponent<GameManager>();
  if (SaveManager* save = SaveManager::instance.get())
    gm.level = GameManager::RunLevelForStage(save->level);
  refs.gameManager = &runner;

  GameObject& canvas = kit::MakeCanvas(scene, "DungeonCanvas", 10);
  if (!refs.canvas) refs.canvas = &canvas;
  refs.dungeonCanvas = &canvas;

  BuildStatusDisplay(scene, refs, canvas, gm.level);
  BuildHints(scene, refs, canvas);
  BuildBonusRoom(scene, refs, canvas);
  BuildResult(scene, refs, canvas);
  BuildFoundPiece(scene, refs, canvas);
  BuildOffer(scene, refs, canvas);
  BuildCurtain(scene, refs);
  BuildBoardPieces(scene, refs);
}

void LinkDungeonUI(DungeonRefs& refs) {
  GameManager* gm = refs.gameManager ? refs.gameManager->GetComponent<GameManager>() : nullptr;
  if (!gm) return;
  auto text = [](GameObject* o) -> engine::Ref<Text> {
    return o ? o->GetComponent<Text>() : nullptr;
  };

  gm->intro = refs.intro;
  gm->introPlay = refs.introPlay;
  gm->mm = refs.board;
  gm->UIIcon = refs.statusDisplay;
  gm->temp1 = refs.temp1;
  gm->temp2 = refs.temp2;
  gm->temp3 = refs.temp3;
  gm->temp4 = refs.temp4;
  gm->hidecanvas = refs.cover ? refs.cover->GetComponent<HideCanvas>() : nullptr;
  // The tutorial's pieces and the settings card are handed over by the tutorial's builder.
  gm->drawModeOn = refs.drawModeOn;
  gm->GhostDesc = refs.GhostDesc;
  gm->BombManDesc = refs.BombManDesc;
  gm->GhostDesc1 = text(refs.GhostDesc1);
  gm->GhostDesc2 = text(refs.GhostDesc2);
  gm->BombManDesc1 = text(refs.BombManDesc1);
  gm->BombManDesc2 = text(refs.BombManDesc2);
  gm->dieDescText1 = text(refs.dieDescText1);
  gm->dieDescText2 = text(refs.dieDescText2);
  gm->allFlagDesc1 = text(refs.allFlagDesc1);
  gm->allFlagDesc2 = text(refs.allFlagDesc2);
  gm->BonusStagePanel = refs.BonusStagePanel;
  gm->targetinbonusroom = refs.targetinbonusroom;
  gm->resultImg = refs.resultImg;
  gm->arrow = refs.arrow;
  gm->tempObj = refs.tempObj;
  gm->empty = refs.empty;

  if (GameObject* panel = refs.findItem) {
    if (auto* found = panel->GetComponent<FindItem>()) {
      // Made with the panel, by this builder.
      found->image = Required(refs.findItemImage, "findItemImage").GetComponent<engine::Image>();
      found->text = text(refs.findItemText);
      found->fadeImg = Required(refs.fadeImg, "fadeImg").GetComponent<engine::Image>();
      found->askAd = refs.askAd;
      gm->findItem = found;
      // The offer panel after a death goes home through the found-piece panel, which may never
      // have been shown (and so never woken) in this visit: its controls answer from the start.
      found->RegisterOperations(found->lifetime());
    }
  }

  // The board shows the level's hint panel with each new map.
  if (MapManager* map = refs.board ? refs.board->GetComponent<MapManager>() : nullptr) {
    map->GhostDesc = refs.GhostDesc;
    map->BombManDesc = refs.BombManDesc;
    map->DieDesc = refs.DieDesc;
    map->findAllFlag = refs.findAllFlag;
  }
}

}  // namespace quillavo
