// The dungeon scene: for now its title, a cat walking up towards the cave past two fish.
#include "app/AudioManager.h"
#include "app/LoadMusic.h"
#include "content/GameScenes.h"
#include "content/SceneKit.h"
#include "engine/Engine.h"
#include "engine/FrameEffect.h"
#include "presentation/Panel.h"
#include "run/MultiLanguage.h"

namespace quillavo {

namespace {

using engine::Color;

constexpr float kCell = 0.3f;

void BuildTitle(engine::Scene& scene) {
  engine::GameObject& intro = scene.Create("intro");
  intro.AddComponent<Panel>("title");
  kit::TileArea(scene, intro, "floor_dark", 20, 13, {-3.0f, -1.95f});
  for (int row = 0; row < 3; ++row)
    for (int x = 0; x < 20; ++x)
      kit::MakeSprite(scene, "rock", "rock",
                      {-3.0f + kCell * x + kCell / 2, 1.8f - kCell * row, 0}, &intro, "Default", 0);
  engine::GameObject& cave =
      kit::MakeSprite(scene, "cave", "cave", {0, 1.12f, 0}, &intro, "Default", 1);
  cave.tag = "StageClear";
  for (float y : {-0.3f, 0.3f}) {
    engine::GameObject& fish =
        kit::MakeSprite(scene, "fish", "fish", {0, y, -0.5f}, &intro, "Item", 0);
    fish.tag = "Etc";
  }
  engine::GameObject& cat =
      kit::MakeSprite(scene, "introCat", "cat_white_up_0", {0, -0.95f, -5}, &intro, "Player", 0);
  cat.AddComponent<engine::FrameEffect>(
      std::vector<std::string>{"cat_white_up_0", "cat_white_up_1", "cat_white_up_2",
                               "cat_white_up_3"},
      6, engine::FrameEffect::WhenDone::Loop);
  kit::MakeSprite(scene, "chat", "bubble", {0.36f, -0.62f, -5}, &intro, "Effect", 0);
}

void BuildTitleOverlay(engine::Scene& scene) {
  engine::GameObject& canvas = kit::MakeCanvas(scene, "IntroCanvas");
  engine::Text& title = kit::MakeText(scene, "titleText", canvas, "Quillavo", {0.5f, 0.5f}, {0, 158},
                                      {800, 120}, 96, engine::Text::Alignment::MiddleCenter,
                                      Color(1, 0.86f, 0.45f));
  title.gameObject().AddComponent<MultiLanguage>();
  auto& titleWords = *title.gameObject().GetComponent<MultiLanguage>();
  titleWords.kor = "Quillavo";
  titleWords.eng = "Quillavo";
  engine::GameObject& start = kit::MakeButton(scene, "introPlay", canvas, "GameManager.GameStart",
                                              "button_frame", {0.5f, 0}, {0, 68}, {320, 96});
  engine::Text& label = kit::MakeText(scene, "introPlayText", start, "", {0.5f, 0.5f}, {0, 0},
                                      {300, 80}, 48);
  auto& words = label.gameObject().AddComponent<MultiLanguage>();
  words.kor = "시작";
  words.eng = "Start";
}

}  // namespace

void BuildDungeonScene(engine::Scene& scene) {
  kit::MakeCamera(scene, {0, 0}, 1.875f, Color(0.04f, 0.035f, 0.06f));
  BuildTitle(scene);
  BuildTitleOverlay(scene);
  scene.Create("LoadMusic").AddComponent<LoadMusic>().sound = SoundClips::Map;
}

}  // namespace quillavo
