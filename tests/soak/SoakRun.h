// One soak run: a seeded random bot plays the game through the headless driver, from a boot
// into a stage through digs, walks, tools, panels, the shop, death or the door, home and back,
// and checks the rules after every step. The driver records the run, and the replay of a run
// that fails is kept.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace soak {

struct RunOptions {
  std::uint64_t seed = 1;
  std::string workDir;  // where the replay and the driver's error output of the run go
  std::string simPath;  // the driver; the one built beside the bot when empty
  int steps = 80;       // bot steps per run
  int answerTimeoutMs = 120000;
  bool trace = false;   // every command and the start of its answer on standard error
};

struct RunResult {
  std::uint64_t seed = 0;
  int level = 0;  // the stage the run was booted into
  int steps = 0;
  long long frames = 0;
  long long commands = 0;
  // What the run went through.
  int dungeonArrivals = 0, homeArrivals = 0, deaths = 0, doors = 0;
  bool failed = false;
  std::string invariant;  // the rule that failed ("driver" for an error, a death or a hang)
  std::string detail;
  long long failFrame = 0;
  nlohmann::ordered_json failState;  // the state that broke the rule
  std::string replayPath;  // kept when the run failed
  std::string stderrPath;  // kept when the run failed
  // What playing the replay in a fresh driver showed, for a failed run.
  std::string reproduced;
};

RunResult PlayRun(const RunOptions& options);

}  // namespace soak
