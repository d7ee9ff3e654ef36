// What a run starts from, as its replay's header keeps it: the seed, the device language, the
// settings that change the game, the scene and stage choice it was entered with, and the save
// store's records as they stood before the game read them. Made from a session about to start,
// read back from a header, and made into a session that plays the run again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Replay.h"
#include "platform/Settings.h"

namespace quillavo {

class GameSession;

struct RunStart {
  std::uint64_t seed = 1;
  // The language the device gave, before the language setting: "en" when it said nothing.
  std::string deviceLanguage = "en";
  // The settings that change what the game does (the others only say where things are).
  std::map<std::string, std::string> settings;
  // The scene entered after start-up, and the stage choice it was entered with.
  std::optional<std::string> scene;
  std::optional<int> level;
  std::optional<int> findItemNumber;
  // The save store's records by key (the save record, the piece found and not yet placed).
  std::map<std::string, std::string> saveRecords;
};

// The settings that change the game.
std::map<std::string, std::string> GameSettings(const platform::Settings& settings);
// The records of `session`'s save store that the game reads at start; call before it starts.
std::map<std::string, std::string> SaveRecordsOf(GameSession& session);

// The header's start object, and back; a start that does not read names what is wrong.
nlohmann::ordered_json StartObject(const RunStart& start);
std::optional<RunStart> ReadRunStart(const engine::ReplayHeader& header, std::string& error);

// A session that plays the run again: seeded and set as the run was, on a temporary save that
// holds the recorded records, its network answering only with the outcomes the replay gives;
// started and entered as the run was. Null, with the reason, when it cannot start.
std::unique_ptr<GameSession> StartAgain(const RunStart& start, bool headless, std::string& error);

}  // namespace quillavo
