// The dungeon's title and cover: the cave in the rock wall at the top, the title text, two
// fish on the way, the cat walking up towards the cave, its speech bubble, the title's four
// fade-ins, the start control at the bottom, and the full-screen cover in front of all.
#include "content/DungeonTitle.h"

#include <string>
#include <vector>

#include "app/Texts.h"
#include "board/BoardGeometry.h"
#include "board/MapManager.h"
#include "content/DungeonRefs.h"
#include "content/IntroReStarter.h"
#include "content/SceneKit.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FrameEffect.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Rigidbody2D.h"
#include "hero/Player.h"
#include "presentation/FadeInAfterMinutes.h"
#include "presentation/HideCanvas.h"
#include "presentation/Intro.h"
#include "presentation/Panel.h"
#include "run/GameManager.h"
#include "presentation/MultiLanguage.h"

namespace quillavo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using engine::Vector3;

constexpr float kCell = kCellSize;
constexpr float kPixel = kWorldPerPixel;  // one sprite pixel in world units
// The cover draws in front of every other canvas. The title's overlay draws behind the run's
// panels, so that the offer after a death on the title (the back key) lies over it.
constexpr int kCoverOrder = 1000;
constexpr int kTitleOrder = 5;
// The title's little world lies away from the board (whose cells start at (0.3, 0.3)), and the
// camera starts over it.
constexpr Vector3 kTitleOrigin{-10, -10, 0};
constexpr float kCameraDepth = -10;

engine::BoxCollider2D& AddTrigger(GameObject& o, Vector2 size, Vector2 offset = {}) {
  auto& box = o.AddComponent<engine::BoxCollider2D>(size);
  box.offset = offset;
  box.isTrigger = true;
  return box;
}

void BuildTitleWorld(Scene& scene, GameObject& world, DungeonRefs& refs) {
  kit::TileArea(scene, world, "floor_dark", 20, 13, {-3.0f, -1.95f});
  for (int row = 0; row < 3; ++row)
    for (int x = 0; x < 20; ++x)
      kit::MakeSprite(scene, "rock", "rock", {-3.0f + kCell * x + kCell / 2, 1.8f - kCell * row, 0},
                      &world, "Default", 0);

  // The cave's picture stands on its bottom edge; the cat vanishes into its dark mouth.
  GameObject& cave = kit::MakeSprite(scene, "cave", "cave", {0, 1.12f, 0}, &world, "Default", 1);
  cave.tag = "StageClear";
  AddTrigger(cave, {12 * kPixel, 10 * kPixel}, {0, 6 * kPixel});
  refs.cave = &cave;

  int n = 0;
  for (auto [y, field] : {std::pair{-kCell, &refs.fish1}, std::pair{kCell, &refs.fish2}}) {
    const std::string name = "fish" + std::to_string(++n);
    GameObject& fish = kit::MakeSprite(scene, name, "fish", {0, y, -0.5f}, &world, "Item", 0);
    fish.tag = "Etc";
    AddTrigger(fish, {12 * kPixel, 8 * kPixel});
    *field = &fish;
  }

  GameObject& cat =
      kit::MakeSprite(scene, "introCat", "cat_white_up_0", {0, -0.95f, -5}, &world, "Player", 0);
  cat.AddComponent<engine::FrameEffect>(
      std::vector<std::string>{"cat_white_up_0", "cat_white_up_1", "cat_white_up_2",
                               "cat_white_up_3"},
      6, engine::FrameEffect::WhenDone::Loop);
  AddTrigger(cat, {10 * kPixel, 10 * kPixel});
  cat.AddComponent<engine::Rigidbody2D>();
  // The bubble rides beside the cat's head; it shows only while the cat pauses.
  GameObject& chat =
      kit::MakeSprite(scene, "chat", "bubble", {0.36f, -0.62f, -5}, &cat, "Effect", 0);
  chat.SetActive(false);
  refs.chat = &chat;

  auto& walker = cat.AddComponent<Intro>();
  refs.introCat = &walker;
  walker.chat = &chat;
  walker.fish1 = refs.fish1;
  walker.fish2 = refs.fish2;
  walker.cave = &cave;
  if (refs.mainCamera) walker.cam = refs.mainCamera->GetComponent<engine::Camera>();
}

// An image that fades in after `delay` seconds (it starts transparent).
FadeInAfterMinutes& FadeInImage(Scene& scene, const std::string& name, GameObject& parent,
                                const std::string& sprite, Vector2 anchor, Vector2 offset,
                                Vector2 size, Color color, float delay, float speed) {
  GameObject& o = kit::MakeImage(scene, name, parent, sprite, anchor, offset, size,
                                 Color(color.r, color.g, color.b, 0));
  o.GetComponent<engine::Image>()->raycastTarget = false;
  auto& fade = o.AddComponent<FadeInAfterMinutes>();
  fade.image = o.GetComponent<engine::Image>();
  fade.minutes = delay;
  fade.spd = speed;
  return fade;
}

void BuildTitleOverlay(Scene& scene, GameObject& intro, DungeonRefs& refs) {
  GameObject& canvas = kit::MakeCanvas(scene, "IntroCanvas", kTitleOrder);
  canvas.transform().SetParent(&intro.transform(), false);
  refs.introCanvas = &canvas;

  // Drawn first, so that the title text and the start control stand on them.
  FadeInAfterMinutes& band = FadeInImage(scene, "temp1", canvas, "", {0.5f, 0.5f}, {0, 158},
                                         {1280, 150}, Color(0.02f, 0.015f, 0.04f), 0.3f, 0.8f);
  FadeInAfterMinutes& fishLeft = FadeInImage(scene, "temp2", canvas, "fish", {0.5f, 0.5f},
                                             {-330, 158}, {72, 48}, Color::White(), 1.0f, 0.8f);
  FadeInAfterMinutes& fishRight = FadeInImage(scene, "temp3", canvas, "fish", {0.5f, 0.5f},
                                              {330, 158}, {72, 48}, Color::White(), 1.5f, 0.8f);
  FadeInAfterMinutes& glow = FadeInImage(scene, "temp4", canvas, "button_frame", {0.5f, 0}, {0, 68},
                                         {352, 124}, Color(1, 0.86f, 0.45f), 2.0f, 0.6f);

  engine::Text& title = kit::MakeText(
      scene, "titleText", canvas, Texts::Get("title.name", Language::Korean), {0.5f, 0.5f},
      {0, 158}, {800, 120}, 96, engine::Text::Alignment::MiddleCenter, Color(1, 0.86f, 0.45f));
  // The game's name has only a Korean and an English form, set in their fonts.
  auto& titleWords = title.gameObject().AddComponent<MultiLanguage>();
  titleWords.key = "title.name";
  titleWords.twoForm = true;

  GameObject& start = kit::MakeButton(scene, "introPlay", canvas, "GameManager.GameStart",
                                      "button_frame", {0.5f, 0}, {0, 68}, {320, 96});
  engine::Text& label =
      kit::MakeText(scene, "introPlayText", start, "", {0.5f, 0.5f}, {0, 0}, {300, 80}, 48);
  label.gameObject().AddComponent<MultiLanguage>().key = "title.start";

  refs.introPlay = &start;
  refs.temp1 = &band;
  refs.temp2 = &fishLeft;
  refs.temp3 = &fishRight;
  refs.temp4 = &glow;
}

void BuildCover(Scene& scene, DungeonRefs& refs) {
  GameObject& cover = kit::MakeCanvas(scene, "hidecanvas", kCoverOrder);
  cover.AddComponent<Panel>("hidecanvas");
  GameObject& picture = scene.Create("cover", &cover);
  auto& rect = picture.AddComponent<engine::RectTransform>();
  rect.Stretch();
  auto& image = picture.AddComponent<engine::Image>();
  image.color = Color(0.02f, 0.015f, 0.035f, 0);
  auto& hide = cover.AddComponent<HideCanvas>();
  hide.render = &image;
  // Shown only while a transition runs.
  cover.SetActive(false);
  refs.cover = &cover;
}

}  // namespace

void BuildDungeonTitle(Scene& scene, DungeonRefs& refs) {
  GameObject& intro = scene.Create("intro");
  intro.AddComponent<Panel>("title");
  refs.intro = &intro;
  GameObject& world = scene.Create("introWorld", &intro);
  BuildTitleWorld(scene, world, refs);
  world.transform().SetPosition(kTitleOrigin);
  BuildTitleOverlay(scene, intro, refs);
  BuildCover(scene, refs);
}

void LinkCover(HideCanvas& cover, MapManager* board, GameManager* run) {
  const engine::Ref<MapManager> map = board;
  const engine::Ref<GameManager> controller = run;
  cover.newMap = [map] {
    if (MapManager* m = map.get()) m->NewMap();
  };
  if (board && run) {
    cover.runLevel = [controller] {
      const GameManager* r = controller.get();
      return r ? r->level : 0;
    };
    cover.hintPanel = [map](HideCanvas::LevelHint hint) -> GameObject* {
      const MapManager* m = map.get();
      if (!m) return nullptr;
      switch (hint) {
        case HideCanvas::LevelHint::Die:
          return m->DieDesc.get();
        case HideCanvas::LevelHint::FindAllFlag:
          return m->findAllFlag.get();
        case HideCanvas::LevelHint::Ghost:
          return m->GhostDesc.get();
        case HideCanvas::LevelHint::BombMan:
          return m->BombManDesc.get();
        case HideCanvas::LevelHint::None:
          break;
      }
      return nullptr;
    };
  }
  cover.titleShown = [controller] {
    if (GameManager* r = controller.get()) r->LogoStartFade();
  };
}

void LinkIntro(Intro& intro, Player* hero) {
  const engine::Ref<Player> voice = hero;
  intro.walkStarted = [voice] {
    if (Player* p = voice.get()) p->AudioLoopPlay(Player::kIntroLoopClip);
  };
  intro.fishEaten = [voice] {
    if (Player* p = voice.get()) p->AudioPlay(Player::AudioNum::GetItem);
  };
}

void LinkDungeonTitle(DungeonRefs& refs) {
  MapManager* board = refs.board ? refs.board->GetComponent<MapManager>() : nullptr;
  GameManager* run = refs.gameManager ? refs.gameManager->GetComponent<GameManager>() : nullptr;
  if (refs.cover)
    if (auto* hide = refs.cover->GetComponent<HideCanvas>()) {
      hide->introUI = refs.intro;
      LinkCover(*hide, board, run);
    }
  if (refs.mainCamera)
    refs.mainCamera->transform().SetPosition({kTitleOrigin.x, kTitleOrigin.y, kCameraDepth});
  Intro* walker = refs.introCat;
  if (!walker) return;
  if (refs.mainCamera) walker->cam = refs.mainCamera->GetComponent<engine::Camera>();
  LinkIntro(*walker, refs.hero ? refs.hero->GetComponent<Player>() : nullptr);
  // Made after every builder's objects, so it starts after the board's first build.
  if (refs.intro) refs.intro->AddComponent<IntroReStarter>().intro = walker;
}

}  // namespace quillavo
