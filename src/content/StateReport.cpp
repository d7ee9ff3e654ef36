// Builds the driver's state report.
#include "content/StateReport.h"

#include <cmath>
#include <set>
#include <string>

#include "app/SaveManager.h"
#include "content/GameSession.h"
#include "engine/AudioSystem.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "platform/Services.h"
#include "presentation/Panel.h"

namespace quillavo {

namespace {

using json = nlohmann::ordered_json;

json Position(engine::Vector3 p) { return json::array({p.x, p.y, p.z}); }

const char* LanguageName(SaveManager::Language language) {
  switch (language) {
    case SaveManager::Language::Korea:
      return "Korea";
    case SaveManager::Language::English:
      return "English";
    case SaveManager::Language::Japan:
      return "Japan";
  }
  return "English";
}

json SaveState() {
  SaveManager* save = SaveManager::instance.get();
  if (!save) return nullptr;
  json out = save->Record();
  out["language"] = LanguageName(save->language);
  out["level"] = save->level;
  out["findItemNumber"] = save->findItemNumber;
  out["finded"] = save->finded;
  return out;
}

// The tags of the objects that make up the board and the home room.
const std::set<std::string>& GameTags() {
  static const std::set<std::string> tags{
      "Tile", "Box",  "BonusTile",  "Enemy", "Item",  "Pen", "Fish", "Flag", "Arrow",
      "Etc",  "StageClear", "FurnitureDrag", "Trash", "Cat", "OnTheTable"};
  return tags;
}

}  // namespace

json StateReport(GameSession& session) {
  engine::Engine& engine = session.engine();
  json out;
  out["scene"] = engine.activeScene().name();
  out["frame"] = engine.frameCount();
  // Rounded so that whole frames read as the times they are (0.5, not 0.49999999999999994).
  out["time"] = std::round(engine.time() * 1e6) / 1e6;
  out["timeScale"] = engine.timeScale();
  out["save"] = SaveState();

  json shown = json::array();
  json objects = json::array();
  engine.ForEachObject([&](engine::GameObject& o) {
    if (o.destroyPending()) return;
    if (o.activeInHierarchy())
      if (auto* panel = o.GetComponent<Panel>()) shown.push_back(panel->shownName());
    if (GameTags().count(o.tag))
      objects.push_back({{"name", o.name},
                         {"tag", o.tag},
                         {"active", o.activeInHierarchy()},
                         {"position", Position(o.transform().position())}});
  });
  out["objects"] = std::move(objects);
  out["shown"] = std::move(shown);

  engine::Camera* cam = engine::Camera::main();
  out["camera"] = cam ? Position(cam->transform().position()) : json(nullptr);
  json sounds = json::array();
  for (const std::string& s : engine.audio().TakePlayed()) sounds.push_back(s);
  out["sounds"] = std::move(sounds);
  json alerts = json::array();
  for (const auto& alert : session.services().alerts().Take())
    alerts.push_back({{"title", alert.title}, {"message", alert.message}});
  out["alerts"] = std::move(alerts);
  return out;
}

}  // namespace quillavo
