// A client's view of the driver's board: its cells by position and mine-free routes over the
// roads, shared by the end-to-end tests and the soak bot.
#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

using json = nlohmann::ordered_json;
using Cell = std::pair<int, int>;

// The board's cells of a state report by position.
std::map<Cell, json> Tiles(const json& s);

// A route over mine-free road cells in four directions from a to b (b included, a left out),
// passing the cross only when `throughCross`.
std::optional<std::vector<Cell>> SafeRoute(const json& s, Cell a, Cell b, bool throughCross = true);

}  // namespace e2e
