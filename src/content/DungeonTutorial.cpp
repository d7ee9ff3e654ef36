// The dungeon's tutorial panel (five pages with pictures made of the board's own cells, the
// praise card and the welcome veil), the walking and holding hints shown during play, and the
// settings panel with its volume sliders. Laid out for the 1280 x 800 reference in Unifont at
// multiples of 16 pixels.
#include "content/DungeonTutorial.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/SaveManager.h"
#include "app/Texts.h"
#include "content/DungeonRefs.h"
#include "content/SceneKit.h"
#include "content/TutorialPanel.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/Text.h"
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
using kit::kCardText;
using kit::kDim;
using kit::kGold;
using kit::kShadow;
using kit::LabelledButton;
using kit::Words;

// Above the run's interface and the title, below the curtain and the cover.
constexpr int kCanvasOrder = 20;
constexpr Color kVeil{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kTrack{0.06f, 0.05f, 0.09f, 0.9f};
constexpr Vector2 kShadowOffset{3, -3};
// A board cell in the page pictures: 16 pixels shown five times larger.
constexpr float kCell = 80;
// Wide enough for the door card of the last page beside the icon rows.
constexpr Vector2 kPageSize{1248, 576};
constexpr Vector2 kPageCentre{0, -56};
constexpr int kPages = 5;

// A full-screen panel: a dim backdrop that also keeps touches off whatever lies under it.
GameObject& ScreenPanel(Scene& scene, const std::string& name, GameObject& canvas,
                        Color backdrop = kDim) {
  GameObject& panel =
      kit::MakeImage(scene, name, canvas, "", {0.5f, 0.5f}, {0, 0}, {1280, 800}, backdrop);
  panel.GetComponent<engine::RectTransform>()->Stretch();
  panel.AddComponent<Panel>();
  return panel;
}

// A picture that touches pass through.
GameObject& Picture(Scene& scene, const std::string& name, GameObject& parent,
                    const std::string& sprite, Vector2 offset, float side,
                    Vector2 anchor = {0.5f, 0.5f}) {
  GameObject& o = kit::MakeImage(scene, name, parent, sprite, anchor, offset, {side, side});
  o.GetComponent<engine::Image>()->raycastTarget = false;
  return o;
}

// A board cell of a page picture (opened floor or the cover) with what lies on it.
GameObject& CellPicture(Scene& scene, const std::string& name, GameObject& parent, bool opened,
                        Vector2 offset, const std::string& onTop = "") {
  GameObject& cell =
      Picture(scene, name, parent, opened ? "tile_floor" : "tile_cover", offset, kCell);
  if (!onTop.empty()) Picture(scene, name + "Top", cell, onTop, {0, 0}, kCell);
  return cell;
}

// A finger touching the lower half of `cell`.
void Finger(Scene& scene, const std::string& name, GameObject& cell) {
  Picture(scene, name + "Ring", cell, "tuto_ring", {0, 0}, 64);
  Picture(scene, name + "Finger", cell, "tuto_finger", {16, -40}, 64);
}

// A text that the run controller rewrites in the run language, so it carries no
// MultiLanguage: the scene writes the Korean of `key`, which stays under a Korean run. Put in
// `field`, for the run controller.
Text& PageText(Scene& scene, GameObject*& field, const std::string& name, GameObject& parent,
               const std::string& key, Vector2 offset, Vector2 size,
               Align align = Align::MiddleCenter, Color color = kCardText) {
  Text& t = kit::MakeText(scene, name, parent, Texts::Get(key, Language::Korean), {0.5f, 0.5f},
                          offset, size, 32, align, color);
  t.lineSpacing = 1.1f;
  field = &t.gameObject();
  return t;
}

// ---------------------------------------------------------------- pages

// The page goes in `field`.
GameObject& Page(Scene& scene, GameObject*& field, GameObject& tutorial, const std::string& name,
                 int number, const std::string& operation, const std::string& nextKey) {
  GameObject& page =
      kit::MakeImage(scene, name, tutorial, "ui_panel", {0.5f, 0.5f}, kPageCentre, kPageSize);
  page.AddComponent<Panel>();
  field = &page;
  kit::MakeText(scene, name + "Number", page,
                std::to_string(number) + " / " + std::to_string(kPages), {0, 0}, {176, 96},
                {144, 48}, 32, Align::MiddleCenter, kGold);
  LabelledButton(scene, name + "Next", page, operation, {1, 0}, {-248, 96}, {304, 80}, nextKey);
  page.SetActive(false);
  return page;
}

void CanMovePage(Scene& scene, DungeonRefs& refs, GameObject& tutorial) {
  GameObject& page = Page(scene, refs.CanMove, tutorial, "CanMove", 1,
                          "GameManager.GoToMakeVisible", "tutorial.next");
  // A bright cell beside the cat can be walked to; a dark one cannot.
  CellPicture(scene, "canMoveCat", page, true, {-472, 56}, "hero_white_idle_0");
  GameObject& bright = CellPicture(scene, "canMoveBright", page, true, {-392, 56});
  Finger(scene, "canMoveBright", bright);
  Picture(scene, "canMoveYes", page, "tuto_yes", {-432, 168}, 64);
  PageText(scene, refs.canMoveText1, "canMoveText1", page, "tutorial.canMove", {-432, -56},
           {288, 48});

  CellPicture(scene, "cantMoveCat", page, true, {-152, 56}, "hero_white_idle_0");
  GameObject& dark = CellPicture(scene, "cantMoveDark", page, false, {-72, 56});
  Finger(scene, "cantMoveDark", dark);
  Picture(scene, "canMoveNo", page, "tuto_no", {-112, 168}, 64);
  PageText(scene, refs.canMoveText2, "canMoveText2", page, "tutorial.cantMove", {-112, -56},
           {288, 48});

  PageText(scene, refs.canMoveText3, "canMoveText3", page, "tutorial.moveToBright", {288, 40},
           {512, 320});
}

void MakeVisiblePage(Scene& scene, DungeonRefs& refs, GameObject& tutorial) {
  GameObject& page = Page(scene, refs.MakeVisible, tutorial, "MakeVisible", 2,
                          "GameManager.GoToMineNextTo", "tutorial.next");
  // Touching the dark beside the cat lights it.
  CellPicture(scene, "visibleCat", page, true, {-480, 56}, "hero_white_idle_0");
  GameObject& dark = CellPicture(scene, "visibleDark", page, false, {-400, 56});
  Finger(scene, "visibleDark", dark);
  PageText(scene, refs.markVisibleText2, "markVisibleText2", page, "tutorial.touch", {-400, -56},
           {224, 48});
  Picture(scene, "visibleThen", page, "tuto_next", {-280, 56}, 64);
  CellPicture(scene, "visibleCatAfter", page, true, {-160, 56}, "hero_white_idle_0");
  CellPicture(scene, "visibleLit", page, true, {-80, 56});

  PageText(scene, refs.markVisibleText1, "markVisibleText1", page, "tutorial.lightDark", {288, 40},
           {512, 320});
}

void MineNextToPage(Scene& scene, DungeonRefs& refs, GameObject& tutorial) {
  GameObject& page = Page(scene, refs.MineNextTo, tutorial, "MineNextTo", 3,
                          "GameManager.GoToFlagAppear", "tutorial.next");
  // A 2 among its eight neighbours, two of them mines (shown here, hidden in play).
  const float xs[] = {-352, -272, -192};
  const float ys[] = {136, 56, -24};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const std::string name = "mineNextTo" + std::to_string(row) + std::to_string(col);
      const Vector2 at{xs[col], ys[row]};
      if (row == 1 && col == 1)
        CellPicture(scene, name, page, true, at, "num_2");
      else if ((row == 0 && col == 0) || (row == 1 && col == 2))
        CellPicture(scene, name, page, false, at, "mine");
      else
        CellPicture(scene, name, page, false, at);
    }
  }
  PageText(scene, refs.mineNextToText2, "mineNextToText2", page, "tutorial.twoMines", {-272, -120},
           {448, 48});

  PageText(scene, refs.mineNextToText1, "mineNextToText1", page, "tutorial.numbers", {288, 40},
           {512, 320});
}

void FlagAppearPage(Scene& scene, DungeonRefs& refs, GameObject& tutorial) {
  GameObject& page = Page(scene, refs.flagappear, tutorial, "flagappear", 4,
                          "GameManager.GoToIconDesc", "tutorial.next");
  // Holding a dark cell for a moment lays a marker on it.
  CellPicture(scene, "holdCat", page, true, {-480, 56}, "hero_white_idle_0");
  GameObject& held = CellPicture(scene, "holdDark", page, false, {-400, 56});
  Finger(scene, "holdDark", held);
  Picture(scene, "holdClock", page, "tuto_clock", {-400, 160}, 64);
  PageText(scene, refs.flagAppearText2, "flagAppearText2", page, "tutorial.holdOneSecond",
           {-400, -56}, {320, 48});
  Picture(scene, "holdThen", page, "tuto_next", {-280, 56}, 64);
  CellPicture(scene, "holdCatAfter", page, true, {-160, 56}, "hero_white_idle_0");
  GameObject& marked = CellPicture(scene, "holdMarked", page, false, {-80, 56}, "appear_arrow_0");
  Picture(scene, "holdMark", marked, "guide_arrow", {0, 0}, kCell);

  PageText(scene, refs.flagAppearText1, "flagAppearText1", page, "tutorial.holdForFlag", {288, 40},
           {512, 320});
}

void IconDescPage(Scene& scene, DungeonRefs& refs, GameObject& tutorial) {
  GameObject& page =
      Page(scene, refs.IconDesc, tutorial, "IconDesc", 5, "TutorialPanel.Finish", "tutorial.start");
  // The status display's icons from left to right, then the ranking; the texts follow them.
  struct Row {
    const char* icon;
    const char* text;
    GameObject* DungeonRefs::*field;
    const char* key;
  };
  const Row rows[] = {
      {"ui_heart", "iconDescText1", &DungeonRefs::iconDescText1, "tutorial.hp"},
      {"ui_fish", "iconDescText2", &DungeonRefs::iconDescText2, "tutorial.fish"},
      {"ui_catflag", "iconDescText3", &DungeonRefs::iconDescText3, "tutorial.catFlag"},
      {"ui_bomb", "iconDescText4", &DungeonRefs::iconDescText4, "tutorial.bomb"},
      {"ui_goldfish", "iconDescText5", &DungeonRefs::iconDescText5, "tutorial.goldFish"},
      {"tuto_rank", "iconDescText6", &DungeonRefs::iconDescText6, "tutorial.rank"},
  };
  float y = 176;
  for (const Row& row : rows) {
    Picture(scene, std::string(row.text) + "Icon", page, row.icon, {-480, y}, 48);
    PageText(scene, refs.*row.field, row.text, page, row.key, {-80, y}, {720, 56},
             Align::MiddleLeft);
    y -= 60;
  }

  // The goal of every stage, beside the icons.
  // Wide enough for the longest line of the door's words without a break of its own.
  GameObject& door = kit::MakeImage(scene, "nextstagedoor", page, "ui_panel_dark", {0.5f, 0.5f},
                                    {340, 24}, {336, 368});
  door.GetComponent<engine::Image>()->raycastTarget = false;
  Picture(scene, "nextstagedoorPicture", door, "ui_door_hint", {0, 104}, 96);
  Text& shadow =
      PageText(scene, refs.nextstagedoorText2, "nextstagedoorText2", door, "tutorial.door",
               {kShadowOffset.x, -48 + kShadowOffset.y}, {320, 208}, Align::MiddleCenter, kShadow);
  (void)shadow;
  PageText(scene, refs.nextstagedoorText1, "nextstagedoorText1", door, "tutorial.door", {0, -48},
           {320, 208});
}

// The card a praise ("Nice ^^", "Good ^^") shows on; built before the pages, so that it lies
// under a page shown in the same frame.
void PraiseCard(Scene& scene, DungeonRefs& refs, GameObject& tutorial) {
  GameObject& card = kit::MakeImage(scene, "tutoPraise", tutorial, "ui_panel", {0.5f, 0.5f},
                                    kPageCentre, {560, 384});
  refs.tutoPraise = &card;
  Picture(scene, "tutoPraiseCat", card, "hero_white_smile_0", {0, 56}, 160);
  LabelledButton(scene, "tutoPraiseOk", card, "TutorialPanel.Close", {0.5f, 0}, {0, 80}, {256, 80},
                 "tutorial.ok");
  card.SetActive(false);
}

// The veil over the tutorial when it first opens: a welcome that a touch puts away.
void TutorialShadow(Scene& scene, DungeonRefs& refs, GameObject& tutorial) {
  GameObject& veil = kit::MakeImage(scene, "tutorialshadow", tutorial, "", {0.5f, 0.5f}, {0, 0},
                                    {1280, 800}, kVeil);
  veil.GetComponent<engine::RectTransform>()->Stretch();
  auto& veilButton = veil.AddComponent<engine::Button>();
  veilButton.operation = "GameManager.HideTutorialShadow";
  veilButton.pressedScale = 1;  // the whole screen is the control: it does not sink
  veil.AddComponent<Panel>();
  refs.tutorialshadow = &veil;
  GameObject& card =
      kit::MakeImage(scene, "tutorialWelcome", veil, "ui_panel", {0.5f, 0.5f}, {0, 0}, {720, 320});
  card.GetComponent<engine::Image>()->raycastTarget = false;
  Text& words = kit::MakeText(scene, "tutorialWelcomeText", card, "", {0.5f, 0.5f}, {0, 40},
                              {640, 160}, 32, Align::MiddleCenter, kCardText);
  words.lineSpacing = 1.2f;
  Words(words, "tutorial.welcome");
  Text& touch = kit::MakeText(scene, "tutorialWelcomeTouch", card, "", {0.5f, 0}, {0, 64},
                              {640, 48}, 32, Align::MiddleCenter, kGold);
  Words(touch, "tutorial.touchScreen");
}

void BuildTutorialPanel(Scene& scene, DungeonRefs& refs, GameObject& canvas) {
  GameObject& tutorial = ScreenPanel(scene, "Tutorial", canvas);
  refs.Tutorial = &tutorial;
  PraiseCard(scene, refs, tutorial);
  // The panel's message: its heading, and the praise of the practical steps. Set in code
  // ("Let's move", "Nice ^^", "Good ^^"), so its first words come from the start-up language.
  Text& message = kit::MakeText(scene, "tutoText", tutorial, Texts::Get("tutorial.heading"),
                                {0.5f, 1}, {0, -112}, {1152, 64}, 48, Align::MiddleCenter, kGold);
  refs.tutoText = &message.gameObject();
  CanMovePage(scene, refs, tutorial);
  MakeVisiblePage(scene, refs, tutorial);
  MineNextToPage(scene, refs, tutorial);
  FlagAppearPage(scene, refs, tutorial);
  IconDescPage(scene, refs, tutorial);
  TutorialShadow(scene, refs, tutorial);
  tutorial.SetActive(false);
}

// ---------------------------------------------------------------- hints during play

// A strip under the status display; it never takes a touch meant for the board.
// The strip goes in `field`.
void PlayHint(Scene& scene, GameObject*& field, GameObject& parent, const std::string& name,
              const std::string& icon, const std::string& key) {
  GameObject& strip = kit::MakeImage(scene, name, parent, "ui_strip", {0.5f, 1}, {0, -152},
                                     {896, 72}, Color(1, 1, 1, 0.92f));
  strip.GetComponent<engine::Image>()->raycastTarget = false;
  field = &strip;
  Picture(scene, name + "Icon", strip, icon, {48, 0}, 48, {0, 0.5f});
  Text& line = kit::MakeText(scene, name + "Line", strip, "", {0.5f, 0.5f}, {32, 0}, {800, 64}, 32,
                             Align::MiddleCenter, kCardText);
  Words(line, key);
  strip.SetActive(false);
}

void BuildPlayHints(Scene& scene, DungeonRefs& refs, GameObject& canvas) {
  GameObject& parent = refs.statusDisplay ? *refs.statusDisplay : canvas;
  PlayHint(scene, refs.moveText, parent, "moveText", "tuto_finger", "hint.walk");
  PlayHint(scene, refs.arrowText, parent, "arrowText", "tuto_clock", "hint.hold");
}

// ---------------------------------------------------------------- settings

// A volume slider: a dark track, a golden fill and a fish for the handle.
engine::Slider& VolumeSlider(Scene& scene, const std::string& name, GameObject& parent,
                             Vector2 offset, const std::string& operation) {
  GameObject& track =
      kit::MakeImage(scene, name, parent, "", {0.5f, 0.5f}, offset, {288, 24}, kTrack);
  auto& slider = track.AddComponent<engine::Slider>();
  GameObject& fillArea = kit::MakeElement(scene, name + "FillArea", track, {0, 0}, {0, 0}, {0, 0});
  fillArea.GetComponent<engine::RectTransform>()->Stretch();
  GameObject& fill =
      kit::MakeImage(scene, name + "Fill", fillArea, "", {0, 0}, {0, 0}, {0, 0}, kGold);
  fill.GetComponent<engine::Image>()->raycastTarget = false;
  fill.GetComponent<engine::RectTransform>()->Stretch();
  slider.fillRect = fill.GetComponent<engine::RectTransform>();
  GameObject& area = kit::MakeElement(scene, name + "HandleArea", track, {0, 0}, {0, 0}, {0, 0});
  area.GetComponent<engine::RectTransform>()->Stretch();
  GameObject& handle =
      kit::MakeImage(scene, name + "Handle", area, "ui_fish", {0, 0.5f}, {0, 0}, {48, 48});
  handle.GetComponent<engine::Image>()->raycastTarget = false;
  slider.handleRect = handle.GetComponent<engine::RectTransform>();
  slider.SetValueWithoutNotify(1);
  slider.operation = operation;
  return slider;
}

void BuildVolumeControl(Scene& scene, DungeonRefs& refs, GameObject& panel) {
  GameObject& box =
      kit::MakeImage(scene, "volumeControl", panel, "ui_panel", {0.5f, 0.5f}, {0, 0}, {640, 544});
  refs.volumeControl = &box;
  Text& title = kit::MakeText(scene, "volumeTitle", box, "", {0.5f, 1}, {0, -80}, {512, 64}, 48,
                              Align::MiddleCenter, kCardText);
  Words(title, "settings.volume");
  kit::MakeButton(scene, "volumeClose", box, "GameManager.DisappearVolumeControl", "ui_close",
                  {1, 1}, {-64, -64}, {64, 64});
  // The hero's two outputs; the sliders move together.
  struct Row {
    const char* name;
    GameObject* DungeonRefs::*field;
    const char* operation;
    const char* key;
    float y;
  };
  const Row rows[] = {
      {"slider", &DungeonRefs::slider, "GameManager.VolumeControl", "volume.catVoice", 24},
      {"slider2", &DungeonRefs::slider2, "GameManager.VolumeControl2", "volume.steps", -88},
  };
  for (const Row& row : rows) {
    Text& label = kit::MakeText(scene, std::string(row.name) + "Label", box, "", {0.5f, 0.5f},
                                {-152, row.y}, {240, 48}, 32, Align::MiddleLeft, kCardText);
    Words(label, row.key);
    GameObject& track =
        VolumeSlider(scene, row.name, box, {128, row.y}, row.operation).gameObject();
    refs.*row.field = &track;
  }
  box.SetActive(false);
}

void BuildSettings(Scene& scene, DungeonRefs& refs, GameObject& canvas) {
  GameObject& panel = ScreenPanel(scene, "setting", canvas);
  refs.setting = &panel;
  GameObject& card =
      kit::MakeImage(scene, "settingCard", panel, "ui_panel", {0.5f, 0.5f}, {0, 0}, {640, 544});
  Text& title = kit::MakeText(scene, "settingTitle", card, "", {0.5f, 1}, {0, -96}, {448, 64}, 48,
                              Align::MiddleCenter, kCardText);
  Words(title, "settings.title");
  kit::MakeButton(scene, "settingClose", card, "GameManager.DisableSettingWindow", "ui_close",
                  {1, 1}, {-64, -64}, {64, 64});

  // Four controls in two rows, an icon over each caption.
  struct Control {
    const char* name;
    const char* operation;
    const char* icon;
    const char* key;
    Vector2 at;
  };
  const Control controls[] = {
      {"volumeButton",
       "GameManager.AppearVolumeControl",
       "tuto_speaker",
       "settings.volume",
       {-136, 72}},
      {"tutorialButton", "GameManager.SeeTutorial", "tuto_book", "settings.howToPlay", {136, 72}},
      {"drawModeButton", "GameManager.DrawMode", "ui_pen", "settings.drawMode", {-136, -104}},
      {"reStageButton", "GameManager.ReStage", "ui_close", "settings.giveUp", {136, -104}},
  };
  GameObject* drawModeButton = nullptr;
  for (const Control& c : controls) {
    GameObject& button = kit::MakeButton(scene, c.name, card, c.operation, "ui_button",
                                         {0.5f, 0.5f}, c.at, {256, 128});
    if (c.operation == std::string_view("GameManager.DrawMode")) drawModeButton = &button;
    Picture(scene, std::string(c.name) + "Icon", button, c.icon, {0, 24}, 48);
    Text& label = kit::MakeText(scene, std::string(c.name) + "Text", button, "", {0.5f, 0.5f},
                                {0, -32}, {240, 48}, 32, Align::MiddleCenter, kCardText);
    Words(label, c.key);
  }
  // Drawing happens on the board: the panel makes way (and the game runs again).
  if (auto* draw = drawModeButton ? drawModeButton->GetComponent<engine::Button>() : nullptr) {
    draw->onClick = [] {
      engine::Engine::Get().operations().Call("GameManager.DisableSettingWindow");
    };
  }
  BuildVolumeControl(scene, refs, panel);
  panel.SetActive(false);
}

engine::Ref<Text> TextOf(GameObject* o) {
  return o ? o->GetComponent<Text>() : nullptr;
}

}  // namespace

void BuildDungeonTutorial(Scene& scene, DungeonRefs& refs) {
  GameObject& canvas = kit::MakeCanvas(scene, "TutorialCanvas", kCanvasOrder);
  refs.tutorialCanvas = &canvas;
  canvas.AddComponent<TutorialPanel>();
  BuildPlayHints(scene, refs, canvas);
  BuildSettings(scene, refs, canvas);
  BuildTutorialPanel(scene, refs, canvas);
}

void LinkDungeonTutorial(DungeonRefs& refs) {
  GameObject* canvas = refs.tutorialCanvas;
  if (TutorialPanel* panel = canvas ? canvas->GetComponent<TutorialPanel>() : nullptr) {
    panel->panel = refs.Tutorial;
    for (GameObject* page :
         {refs.CanMove, refs.MakeVisible, refs.MineNextTo, refs.flagappear, refs.IconDesc})
      panel->pages.push_back(page);
    panel->message = TextOf(refs.tutoText);
    panel->praise = refs.tutoPraise;
    for (GameObject* hint : {refs.moveText, refs.arrowText}) panel->hints.push_back(hint);
    if (GameObject* title = refs.introCanvas)
      panel->behind.push_back(title->GetComponent<engine::Canvas>());
  }

  GameManager* gm = refs.gameManager ? refs.gameManager->GetComponent<GameManager>() : nullptr;
  if (!gm) return;
  gm->setting = refs.setting;
  gm->Tutorial = refs.Tutorial;
  gm->tutoText = TextOf(refs.tutoText);
  gm->moveText = refs.moveText;
  gm->arrowText = refs.arrowText;
  gm->CanMove = refs.CanMove;
  gm->MakeVisible = refs.MakeVisible;
  gm->MineNextTo = refs.MineNextTo;
  gm->flagappear = refs.flagappear;
  gm->IconDesc = refs.IconDesc;
  gm->tutorialshadow = refs.tutorialshadow;
  gm->volumeControl = refs.volumeControl;
  for (auto [field, o] : std::vector<std::pair<engine::Ref<engine::Slider>*, GameObject*>>{
           {&gm->slider, refs.slider}, {&gm->slider2, refs.slider2}}) {
    *field = o ? o->GetComponent<engine::Slider>() : nullptr;
  }
  const std::pair<engine::Ref<Text>*, GameObject*> texts[] = {
      {&gm->nextstagedoorText1, refs.nextstagedoorText1},
      {&gm->nextstagedoorText2, refs.nextstagedoorText2},
      {&gm->canMoveText1, refs.canMoveText1},
      {&gm->canMoveText2, refs.canMoveText2},
      {&gm->canMoveText3, refs.canMoveText3},
      {&gm->markVisibleText1, refs.markVisibleText1},
      {&gm->markVisibleText2, refs.markVisibleText2},
      {&gm->mineNextToText1, refs.mineNextToText1},
      {&gm->mineNextToText2, refs.mineNextToText2},
      {&gm->flagAppearText1, refs.flagAppearText1},
      {&gm->flagAppearText2, refs.flagAppearText2},
      {&gm->iconDescText1, refs.iconDescText1},
      {&gm->iconDescText2, refs.iconDescText2},
      {&gm->iconDescText3, refs.iconDescText3},
      {&gm->iconDescText4, refs.iconDescText4},
      {&gm->iconDescText5, refs.iconDescText5},
      {&gm->iconDescText6, refs.iconDescText6},
  };
  for (const auto& [field, o] : texts) *field = TextOf(o);

  // A tutorial finished on an earlier visit whose practical steps are still to come: their
  // hints wait on the status display for the run.
  if (SaveManager* save = SaveManager::instance.get(); save && save->tutorial) {
    if (!save->moveTuto)
      gm->MoveTutorial();
    else if (!save->tutoArrow)
      gm->ArrowTutorial();
  }
}

}  // namespace quillavo
