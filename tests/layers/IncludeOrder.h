// The order in which the source folders may include each other: every `#include "folder/..."`
// of a source tree read with its file and line, and the includes that run up an order (a
// folder including one ranked above it).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace layers {

// A folder's rank in an order, lowest first; a folder may include its own rank and lower.
using Order = std::map<std::string, int>;

// The six layers: engine <- platform <- app <- game <- content <- main. The game's seven
// folders share one rank here.
const Order& LayerOrder();
// Inside the game layer: presentation <- board <- enemies <- hero <- run <- tools <- home.
const Order& GameFolderOrder();

struct Include {
  std::string file;    // relative to the tree's root, e.g. "board/Tile.cpp"
  int line = 0;        // from 1
  std::string from;    // the including file's top folder, e.g. "board"
  std::string to;      // the included file's top folder, e.g. "run"
  std::string target;  // as written, e.g. "run/GameManager.h"
};

// Every quoted include naming a folder, in the .h and .cpp files under root (sorted by file,
// then line). Includes in angle brackets and includes without a folder are not read.
std::vector<Include> ReadIncludes(const std::filesystem::path& root);

// The includes whose target folder ranks above the including folder. Folders the order does
// not rank are left to UnrankedFolders.
std::vector<Include> UpwardIncludes(const std::vector<Include>& includes, const Order& order);

// The folders (including ones, included ones and the tree's own) the order does not rank.
std::vector<std::string> UnrankedFolders(const std::filesystem::path& root,
                                         const std::vector<Include>& includes, const Order& order);

// "board/Tile.cpp:12 includes \"run/GameManager.h\" (board may not include run)"
std::string Describe(const Include& include);

}  // namespace layers
