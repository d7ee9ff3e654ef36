// The dungeon's board: its root with MapManager, the pools, the item database, the door and
// cross figures, and the templates of cells, pickups, blasts, flags and timed bombs.
#include "content/DungeonBoard.h"

#include <memory>
#include <vector>

#include "board/BombTimer.h"
#include "board/Item.h"
#include "board/ItemDatabase.h"
#include "board/MapManager.h"
#include "board/Numbers.h"
#include "board/Tile.h"
#include "board/XY.h"
#include "content/DungeonBoardLinks.h"
#include "content/DungeonRefs.h"
#include "content/SceneKit.h"
#include "engine/Assets.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/CircleCollider2D.h"
#include "engine/Engine.h"
#include "engine/FrameEffect.h"
#include "engine/SpriteRenderer.h"
#include "presentation/CamShake.h"
#include "presentation/ObjectPooler.h"

namespace quillavo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using engine::Vector3;

// Puts together the board part of the dungeon scene. The Make functions return templates whose
// builders create an object with its components; BuildDungeonBoard hands these templates to the
// pools, the item database and the MapManager, and records the root objects in DungeonRefs.
// LinkDungeonBoard then joins the board to the hero, run, camera and ghost, so it belongs after
// BuildDungeonBoard and after those references are filled. Pickups are tied together by number:
// table row, database index and ItemType value have to agree.
constexpr float kPickupRadius = 0.1f;
constexpr float kMarkerShape = 0.2f;

std::shared_ptr<const engine::Sprite> SpriteNamed(const std::string& name) {
  return engine::Engine::Get().assets().GetSprite(name);
}

engine::SpriteRenderer& AddRenderer(GameObject& o, const std::string& sprite,
                                    const std::string& layer, int order) {
  auto& r = o.AddComponent<engine::SpriteRenderer>(SpriteNamed(sprite));
  r.sortingLayerName = layer;
  r.sortingOrder = order;
  return r;
}

GameObject& Child(Scene& scene, GameObject& parent, const std::string& name,
                  const std::string& sprite, int order, bool shown) {
  GameObject& o = scene.Create(name, &parent);
  AddRenderer(o, sprite, "Default", order);
  o.SetActive(shown);
  return o;
}

struct PickupArt {
  ItemType type;
  const char* name;
  const char* sprite;
};
// Row order is a contract: the database is filled row by row, then read by ItemType value in
// BuildDungeonBoard and by the bare indices 0, 1 and 5 in Tile.cpp. Inserting or swapping rows
// would hand out the wrong pickup.
constexpr PickupArt kPickups[] = {
    {ItemType::Fish, "fish", "item_fish"},
    {ItemType::MaxHpUp, "maxHpUp", "item_maxhp"},
    {ItemType::FakeFlag, "fakeflagItem", "item_fakeflag"},
    {ItemType::Bomb, "bomb", "item_bomb"},
    {ItemType::MineMap, "showAllMine", "item_minemap"},
    {ItemType::BonusHeart, "bonusHeart", "item_bonusheart"},
    {ItemType::GoldFish, "goldfish", "item_goldfish"},
};

}  // namespace

engine::TemplateRef MakeTileTemplate() {
  // Floor variants spread over the cells in a fixed pattern (no random draw at build time).
  auto made = std::make_shared<int>(0);
  // The counter sits behind a shared pointer so that copies of this builder keep counting
  // together, and so that the const lambda can raise it.
  return kit::MakeTemplate("room", "tile_box", [made](Scene& scene) -> GameObject& {
    // n is the order of making, not the grid position, so a cell used again keeps its floor
    // picture.
    const int n = (*made)++;
    GameObject& o = scene.Create("room");
    // Set directly, since there is no Tile yet to take SetTag; BindWalk writes the walking bits
    // once the cell is on a board.
    o.tag = Tile::kBoxTag;
    // The cell's behaviour is made right after its object, so that the two sit close in memory
    // for the path search, which reads both for every cell it meets.
    auto& tile = o.AddComponent<Tile>();
    auto& base = AddRenderer(o, "tile_box", "Default", 0);
    auto& shape = o.AddComponent<engine::BoxCollider2D>(Vector2{kCellSize, kCellSize});
    shape.isTrigger = true;
    shape.isStatic = true;  // moved only when the pool hands the cell out

    GameObject& selected = Child(scene, o, "Selected", "tile_selected", 4, true);
    // Active but fully transparent: Tile::SetTargetColor shows it by raising the alpha and fading
    // it out, without activating the object.
    selected.GetComponent<engine::SpriteRenderer>()->color = Color(1, 1, 1, 0);
    GameObject& bonus = Child(scene, o, "bonusStage", "bonus_mark", 3, false);
    GameObject& shade = Child(scene, o, "shadowTile", "tile_shadow", 1, false);
    GameObject& mine = Child(scene, o, "mineMark", "mine_mark", 5, false);
    GameObject& overlay = Child(scene, o, "numbers", "tile_cover", 2, true);
    auto& numbers = overlay.AddComponent<Numbers>();
    numbers.render = overlay.GetComponent<engine::SpriteRenderer>();
    // Slots 0 to 10. Only 1 to 8 and the cover slot get a picture here, so the others, 0 among
    // them, stay null.
    numbers.numbers.resize(11);
    for (int k = 1; k <= 8; ++k) numbers.numbers[k] = SpriteNamed("num_" + std::to_string(k));
    numbers.numbers[Numbers::kCover] = SpriteNamed("tile_cover");

    tile.bj = &base;
    const char* floors[] = {"tile_floor", "tile_floor",   "tile_floor_2", "tile_floor",
                            "tile_floor", "tile_floor_3", "tile_floor"};
    // Since 5 and 7 share no factor, seven cells in a row normally visit all seven entries: n = 0
    // to 6 gives entries 0, 5, 3, 1, 6, 4, 2, so one cell gets tile_floor_3 and one tile_floor_2.
    // The n / 65 term moves the pattern on by one entry after every 65 cells: n = 65 gives 326 % 7
    // = 4 in place of 3.
    tile.normalTile = SpriteNamed(floors[(n * 5 + n / 65) % 7]);
    // If the variant gives no sprite, the plain floor stands in.
    if (!tile.normalTile) tile.normalTile = SpriteNamed("tile_floor");
    tile.boxTile = SpriteNamed("tile_box");
    tile.mineFlag = SpriteNamed("flag");
    tile.Selected = &selected;
    tile.bonusStage = &bonus;
    tile.shadowTile = &shade;
    tile.mineMark = &mine;
    tile.numbers = &numbers;
    return o;
  });
}

engine::TemplateRef MakePickupTemplate(int itemType) {
  // Numbers outside the table give a null template, which the caller has to be ready for.
  if (itemType < 0 || itemType >= static_cast<int>(std::size(kPickups))) return nullptr;
  const PickupArt art = kPickups[itemType];
  return kit::MakeTemplate(art.name, art.sprite, [art](Scene& scene) -> GameObject& {
    GameObject& o = scene.Create(art.name);
    // The fish is collected by its tag; every other pickup by its Item type.
    o.tag = art.type == ItemType::Fish ? "Fish" : "Item";
    AddRenderer(o, art.sprite, "Item", 0);
    o.AddComponent<engine::CircleCollider2D>(kPickupRadius).isTrigger = true;
    o.AddComponent<Item>().itemType = art.type;
    return o;
  });
}

engine::TemplateRef MakeEffectTemplate(const std::string& name, const std::string& framePrefix,
                                       int frames, bool pooled) {
  std::vector<std::string> names;
  // Frame names count from 0: the prefix dust_ with 5 frames gives dust_0 to dust_4.
  for (int k = 0; k < frames; ++k) names.push_back(framePrefix + std::to_string(k));
  return kit::MakeTemplate(
      name, names.empty() ? "" : names[0], [name, names, pooled](Scene& scene) -> GameObject& {
        GameObject& o = scene.Create(name);
        AddRenderer(o, names.empty() ? "" : names[0], "Effect", 0);
        // A pooled effect hides when done so that its object can be used again; an unpooled one
        // destroys itself, as no pool takes it back.
        o.AddComponent<engine::FrameEffect>(
            names, 12,
            pooled ? engine::FrameEffect::WhenDone::Hide : engine::FrameEffect::WhenDone::Destroy);
        return o;
      });
}

engine::TemplateRef MakeFlagTemplate(bool catFlag) {
  const char* name = catFlag ? "fakeflag" : "flag";
  const char* sprite = catFlag ? "cat_flag" : "flag";
  // The captured pointers outlast this function because they point to string literals.
  return kit::MakeTemplate(name, sprite, [name, sprite](Scene& scene) -> GameObject& {
    GameObject& o = scene.Create(name);
    o.tag = "Flag";
    AddRenderer(o, sprite, "Item", 1);
    // Starts at cell (0, 0) with target false; whoever lays the flag has to fill in the real cell.
    o.AddComponent<XY>();
    return o;
  });
}

engine::TemplateRef MakeBombTimerTemplate() {
  return kit::MakeTemplate("bombTimer", "bomb_timer_0", [](Scene& scene) -> GameObject& {
    GameObject& o = scene.Create("bombTimer");
    o.tag = "Etc";
    // Full white: the fuse lasts 102 ticks of 0.1 s.
    auto& r = AddRenderer(o, "bomb_timer_0", "Item", 1);
    r.color = Color::White();
    o.AddComponent<engine::FrameEffect>(
        std::vector<std::string>{"bomb_timer_0", "bomb_timer_1", "bomb_timer_2", "bomb_timer_3"}, 4,
        engine::FrameEffect::WhenDone::Loop);
    o.AddComponent<engine::BoxCollider2D>(Vector2{kMarkerShape, kMarkerShape}).isTrigger = true;
    o.AddComponent<BombTimer>().render = &r;
    return o;
  });
}

void BuildDungeonBoard(Scene& scene, DungeonRefs& refs) {
  // The pools first: the cells' pool is ready in the frame the pooler wakes, before the board
  // builds its first grid.
  GameObject& poolerObject = scene.Create("ObjectPooler");
  std::vector<ObjectPooler::Pool> pools{
      // Cells are made as a board first asks for them: a small stage keeps only what it uses.
      {"room", MakeTileTemplate(), kRoomPoolSize, true},
      {"explosion", MakeEffectTemplate("explosion", "explosion_", 6, true), kEffectPoolSize},
      {"dust", MakeEffectTemplate("dust", "dust_", 5, true), kEffectPoolSize},
      {"appearArrow", MakeEffectTemplate("appearArrow", "appear_arrow_", 4, true), kEffectPoolSize},
  };
  poolerObject.AddComponent<ObjectPooler>(std::move(pools));
  refs.pooler = &poolerObject;

  GameObject& databaseObject = scene.Create("ItemDatabase");
  auto& database = databaseObject.AddComponent<ItemDatabase>();
  for (int k = 0; k < static_cast<int>(std::size(kPickups)); ++k)
    database.items.push_back(MakePickupTemplate(k));
  refs.itemDatabase = &databaseObject;

  GameObject& mm = scene.Create("mm");
  auto& map = mm.AddComponent<MapManager>();
  mm.AddComponent<CamShake>();
  map.width = kBoardBaseWidth;
  map.height = kBoardBaseHeight;
  map.flag = MakeFlagTemplate(false);
  map.fakeflag = MakeFlagTemplate(true);
  map.bombTimer = MakeBombTimerTemplate();
  // Shares its name and frames with the pooled explosion, but removes itself when done instead of
  // hiding for reuse.
  map.explosion = MakeEffectTemplate("explosion", "explosion_", 6, false);
  // These lookups need the database already filled, and they share its templates rather than
  // making new ones.
  map.maxHpUp = database.items[static_cast<int>(ItemType::MaxHpUp)];
  map.fakeflagItem = database.items[static_cast<int>(ItemType::FakeFlag)];
  map.bomb = database.items[static_cast<int>(ItemType::Bomb)];
  map.showAllMine = database.items[static_cast<int>(ItemType::MineMap)];
  refs.board = &mm;

  // Parking place for the door and the cross, which start hidden. Tile::OnClick only switches them
  // on, so their position has to be set elsewhere.
  const Vector3 away{-10, -10, -1};
  GameObject& door = kit::MakeSprite(scene, "stageClear", "door", away, &mm, "Item", 0);
  door.tag = "StageClear";
  door.SetActive(false);
  map.stageClear = &door;
  GameObject& holy = kit::MakeSprite(scene, "cross", "cross", away, &mm, "Item", 0);
  holy.tag = "Etc";
  // "Ray" is the cross's last child: the run controller reads it to tell a praying hero.
  GameObject& ray = kit::MakeSprite(scene, "Ray", "cross_ray", away, &holy, "Effect", 0);
  // Switched off by itself as well as through its parent, so showing the cross does not show the
  // ray.
  ray.SetActive(false);
  holy.SetActive(false);
  map.cross = &holy;

  GameObject& tempObj = scene.Create("tempObj");
  refs.tempObj = &tempObj;
}

void LinkDungeonBoard(DungeonRefs& refs) {
  MapManager* map = refs.board ? refs.board->GetComponent<MapManager>() : nullptr;
  if (!map) return;
  LinkBoardToHeroAndRun(*map, refs.hero, refs.gameManager);
  if (auto* shake = refs.board->GetComponent<CamShake>())
    if (refs.mainCamera)
      if (auto* camera = refs.mainCamera->GetComponent<engine::Camera>()) shake->cam = camera;
  // Filled only when empty, so a ghost set earlier is kept and a second call does not replace it;
  // MoveBomb follows the same rule.
  if (!map->ghost) map->ghost = refs.ghost;
  if (!map->MoveBomb) map->MoveBomb = refs.MoveBomb;
}

}  // namespace quillavo
