// The rules that must hold after every step of a run, checked on the driver's state report.
// A checker follows one run: some rules compare a step with the steps before it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace soak {

using json = nlohmann::ordered_json;

struct Violation {
  std::string invariant;  // the rule's short name, e.g. "shown number"
  std::string detail;     // where and how it failed
};

// The board of a state's "cells" section, decoded.
struct Cells {
  int width = 0, height = 0;
  std::vector<int> bits;  // one per cell, x + y * width; -1 where there is no cell

  static std::optional<Cells> From(const json& state);
  bool OnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  int At(int x, int y) const { return bits[static_cast<std::size_t>(x + y * width)]; }
  bool Has(int x, int y, int bit) const { return OnBoard(x, y) && At(x, y) >= 0 && (At(x, y) & bit); }
  int Adjacent(int x, int y) const;  // adjacentMine as the cell holds it
  int Overlay(int x, int y) const;   // what its number overlay shows
  // The mines around a cell as the rules count them: on the board, not a crate.
  int MinesAround(int x, int y) const;
};

// What the bot did just before the state was read, as far as the rules need it.
struct StepContext {
  long long lastDigFrame = -1000;  // the frame of the latest dig
  // No piece of furniture is held or on its way to the trash, and the scene was not loaded
  // anew by the step (a room just loaded builds its pieces in its first frame).
  bool furnitureSettled = true;
};

class RunChecker {
 public:
  // Checks a state read after a step; `state` holds the sections the bot reads (at least
  // "scene", "frame", "save", "live", and in the dungeon "game", "hero", "flags", "cells").
  std::vector<Violation> Check(const json& state, const StepContext& context);

 private:
  void CheckBoard(const json& state, const Cells& cells, std::vector<Violation>& out) const;
  void CheckHeroCell(const json& state, const Cells& cells, std::vector<Violation>& out) const;
  void CheckCounters(const json& state, const StepContext& context, std::vector<Violation>& out);
  void CheckSave(const json& save, std::vector<Violation>& out) const;
  void CheckFurniture(const json& state, const StepContext& context,
                      std::vector<Violation>& out) const;
  void CheckSceneChange(const json& state, std::vector<Violation>& out);

  std::string scene_;
  bool arrived_ = false;  // the state is the first read in its scene
  // The objects that survive scene changes, as found on the first arrival in each scene.
  std::map<std::string, json> persistentOnArrival_;
  std::optional<int> lastMaxHp_;
  bool maxHpLoweredByBlast_ = false;
};

}  // namespace soak
