// A bot's view of a dungeon run through the headless driver: boot into a stage, read the
// board, tap cells, walk the hero along a route and find mine-free routes over the roads.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SimBoard.h"
#include "SimProcess.h"

namespace e2e {

class DungeonBot : public ::testing::Test {
 public:
  // The board's cells by position.
  static std::map<Cell, json> Tiles(const json& s) { return e2e::Tiles(s); }

 protected:
  json State() { return sim.Send({{"cmd", "state"}}); }
  // Only the sections a polling loop needs: a whole board is slow to read every few frames.
  json Light() {
    return sim.Send({{"cmd", "state"}, {"only", {"game", "hero", "enemies", "flags", "shown"}}});
  }
  void Frames(int n) { sim.Send({{"cmd", "frames"}, {"n", n}}); }
  void Tap(Cell c);
  static Cell Hero(const json& s) { return {s["hero"]["row"], s["hero"]["col"]}; }

  // Boots into the dungeon at a stage level with the tutorial and its practical steps done (so
  // no panel comes over the board), presses the start control and waits for the board to take
  // touches; returns the full state then.
  // With a `save` path the run plays on that save database, else on a fresh one.
  json StartRun(int seed, int level = 1, const std::string& save = "");
  // Walks the hero to an adjacent or reachable cell, opening it first when covered.
  void StepTo(Cell next);

  SimProcess sim;
};

}  // namespace e2e
