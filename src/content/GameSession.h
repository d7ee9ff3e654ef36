// One running copy of the game: its device services, its engine and its scenes. The window
// entry point and the headless driver each make one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "platform/Settings.h"

namespace engine {
class Engine;
}
namespace platform {
class Services;
}

namespace quillavo {

struct SessionOptions {
  platform::Settings settings;
  bool headless = true;
  std::uint64_t seed = 1;
  // The device language as a driver gives it ("fr"); the language setting still wins.
  std::optional<std::string> deviceLanguage;
  // The save database; empty: the savePath setting, else the preferences folder, or a fresh
  // temporary one when `temporarySave` is set.
  std::string savePath;
  bool temporarySave = false;
};

class GameSession {
 public:
  explicit GameSession(SessionOptions options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Starts the application as on a device: the first scene, with the save and audio services.
  bool Start();
  // Loads a scene at once, with the stage choice set (and saved) as home sets it.
  bool Enter(const std::string& scene, std::optional<int> level, std::optional<int> findItem);

  engine::Engine& engine() { return *engine_; }
  platform::Services& services() { return *services_; }
  const std::string& savePath() const { return savePath_; }

  // Drags a tool icon of the status display to a screen point.
  bool Drag(const std::string& icon, engine::Vector2 point, std::string& error);
  // Sets a field for a test fixture; only the fields tools may set are accepted.
  bool SetField(const std::string& field, const nlohmann::ordered_json& value, std::string& error);
  // Sets several saved fields of the save record as one change ({"haveFurniture": [...],
  // "SaveManager.furniturePosition": [...]}, with or without the "SaveManager." prefix).
  // Refused as a whole, with nothing changed, when a name is not a saved field or a value does
  // not suit.
  bool SetFields(const nlohmann::ordered_json& fields, std::string& error);

 private:
  std::unique_ptr<platform::Services> services_;
  std::unique_ptr<engine::Engine> engine_;
  std::string savePath_;
  std::string temporaryFolder_;
};

}  // namespace quillavo
