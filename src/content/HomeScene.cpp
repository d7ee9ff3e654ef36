// The home room: the room where the cats live, with the save and audio services of the game.
#include "app/AudioManager.h"
#include "app/LoadMusic.h"
#include "app/SaveManager.h"
#include "app/ServicesBuilder.h"
#include "content/FurnitureCatalogue.h"
#include "content/GameScenes.h"
#include "content/GameSounds.h"
#include "content/SceneKit.h"
#include "engine/Engine.h"
#include "engine/FrameEffect.h"
#include "home/SettingCanvas.h"
#include "presentation/Panel.h"
#include "run/MultiLanguage.h"

namespace quillavo {

namespace {

using engine::Color;
using engine::Vector2;

constexpr float kCell = 0.3f;
constexpr int kRoomColumns = 20;
constexpr int kFloorRows = 8;
constexpr int kWallRows = 5;

void BuildRoom(engine::Scene& scene) {
  engine::GameObject& room = scene.Create("room");
  room.AddComponent<Panel>();
  kit::TileArea(scene, room, "room_floor", kRoomColumns, kFloorRows, {0, 0});
  kit::TileArea(scene, room, "room_wall", kRoomColumns, kWallRows, {0, kCell * kFloorRows});
  kit::MakeSprite(scene, "window", "room_window", {3.0f, 3.05f, 0}, &room, "Default", 0);
  kit::MakeSprite(scene, "trash", "trash", {5.35f, 0.75f, 0}, &room, "Default", 1).tag = "Trash";
  kit::MakeSprite(scene, "cushion", "furniture_0", {1.4f, 0.9f, 0}, &room, "Default", 1);
  engine::GameObject& cat = kit::MakeSprite(scene, "cat", "cat_white_sit_0", {3.0f, 1.3f, -1},
                                            &room, "Player", 0);
  cat.tag = "Cat";
  cat.AddComponent<engine::FrameEffect>(
      std::vector<std::string>{"cat_white_sit_0", "cat_white_sit_1"}, 1.5f,
      engine::FrameEffect::WhenDone::Loop);
}

void BuildOverlay(engine::Scene& scene) {
  engine::GameObject& canvas = kit::MakeCanvas(scene, "RoomCanvas");
  canvas.AddComponent<SettingCanvas>().canvas = &canvas;
  engine::GameObject& strip = kit::MakeImage(scene, "descPanel", canvas, "", {0.5f, 1}, {0, -70},
                                             {900, 96}, Color(0.08f, 0.06f, 0.1f, 0.72f));
  engine::Text& hint = kit::MakeText(scene, "descText", strip, "", {0.5f, 0.5f}, {0, 0},
                                     {880, 88}, 32);
  auto& words = hint.gameObject().AddComponent<MultiLanguage>();
  words.kor = "모험을 떠날 고양이를 \n터치해 주세요~";
  words.eng = "Please touch a cat \nyou want to play.";
}

}  // namespace

void BuildHomeScene(engine::Scene& scene) {
  ServiceObjects services = BuildServices(scene, GameSounds::ServiceClips());
  if (auto* save = services.save->GetComponent<SaveManager>()) {
    save->korFont = "KoreanFont";
    save->engFont = "EnglishFont";
    save->findItems = FurnitureCatalogue();
  }
  kit::MakeCamera(scene, {kCell * kRoomColumns / 2, 1.875f}, 1.875f, Color(0.1f, 0.08f, 0.1f));
  BuildRoom(scene);
  BuildOverlay(scene);
  scene.Create("LoadMusic").AddComponent<LoadMusic>().sound = SoundClips::Room;
}

}  // namespace quillavo
