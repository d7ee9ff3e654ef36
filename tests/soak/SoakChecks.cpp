/*
 * Checks one JSON state report at a time against the rules of a run and returns the violations
 * found, in the order the rules are run. Check first notes whether the scene has changed, because
 * the furniture rule depends on that, then goes through the record, the counters and the room.
 * Where the report has a board, it is decoded into Cells once and handed to the board and hero
 * rules. The scene, the earlier arrivals and the hero's last maximum are kept between calls, so
 * one checker must be given the states of one run in order. A broken rule adds an entry to the
 * list and throws nothing, so one state can yield several violations.
 */
#include "SoakChecks.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "content/CellsStateReport.h"

namespace soak {

namespace bits = quillavo::cellbits;

namespace {

std::string At(int x, int y) {
  return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

// A whole number field of an object, or nothing when it is missing or not one.
std::optional<long long> Int(const json& object, const char* name) {
  // The contains test must come before the lookup, since operator[] on a const object requires the
  // key to exist. A number written as 3.0 is a float to the library and gives nothing.
  if (!object.is_object() || !object.contains(name) || !object[name].is_number_integer())
    return std::nullopt;
  return object[name].get<long long>();
}

// Both ends of the range are allowed values. A missing field is a violation of its own, so a field
// dropped from the report cannot pass unnoticed.
void Bound(const json& object, const char* section, const char* name, long long low,
           long long high, std::vector<Violation>& out) {
  auto value = Int(object, name);
  if (!value) {
    out.push_back({"counters", std::string(section) + "." + name + " is missing or not a number"});
    return;
  }
  if (*value < low || *value > high)
    out.push_back({"counters", std::string(section) + "." + name + " = " + std::to_string(*value) +
                                   ", outside " + std::to_string(low) + "-" + std::to_string(high)});
}

// The largest 32-bit signed value. Fields are read as long long, so a larger number is reported
// and not cut down to fit.
constexpr long long kIntMax = 2147483647;

}  // namespace

// Gives nothing when the section is missing or its list does not fill the stated board exactly, so
// At can index any position on the board without a check of its own.
std::optional<Cells> Cells::From(const json& state) {
  if (!state.contains("cells") || !state["cells"].is_object()) return std::nullopt;
  const json& c = state["cells"];
  Cells cells;
  cells.width = c.value("width", 0);
  cells.height = c.value("height", 0);
  if (!c.contains("cells") || !c["cells"].is_array()) return std::nullopt;
  // An entry that is not a whole number becomes -1, the mark for no cell. Skipping it would shift
  // the position of every cell after it.
  for (const json& v : c["cells"]) cells.bits.push_back(v.is_number_integer() ? v.get<int>() : -1);
  // The signs are tested first because two negative sizes have a positive product: -2 by -3 would
  // match a list of six. The cast makes the multiplication run in size_t, so large sizes do not
  // overflow an int.
  if (cells.width < 0 || cells.height < 0 ||
      cells.bits.size() != static_cast<std::size_t>(cells.width) * cells.height)
    return std::nullopt;
  return cells;
}

// The count takes four bits, enough for the eight neighbours. Callers must rule out -1 beforehand:
// it has every bit set and would read as a count of 15.
int Cells::Adjacent(int x, int y) const {
  return (At(x, y) >> bits::kAdjacentShift) & 0xF;
}

int Cells::Overlay(int x, int y) const {
  return (At(x, y) >> bits::kOverlayShift) & 0xF;
}

// Has answers false off the board and for a missing cell, so edges need no special case: a corner
// simply has three neighbours to look at. The cell itself is left out by the test on i and j.
int Cells::MinesAround(int x, int y) const {
  int mines = 0;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i)
      if ((i || j) && Has(x + i, y + j, bits::kMine) && !Has(x + i, y + j, bits::kBox)) ++mines;
  return mines;
}

std::vector<Violation> RunChecker::Check(const json& state, const StepContext& context) {
  std::vector<Violation> out;
  // Must run before CheckFurniture, which reads the arrived_ flag set here.
  CheckSceneChange(state, out);
  if (state.contains("save") && state["save"].is_object()) CheckSave(state["save"], out);
  CheckCounters(state, context, out);
  CheckFurniture(state, context, out);
  // A board of size 0 by 0 also ends here, since all_of is true for an empty list. The early
  // return drops nothing but the two board rules, as the others have already run.
  if (auto cells = Cells::From(state)) {
    // A scene just loaded has its board before the board's first build: no cell at all.
    if (std::all_of(cells->bits.begin(), cells->bits.end(), [](int c) { return c < 0; })) return out;
    CheckBoard(state, *cells, out);
    CheckHeroCell(state, *cells, out);
  } else if (state.value("scene", "") == "MineSweeper" && state.contains("game")) {
    // Other scenes have no board, so a missing one counts only when the dungeon reports a game.
    out.push_back({"board", "the dungeon's state has no readable cells section"});
  }
  return out;
}

// Every shown number is the count of the mines around its cell, and every cell's count is.
void RunChecker::CheckBoard(const json& state, const Cells& cells,
                            std::vector<Violation>& out) const {
  // Each cell is held to two separate rules: what its overlay shows and what its stored count
  // says. Both are compared with a fresh count from the mine bits, so a cell can fail one and pass
  // the other.
  for (int y = 0; y < cells.height; ++y)
    for (int x = 0; x < cells.width; ++x) {
      const int c = cells.At(x, y);
      if (c < 0) {
        out.push_back({"board", "no cell at " + At(x, y)});
        continue;
      }
      const int mines = cells.MinesAround(x, y);
      const int overlay = cells.Overlay(x, y);
      // An overlay of 1 to 8 is a digit, 0 is the faded overlay of a cell with no mines around,
      // and 10 shows no number. A digit 2 beside a single mine is reported, and so is any digit on
      // a mine.
      if (overlay >= 1 && overlay <= 8) {
        if (c & bits::kMine)
          out.push_back({"shown number", "the mine at " + At(x, y) + " shows " +
                                             std::to_string(overlay)});
        else if (overlay != mines)
          out.push_back({"shown number", At(x, y) + " shows " + std::to_string(overlay) +
                                             " with " + std::to_string(mines) + " mines around"});
      } else if (overlay == 0 && mines != 0 && !(c & bits::kMine)) {
        // The faded overlay claims that nothing is near, so one mine around is enough to break it.
        // A mine's own cell is exempt.
        out.push_back({"shown number", At(x, y) + " shows no number with " +
                                           std::to_string(mines) + " mines around"});
      } else if (overlay != 0 && overlay != 10) {
        // What is left of the four-bit range is 9 and 11 to 15, none of which is an expected
        // overlay.
        out.push_back({"shown number", At(x, y) + " shows overlay " + std::to_string(overlay)});
      }
      // Applies to covered cells as well, so a stale count is found before it is ever shown.
      // Crates are exempt.
      if (!(c & bits::kBox) && cells.Adjacent(x, y) != mines)
        out.push_back({"mine count", At(x, y) + " counts " + std::to_string(cells.Adjacent(x, y)) +
                                         " mines around it, there are " + std::to_string(mines)});
      // MinesAround passes over a mine under a crate, so the neighbours' counts would not reveal
      // this one.
      if ((c & bits::kBox) && (c & bits::kMine))
        out.push_back({"mine count", "the crate at " + At(x, y) + " holds a mine"});
    }
  // Whatever lies on the board lies on a cell of it.
  auto onBoard = [&](const json& thing, const char* xKey, const char* yKey, const std::string& what) {
    // The key names are parameters because flags give their cell as x and y, enemies as row and
    // col.
    auto x = Int(thing, xKey), y = Int(thing, yKey);
    if (!x || !y || !cells.OnBoard(static_cast<int>(*x), static_cast<int>(*y)))
      out.push_back({"positions", what + " stands off the board: " + thing.dump()});
  };
  if (state.contains("flags") && state["flags"].is_array())
    for (const json& f : state["flags"]) onBoard(f, "x", "y", "a " + f.value("kind", "flag"));
  // Row is passed as x and col as y, the same mapping as for the hero.
  if (state.contains("enemies") && state["enemies"].is_array())
    for (const json& e : state["enemies"]) onBoard(e, "row", "col", "a " + e.value("type", "enemy"));
}

// While the hero is alive on a board he stands on an opened floor cell without a mine. A timed
// bomb opens the cell it is dropped on, mine or not, and he may walk there before it goes off.
void RunChecker::CheckHeroCell(const json& state, const Cells& cells,
                               std::vector<Violation>& out) const {
  if (state.value("scene", "") != "MineSweeper" || !state.contains("game") ||
      !state.contains("hero"))
    return;
  const json& game = state["game"];
  // Before the run starts and after the hero's death his cell is not judged.
  if (game.value("gamestart", false) != true || game.value("alive", false) != true) return;
  const json& hero = state["hero"];
  auto row = Int(hero, "row"), col = Int(hero, "col");
  if (!row || !col) {
    out.push_back({"hero cell", "the hero has no cell"});
    return;
  }
  // Row is the x coordinate and col the y: row 3, col 0 is the last cell of the first line on a
  // board 4 wide.
  const int x = static_cast<int>(*row), y = static_cast<int>(*col);
  // This has to return before the bits are read. At does no bounds check, and a missing cell's -1
  // would look like a crate and a mine at once.
  if (!cells.OnBoard(x, y) || cells.At(x, y) < 0) {
    out.push_back({"hero cell", "the hero stands off the board at " + At(x, y)});
    return;
  }
  const int c = cells.At(x, y);
  if (c & bits::kBox) out.push_back({"hero cell", "the hero stands on the crate at " + At(x, y)});
  // The three bit rules are tested independently, so a hero on a covered mine without a bomb
  // yields two violations.
  if (!(c & bits::kOpened))
    out.push_back({"hero cell", "the hero stands on the covered cell " + At(x, y)});
  if (c & bits::kMine) {
    // A timed bomb on the same cell excuses the mine only, and the cell must still be opened. A
    // flag without a readable x or y never matches, because an empty optional is not equal to a
    // number.
    bool bombHere = false;
    if (state.contains("flags") && state["flags"].is_array())
      for (const json& f : state["flags"])
        if (f.value("kind", "") == "bombTimer" && Int(f, "x") == x && Int(f, "y") == y)
          bombHere = true;
    if (!bombHere)
      out.push_back({"hero cell", "the hero stands on the mine at " + At(x, y) +
                                      " with no timed bomb on it"});
  }
}

void RunChecker::CheckCounters(const json& state, const StepContext& context,
                               std::vector<Violation>& out) {
  if (!state.contains("hero") || !state["hero"].is_object()) {
    // Forgetting the maximum here keeps a later hero who starts with a lower one from being taken
    // for the victim of a blast.
    lastMaxHp_.reset();
    return;
  }
  const json& hero = state["hero"];
  for (const char* name : {"fish", "fakeflag", "bomb", "goldfish", "pen"})
    Bound(hero, "hero", name, 0, kIntMax, out);
  auto hp = Int(hero, "hp"), maxhp = Int(hero, "maxhp");
  if (!hp || !maxhp) {
    out.push_back({"counters", "the hero's hp or maxhp is missing"});
    return;
  }
  // Only a moving bomb's blast on the hero lowers his maximum (by 2) and leaves his hit points
  // as they were, above it; anything that raises or refills them brings them back under.
  if (lastMaxHp_ && *maxhp < *lastMaxHp_) maxHpLoweredByBlast_ = true;
  // For example, a maximum going from 5 to 3 with hp 5 sets the flag, and it stays set while hp is
  // above 3. Once hp is 3 the flag is cleared, and a later hp of 4 is reported.
  if (*hp <= *maxhp) maxHpLoweredByBlast_ = false;
  // Stored only after the comparison above, which needs the value of the step before.
  lastMaxHp_ = static_cast<int>(*maxhp);
  if (*hp > *maxhp && !maxHpLoweredByBlast_)
    out.push_back({"counters", "hp " + std::to_string(*hp) + " above maxhp " +
                                   std::to_string(*maxhp)});
  if (!state.contains("game")) return;
  const json& game = state["game"];
  // A dig that takes the last hit point ends the hero 0.15 s later, unless the stage's result
  // is up (the door was dug).
  const long long frame = state.value("frame", 0LL);
  // The grace is 15 frames: a dig at frame 95 still excuses hp 0 at frame 100, one at frame 40
  // does not. The default of -1000 in StepContext means no recent dig, so no grace applies.
  if (game.value("alive", false) == true && *hp <= 0 && game.value("clear", false) != true &&
      frame - context.lastDigFrame > 15)
    out.push_back({"counters", "the hero lives on with hp " + std::to_string(*hp)});
  // -1 is a legal value here, unlike in the counters below.
  Bound(game, "game", "wayCount", -1, kIntMax, out);
  Bound(game, "game", "openTile", 0, kIntMax, out);
  Bound(game, "game", "allMine", 0, kIntMax, out);
  Bound(game, "game", "getFishThisMap", 0, kIntMax, out);
}

void RunChecker::CheckSave(const json& save, std::vector<Violation>& out) const {
  Bound(save, "save", "fishAmount", 0, kIntMax, out);
  Bound(save, "save", "maxHP", 1, kIntMax, out);
  Bound(save, "save", "pen", 0, kIntMax, out);
  Bound(save, "save", "rankingPoint", 0, kIntMax, out);
  Bound(save, "save", "catNumber", 0, 4, out);
  Bound(save, "save", "level", 0, 15, out);
  Bound(save, "save", "findItemNumber", 0, 15, out);
  // The length must match exactly, so a longer list is reported as well as a shorter one.
  auto sized = [&](const char* name, std::size_t n) {
    if (!save.contains(name) || !save[name].is_array() || save[name].size() != n)
      out.push_back({"counters", std::string("save.") + name + " does not hold " +
                                     std::to_string(n) + " flags"});
  };
  sized("getRewards", 8);
  sized("ghostMap", 5);
  // A missing list becomes a null value, which the array test below turns down. The const
  // reference keeps that temporary alive to the end of the function.
  const json& have = save.contains("haveFurniture") ? save["haveFurniture"] : json();
  const json& where = save.contains("furniturePosition") ? save["furniturePosition"] : json();
  if (!have.is_array() || !where.is_array()) {
    out.push_back({"furniture lists", "haveFurniture or furniturePosition is not a list"});
    return;
  }
  // Lists of unequal length do not end the check: the kinds are still examined one by one.
  if (have.size() != where.size())
    out.push_back({"furniture lists", "haveFurniture holds " + std::to_string(have.size()) +
                                          " pieces, furniturePosition " +
                                          std::to_string(where.size())});
  for (const json& kind : have)
    if (!kind.is_number_integer() || kind.get<long long>() < 0 || kind.get<long long>() > 15)
      out.push_back({"furniture lists", "haveFurniture holds " + kind.dump()});
}

// At home, the pieces in the room are the record's entries, each piece pointing at its own.
void RunChecker::CheckFurniture(const json& state, const StepContext& context,
                                std::vector<Violation>& out) const {
  // A room read in the frame it was loaded has not built its pieces yet.
  if (!context.furnitureSettled || arrived_ || state.value("scene", "") != "Home" ||
      !state.contains("home") ||
      !state["home"].is_object() || !state.contains("save"))
    return;
  const json& pieces = state["home"]["furniture"];
  const json& have = state["save"]["haveFurniture"];
  if (!pieces.is_array() || !have.is_array()) return;
  std::vector<long long> indices;
  // A piece without an index gets -1, which matches no place in the record and so fails the
  // comparison.
  for (const json& p : pieces) indices.push_back(p.value("indexNumber", -1LL));
  std::sort(indices.begin(), indices.end());
  // Once sorted, the indices must read 0, 1, 2 and so on up to the number of entries. Pieces 1 and
  // 0 for two entries pass in either order, while 0 and 0 (a duplicate) or a lone 1 for one entry
  // fail.
  bool ok = indices.size() == have.size();
  for (std::size_t i = 0; ok && i < indices.size(); ++i) ok = indices[i] == static_cast<long long>(i);
  if (!ok) {
    std::ostringstream text;
    text << "the room's pieces carry the indices " << json(indices).dump() << " for "
         << have.size() << " entries of haveFurniture";
    out.push_back({"furniture lists", text.str()});
  }
}

// A scene change leaves nothing behind: on every arrival in a scene, the objects that survive
// scene changes are those of the first arrival there.
void RunChecker::CheckSceneChange(const json& state, std::vector<Violation>& out) {
  const std::string scene = state.value("scene", "");
  // scene_ starts empty, so the first state that names a scene counts as an arrival. Both members
  // are updated before the return below, so the flag is right even for a state without a live
  // section.
  arrived_ = scene != scene_;
  scene_ = scene;
  if (!arrived_ || !state.contains("live")) return;
  const json& live = state["live"];
  // Count and names are compared together, so one object replaced by another is found even when
  // the number stays the same.
  const json roots = {{"persistent", live.value("persistent", json())},
                      {"roots", live.value("persistentRoots", json())}};
  // emplace keeps the entry of the first arrival and never overwrites it, so an object left behind
  // is reported on each later arrival where it is still present.
  auto [first, isFirst] = persistentOnArrival_.emplace(scene, roots);
  if (!isFirst && first->second != roots)
    out.push_back({"orphans", "arriving in " + scene + " again, the objects that survive scene "
                                  "changes are " + roots.dump() + ", on the first arrival they were " +
                                  first->second.dump()});
}

}  // namespace soak
