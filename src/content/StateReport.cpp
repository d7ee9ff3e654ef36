// Builds the driver's state report.
#include "content/StateReport.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "app/SaveManager.h"
#include "board/BoardGeometry.h"
#include "board/BombTimer.h"
#include "board/MapManager.h"
#include "board/Numbers.h"
#include "board/Tile.h"
#include "board/XY.h"
#include "content/AdvertStateReport.h"
#include "content/CellsStateReport.h"
#include "content/GameSession.h"
#include "content/HomeStateReport.h"
#include "content/LiveObjectsStateReport.h"
#include "content/RankingStateReport.h"
#include "enemies/EnemyMove.h"
#include "engine/AudioSource.h"
#include "engine/AudioSystem.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/LineRenderer.h"
#include "engine/Text.h"
#include "hero/Player.h"
#include "platform/Services.h"
#include "presentation/Panel.h"
#include "run/GameManager.h"

namespace quillavo {

namespace {

using json = nlohmann::ordered_json;

// The shared form of every world position in the report: an array of x, y and z in that order.
json Position(engine::Vector3 p) {
  return json::array({p.x, p.y, p.z});
}

// As the save record's numbering names them.
const char* LanguageName(Language language) {
  switch (language) {
    case Language::Korean:
      return "Korea";
    case Language::English:
      return "English";
    case Language::Japanese:
      return "Japan";
  }
  // Reached only by a value outside the three enumerators, such as one cast from a bad number.
  return "English";
}

// Starts from the save record and lays the manager's current fields over it. Without a manager the
// result is null, and StateReport writes that null out, whereas it drops a null game, board or
// hero section.
json SaveState() {
  SaveManager* save = SaveManager::instance.get();
  if (!save) return nullptr;
  json out = save->Record();
  // Assigning to a key the record already has replaces its value in place; a new key goes to the
  // end.
  out["language"] = LanguageName(save->language);
  out["level"] = save->level;
  out["findItemNumber"] = save->findItemNumber;
  out["finded"] = save->finded;
  return out;
}

// The tags of the objects that make up the board and the home room.
const std::set<std::string>& GameTags() {
  // Built once, on the first call, because StateReport looks up a tag here for each live object it
  // visits. An object whose tag is not in this set never reaches the "objects" section.
  static const std::set<std::string> tags{
      "Tile",  "Box", "BonusTile",  "Enemy",         "Item",  "Pen", "Fish",      "Flag",
      "Arrow", "Etc", "StageClear", "FurnitureDrag", "Trash", "Cat", "OnTheTable"};
  return tags;
}

json GameState() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return nullptr;
  // The state goes out as its number, so reordering that enum changes what readers of the report
  // see. The other fields keep their own names as keys.
  return {{"currentstate", static_cast<int>(gm->currentstate)},
          {"level", gm->level},
          {"alive", gm->alive},
          {"click", gm->click},
          {"canclick", gm->canclick},
          {"gamestart", gm->gamestart},
          {"wayCount", gm->wayCount},
          {"targetx", gm->targetx},
          {"targety", gm->targety},
          {"clear", gm->clear},
          {"stageClear", gm->stageClear},
          {"bonusRoom", gm->bonusRoom},
          {"getFishThisMap", gm->getFishThisMap},
          {"allMine", gm->allMine},
          {"openTile", gm->openTile},
          {"allTile", gm->allTile},
          {"goldfishValue", gm->goldfishValue},
          {"catFlagValue", gm->catFlagValue},
          {"bombValue", gm->bombValue},
          {"basedgoldfishvalue", gm->basedgoldfishvalue},
          {"basedcatflagvalue", gm->basedcatflagvalue},
          {"basedbombvalue", gm->basedbombvalue}};
}

// The short form for the rooms and path lists; the tiles list writes x and y as named fields
// instead.
json Cell(const Tile& t) {
  return json::array({t.x, t.y});
}

// Null without a map manager, which makes StateReport leave the section out.
json BoardState() {
  MapManager* map = MapManager::instance.get();
  if (!map) return nullptr;
  json tiles = json::array();
  // Goes row by row from y = 0. Positions without a tile are skipped, so the list can be shorter
  // than width times height, and a reader must find a cell by its x and y and not by its index.
  for (int y = 0; y < map->height; ++y)
    for (int x = 0; x < map->width; ++x) {
      Tile* t = map->GetTile(x, y);
      if (!t) continue;
      Numbers* numbers = t->numbers.get();
      // The casts make these fields plain true or false in the report. An overlay of 10 stands for
      // a tile that has no Numbers object.
      tiles.push_back({{"x", t->x},
                       {"y", t->y},
                       {"tag", t->gameObject().tag},
                       {"room", t->room},
                       {"isMine", t->isMine},
                       {"isOpened", static_cast<bool>(t->isOpened)},
                       {"isFlagged", static_cast<bool>(t->isFlagged)},
                       {"isClearDoor", t->isClearDoor},
                       {"isCross", static_cast<bool>(t->isCross)},
                       {"isPlayer", t->isPlayer},
                       {"isBonusRoom", t->isBonusRoom},
                       {"dig", t->dig},
                       {"adjacentMine", t->adjacentMine},
                       {"overlay", numbers ? numbers->overlay() : 10}});
    }
  // References whose tile is gone are skipped here and in the path below, so either list can be
  // shorter than the map's own. The remaining entries keep their order.
  json rooms = json::array();
  for (auto& r : map->rooms)
    if (Tile* t = r.get()) rooms.push_back(Cell(*t));
  json path = json::array();
  for (auto& p : map->path)
    if (Tile* t = p.get()) path.push_back(Cell(*t));
  // The door's cell, from its world position.
  auto cellOf = CellOfCoordinate;
  // The three lists are moved into the result and must not be used after this point.
  return {
      {"width", map->width},
      {"height", map->height},
      {"clearPosition", json::array({cellOf(map->clearPosition.x), cellOf(map->clearPosition.y)})},
      {"enemyAmount", map->enemyAmount},
      {"tiles", std::move(tiles)},
      {"rooms", std::move(rooms)},
      {"path", std::move(path)}};
}

json HeroState() {
  Player* p = Player::instance.get();
  if (!p) return nullptr;
  // The cell comes from the hero's own fields and the position from its transform; neither is
  // worked out from the other here.
  return {{"row", p->row},
          {"col", p->col},
          {"position", Position(p->transform().position())},
          {"hp", p->hp},
          {"maxhp", p->maxhp},
          {"fish", p->fish},
          {"fakeflag", p->fakeflag},
          {"bomb", p->bomb},
          {"goldfish", p->goldfish},
          {"pen", p->pen},
          {"withGhost", p->withGhost},
          {"message", p->message()}};
}

const char* EnemyTypeName(EnemyMove::EnemyType type) {
  switch (type) {
    case EnemyMove::EnemyType::ghost:
      return "ghost";
    case EnemyMove::EnemyType::moveBomb:
      return "moveBomb";
    case EnemyMove::EnemyType::pumpkin:
      return "pumpkin";
  }
  // As in LanguageName, only a value outside the enumerators gets here.
  return "ghost";
}

// Lists what stands in the map's flags: bomb timers, flags and fake flags, each with its cell.
// With a map but nothing placed the result is an empty array, not null.
json FlagsState() {
  MapManager* map = MapManager::instance.get();
  if (!map) return nullptr;
  json flags = json::array();
  for (auto& ref : map->flags) {
    engine::GameObject* o = ref.get();
    // An object already marked for destruction can still be referenced by the map, so it is
    // filtered out here to keep it from being reported as standing.
    if (!o || o->destroyPending()) continue;
    // Tested before XY, so an object carrying both components is listed once, as a bomb.
    if (BombTimer* bomb = o->GetComponent<BombTimer>()) {
      flags.push_back({{"kind", "bombTimer"}, {"x", bomb->x}, {"y", bomb->y}});
      continue;
    }
    XY* xy = o->GetComponent<XY>();
    // Without either component there is no cell to report, so the entry is dropped.
    if (!xy) continue;
    // The kind depends on the object's name alone, and the search is case-sensitive: "fakeflag"
    // counts as a fake, "Fakeflag" as a plain flag. Renaming these objects changes the report.
    const char* kind = o->name.find("fake") != std::string::npos ? "fakeflag" : "flag";
    flags.push_back({{"kind", kind}, {"x", xy->x}, {"y", xy->y}});
  }
  return flags;
}

// The tutorial panel, the hints of its practical steps, the help panels' texts and the
// volumes of the hero's two outputs.
json TutorialState() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return nullptr;
  // False both for a reference that is not set and for an object hidden by itself or by a parent.
  auto shown = [](const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); };
  // Null means there is no text object, while an empty string means the text exists but holds no
  // words.
  auto words = [](const engine::Ref<engine::Text>& t) { return t ? json(t->text) : json(nullptr); };
  json page = nullptr;
  // The tables here and below hold pointers to the manager's own references, so nothing is copied
  // and each key stays beside its field. A new page or text needs one more row.
  const std::pair<const char*, const engine::Ref<engine::GameObject>*> pages[] = {
      {"CanMove", &gm->CanMove},
      {"MakeVisible", &gm->MakeVisible},
      {"MineNextTo", &gm->MineNextTo},
      {"flagappear", &gm->flagappear},
      {"IconDesc", &gm->IconDesc}};
  // The loop does not stop at the first match, so the last shown page in the table wins. If
  // CanMove and IconDesc were both shown, page would be "IconDesc"; with none shown it stays null.
  for (const auto& [name, ref] : pages)
    if (shown(*ref)) page = name;
  json texts = json::object();
  const std::pair<const char*, const engine::Ref<engine::Text>*> fields[] = {
      {"GhostDesc1", &gm->GhostDesc1},
      {"GhostDesc2", &gm->GhostDesc2},
      {"BombManDesc1", &gm->BombManDesc1},
      {"BombManDesc2", &gm->BombManDesc2},
      {"nextstagedoorText1", &gm->nextstagedoorText1},
      {"nextstagedoorText2", &gm->nextstagedoorText2},
      {"dieDescText1", &gm->dieDescText1},
      {"dieDescText2", &gm->dieDescText2},
      {"allFlagDesc1", &gm->allFlagDesc1},
      {"allFlagDesc2", &gm->allFlagDesc2},
      {"canMoveText1", &gm->canMoveText1},
      {"canMoveText2", &gm->canMoveText2},
      {"canMoveText3", &gm->canMoveText3},
      {"markVisibleText1", &gm->markVisibleText1},
      {"markVisibleText2", &gm->markVisibleText2},
      {"mineNextToText1", &gm->mineNextToText1},
      {"mineNextToText2", &gm->mineNextToText2},
      {"flagAppearText1", &gm->flagAppearText1},
      {"flagAppearText2", &gm->flagAppearText2},
      {"iconDescText1", &gm->iconDescText1},
      {"iconDescText2", &gm->iconDescText2},
      {"iconDescText3", &gm->iconDescText3},
      {"iconDescText4", &gm->iconDescText4},
      {"iconDescText5", &gm->iconDescText5},
      {"iconDescText6", &gm->iconDescText6}};
  // Each field gets a key even when its text is missing, so the set of keys is the same in every
  // report.
  for (const auto& [name, ref] : fields) texts[name] = words(*ref);
  json out = {{"shown", shown(gm->Tutorial)},
              {"page", std::move(page)},
              {"tutoText", words(gm->tutoText)},
              {"moveText", shown(gm->moveText)},
              {"arrowText", shown(gm->arrowText)},
              {"texts", std::move(texts)},
              {"volume", gm->volume}};
  // Without a hero both keys are absent; with a hero that lacks one of the sources, that key is
  // null.
  if (Player* p = Player::instance.get()) {
    out["audio"] = p->audio ? json(p->audio->volume) : json(nullptr);
    out["eataudio"] = p->eataudio ? json(p->eataudio->volume) : json(nullptr);
  }
  return out;
}

}  // namespace

// The scene, frame, time, time scale and exit flag are written whatever the caller asks for. The
// other sections are chosen by name through `only`, where a null pointer selects all of them and
// an empty set none. Keys appear in the order they are added here, since the json type keeps
// insertion order.
json StateReport(GameSession& session, const std::set<std::string>* only) {
  auto wanted = [only](const char* section) { return !only || only->count(section) > 0; };
  engine::Engine& engine = session.engine();
  json out;
  out["scene"] = engine.activeScene().name();
  out["frame"] = engine.frameCount();
  // Rounded so that whole frames read as the times they are (0.5, not 0.49999999999999994).
  out["time"] = std::round(engine.time() * 1e6) / 1e6;
  out["timeScale"] = engine.timeScale();
  if (wanted("save")) out["save"] = SaveState();
  // Here and in the similar sections below, a null result means that its manager or data is
  // absent, and the key is then left out entirely.
  if (wanted("game"))
    if (json game = GameState(); !game.is_null()) out["game"] = std::move(game);
  if (wanted("tutorial"))
    if (json tutorial = TutorialState(); !tutorial.is_null()) out["tutorial"] = std::move(tutorial);
  if (wanted("board"))
    if (json board = BoardState(); !board.is_null()) out["board"] = std::move(board);
  if (wanted("cells"))
    if (json cells = CellsState(); !cells.is_null()) out["cells"] = std::move(cells);
  if (wanted("hero"))
    if (json hero = HeroState(); !hero.is_null()) out["hero"] = std::move(hero);

  // These lists and the line count are filled by one walk over the objects and added to the report
  // further down.
  json shown = json::array();
  json objects = json::array();
  json enemies = json::array();
  int lines = 0;  // lines drawn in draw mode that lie on the board
  const bool wantEnemies = wanted("enemies"), wantShown = wanted("shown"),
             wantObjects = wanted("objects"), wantLines = wanted("lines");
  // The walk visits every object, so it is skipped when none of its four sections is wanted.
  if (wantEnemies || wantShown || wantObjects || wantLines) {
    engine.ForEachObject([&](engine::GameObject& o) {
      // Objects waiting to be destroyed count for none of the four sections.
      if (o.destroyPending()) return;
      // Both the name and the component must match. Activity is not checked, so a hidden line
      // counts too, unlike a hidden enemy or panel.
      if (wantLines && o.name == "Line" && o.GetComponent<engine::LineRenderer>()) ++lines;
      if (wantEnemies)
        if (auto* enemy = o.GetComponent<EnemyMove>(); enemy && o.activeInHierarchy())
          enemies.push_back({{"type", EnemyTypeName(enemy->type)},
                             {"row", enemy->row},
                             {"col", enemy->col},
                             {"position", Position(o.transform().position())},
                             {"visible", enemy->IsVisible()}});
      if (wantShown && o.activeInHierarchy())
        if (auto* panel = o.GetComponent<Panel>()) shown.push_back(panel->shownName());
      // Inactive objects are listed as well, and the "active" field tells them apart.
      if (wantObjects && GameTags().count(o.tag))
        objects.push_back({{"name", o.name},
                           {"tag", o.tag},
                           {"active", o.activeInHierarchy()},
                           {"position", Position(o.transform().position())}});
    });
  }
  // Enemies, flags and lines belong to a board, so without a map their keys are absent even when
  // asked for, and anything the walk gathered for them is dropped. With a map, no enemies gives an
  // empty array.
  if (MapManager::instance) {
    if (wantEnemies) out["enemies"] = std::move(enemies);
    if (wanted("flags")) out["flags"] = FlagsState();
    if (wantLines) out["lines"] = lines;
  }
  // These two do not depend on a map; when wanted, they are written even if empty.
  if (wantObjects) out["objects"] = std::move(objects);
  if (wantShown) out["shown"] = std::move(shown);

  if (wanted("camera")) {
    engine::Camera* cam = engine::Camera::main();
    // A scene without a main camera still gets the key, with null as its value.
    out["camera"] = cam ? Position(cam->transform().position()) : json(nullptr);
  }
  if (wanted("sounds")) {
    json sounds = json::array();
    // TakePlayed is called only when this section is wanted, so a report without it leaves the
    // audio system's list alone.
    for (const std::string& s : engine.audio().TakePlayed()) sounds.push_back(s);
    out["sounds"] = std::move(sounds);
  }
  if (wanted("alerts")) {
    json alerts = json::array();
    // Alerts, and the shares below, come from the session's services and not from scene objects,
    // so they are reported whether or not a map or hero exists.
    for (const auto& alert : session.services().alerts().shown())
      alerts.push_back({{"title", alert.title}, {"message", alert.message}});
    out["alerts"] = std::move(alerts);
  }
  if (wanted("home"))
    if (json home = HomeState(); !home.is_null()) out["home"] = std::move(home);
  if (wanted("shares")) {
    json shares = json::array();
    for (const platform::SharedPicture& share : session.services().shareSheet().shared())
      shares.push_back(
          {{"file", share.file}, {"message", share.message}, {"subject", share.subject}});
    out["shares"] = std::move(shares);
  }
  if (wanted("ranking"))
    if (json ranking = RankingState(session.services()); !ranking.is_null())
      out["ranking"] = std::move(ranking);
  // The uploads, adverts and live sections are written as returned, with no null check, so their
  // keys are present whenever they are wanted.
  if (wanted("uploads")) out["uploads"] = UploadsState(session.services());
  if (wanted("adverts")) out["adverts"] = AdvertsState(session.services().adverts());
  if (wanted("live")) out["live"] = LiveObjectsState(engine);
  out["exited"] = engine.screen().quitRequested;
  return out;
}

}  // namespace quillavo
