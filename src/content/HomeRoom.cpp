// The home room's world: the room itself, its fixtures, the furniture parent, the cats and the
// ghost.
#include <array>
#include <string>

#include "board/BoardGeometry.h"
#include "content/DungeonBoard.h"
#include "content/HomeRefs.h"
#include "content/SceneKit.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/BoxCollider2D.h"
#include "engine/Engine.h"
#include "engine/FrameEffect.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "home/CatParent.h"
#include "home/HomeCat.h"
#include "home/HomeGhost.h"
#include "home/HomeLayers.h"
#include "home/MakeFurniture.h"
#include "home/SortByHeight.h"
#include "presentation/ObjectPooler.h"
#include "presentation/Panel.h"

namespace quillavo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vector3;

constexpr float kCell = kCellSize;
// The room fills the camera's view: 20 cells across, the floor up to the wall's foot.
constexpr float kRoomLeft = -3.0f;
constexpr float kRoomBottom = -1.8f;
constexpr int kRoomColumns = 20;
constexpr int kFloorRows = 10;
constexpr int kWallRows = 4;
constexpr float kWallFoot = kRoomBottom + kCell * kFloorRows;  // 1.2
constexpr int kDustPoolSize = 4;

// A solid thing standing on the floor: its picture (standing on its bottom centre), drawn
// lower-in-front, and a collider over its footprint that keeps cats off it.
GameObject& Fixture(Scene& scene, GameObject& room, const std::string& name,
                    const std::string& sprite, Vector3 at) {
  GameObject& o = kit::MakeSprite(scene, name, sprite, at, &room, "Default", 0);
  o.AddComponent<SortByHeight>();
  o.layer = kCatLayer;
  kit::ColliderOverSprite(o, sprite);
  return o;
}

// A table-top spot where a cat may sit, `lift` above the fixture's foot.
void TableSpot(Scene& scene, GameObject& fixture, float lift) {
  GameObject& spot = scene.Create("OnTheTable", &fixture);
  spot.tag = "OnTheTable";
  spot.transform().SetLocalPosition({0, lift, -0.5f});
}

void BuildWalls(Scene& scene, GameObject& room, HomeRefs& refs) {
  kit::TileArea(scene, room, "room_floor", kRoomColumns, kFloorRows, {kRoomLeft, kRoomBottom});
  kit::TileArea(scene, room, "room_wall", kRoomColumns, kWallRows, {kRoomLeft, kWallFoot});
  refs.window =
      &kit::MakeSprite(scene, "window", "room_window", {0.3f, 1.62f, 0}, &room, "Default", -1000);
}

void BuildFixtures(Scene& scene, GameObject& room, HomeRefs& refs) {
  GameObject& table = Fixture(scene, room, "table", "room_table", {-2.25f, 0.45f, 0});
  TableSpot(scene, table, 0.47f);
  GameObject& tower = Fixture(scene, room, "catTower", "room_cattower", {2.3f, 0.35f, 0});
  TableSpot(scene, tower, 0.8f);

  GameObject& trash = Fixture(scene, room, "trash", "trash", {2.4f, -1.35f, 0});
  trash.tag = "Trash";
  refs.trash = &trash;
}

void BuildFurnitureParent(Scene& scene) {
  GameObject& parent = scene.Create("Furniture");
  parent.AddComponent<MakeFurniture>().childParticle =
      MakeEffectTemplate("arrival", "home_sparkle_", 4, false);
  GameObject& pooler = scene.Create("ObjectPooler");
  pooler.AddComponent<ObjectPooler>(std::vector<ObjectPooler::Pool>{
      {"dust", MakeEffectTemplate("dust", "dust_", 5, true), kDustPoolSize}});
}

// A cat of the room in one of the five coats, wearing the hero's animations of that coat.
HomeCat& Cat(Scene& scene, GameObject* parent, const std::string& coat, int num) {
  GameObject& o = kit::MakeSprite(scene, "cat_" + coat, "hero_" + coat + "_idle_0", {0, 0, -1},
                                  parent, "Player", 0);
  o.tag = "Cat";
  o.layer = kCatLayer;
  o.AddComponent<SortByHeight>();
  o.AddComponent<engine::Animator>("hero_" + coat);
  auto& box = o.AddComponent<engine::BoxCollider2D>(engine::Vector2{0.24f, 0.24f});
  box.isTrigger = true;
  auto& cat = o.AddComponent<HomeCat>();
  cat.num = num;
  return cat;
}

void BuildCats(Scene& scene, HomeRefs& refs) {
  refs.cats.push_back(&Cat(scene, nullptr, "white", 0));
  GameObject& parentObject = scene.Create("CatParent");
  auto& parent = parentObject.AddComponent<CatParent>();
  refs.catParent = &parent;
  const std::array<const char*, 4> coats = {"black", "calico", "gray", "tabby"};
  std::array<engine::Ref<GameObject>*, 4> slots = {&parent.black, &parent.calico, &parent.glay,
                                                   &parent.tabby};
  for (std::size_t i = 0; i < coats.size(); ++i) {
    HomeCat& cat = Cat(scene, &parentObject, coats[i], static_cast<int>(i) + 1);
    // Shown by CatParent once earned, taking a spot at that moment.
    cat.gameObject().SetActive(false);
    *slots[i] = &cat.gameObject();
    refs.cats.push_back(&cat);
  }
}

void BuildGhost(Scene& scene) {
  GameObject& ghost =
      kit::MakeSprite(scene, "HomeGhost", "ghost_0", {-1.2f, 0.9f, -1}, nullptr, "Enemy", 0);
  ghost.transform().SetLocalScale({0.6f, 0.6f, 1});
  if (auto* sprite = ghost.GetComponent<engine::SpriteRenderer>()) sprite->color.a = 0;
  ghost.AddComponent<engine::FrameEffect>(
      std::vector<std::string>{"ghost_0", "ghost_1", "ghost_2", "ghost_3"}, 4,
      engine::FrameEffect::WhenDone::Loop);
  ghost.AddComponent<HomeGhost>();
}

}  // namespace

void BuildHomeRoom(Scene& scene, HomeRefs& refs) {
  refs.mainCamera = &kit::MakeCamera(scene, {0, 0.3f}, 1.875f, Color(0.1f, 0.08f, 0.1f));
  GameObject& room = scene.Create("room");
  room.AddComponent<Panel>();
  BuildWalls(scene, room, refs);
  BuildFixtures(scene, room, refs);
  BuildFurnitureParent(scene);
  BuildCats(scene, refs);
  BuildGhost(scene);
}

}  // namespace quillavo
