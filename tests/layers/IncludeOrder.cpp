// Reads the quoted includes of a source tree and holds them against an order of folders.
#include "layers/IncludeOrder.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

namespace layers {

namespace fs = std::filesystem;

// Turns a source tree into a list of its includes and holds that list against a table of folder
// ranks. ReadIncludes produces the list; UpwardIncludes and UnrankedFolders take it with whichever
// Order the caller passes, so one reading serves both tables. Each table is built on its first use
// and shared by reference from then on.
const Order& LayerOrder() {
  static const Order order = {
      {"engine", 0}, {"platform", 1}, {"app", 2},     {"presentation", 3},
      {"board", 3},  {"enemies", 3},  {"hero", 3},    {"run", 3},
      {"tools", 3},  {"home", 3},     {"content", 4}, {"main", 5},
  };
  return order;
}

// Separates folders that LayerOrder ranks alike: board including run passes there as 3 against 3,
// but fails here as 1 against 4.
const Order& GameFolderOrder() {
  static const Order order = {
      {"presentation", 0}, {"board", 1}, {"enemies", 2}, {"hero", 3},
      {"run", 4},          {"tools", 5}, {"home", 6},
  };
  return order;
}

std::vector<Include> ReadIncludes(const fs::path& root) {
  // Anchored at the line's start, so an include inside a comment or a string does not match. Group
  // 1 is the whole target, group 2 its first folder.
  static const std::regex kQuotedInclude(R"(^\s*#\s*include\s*"(([A-Za-z0-9_]+)/[^"]+)\")");
  std::vector<fs::path> files;
  std::error_code ec;
  // A file system error ends the walk without throwing; a missing root therefore gives an empty
  // list.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (it->is_regular_file() && (p.extension() == ".h" || p.extension() == ".cpp"))
      files.push_back(p);
  }
  // Directory iteration has no fixed order, so sorting keeps reports stable.
  std::sort(files.begin(), files.end());

  std::vector<Include> found;
  for (const fs::path& p : files) {
    const fs::path relative = p.lexically_relative(root);
    // For a file directly under root this is the file's own name.
    const std::string from = relative.begin()->string();
    std::ifstream in(p);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch m;
      if (!std::regex_search(text, m, kQuotedInclude)) continue;
      found.push_back({relative.generic_string(), line, from, m[2].str(), m[1].str()});
    }
  }
  return found;
}

std::vector<Include> UpwardIncludes(const std::vector<Include>& includes, const Order& order) {
  std::vector<Include> upward;
  for (const Include& include : includes) {
    const auto from = order.find(include.from);
    const auto to = order.find(include.to);
    if (from != order.end() && to != order.end() && to->second > from->second)
      upward.push_back(include);
  }
  return upward;
}

std::vector<std::string> UnrankedFolders(const fs::path& root, const std::vector<Include>& includes,
                                         const Order& order) {
  // A set, so each folder is named once and in alphabetical order.
  std::set<std::string> folders;
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory()) folders.insert(it->path().filename().string());
  for (const Include& include : includes) {
    folders.insert(include.from);
    folders.insert(include.to);
  }
  std::vector<std::string> unranked;
  for (const std::string& folder : folders)
    if (!order.contains(folder)) unranked.push_back(folder);
  return unranked;
}

std::string Describe(const Include& include) {
  return include.file + ":" + std::to_string(include.line) + " includes \"" + include.target +
         "\" (" + include.from + " may not include " + include.to + ")";
}

}  // namespace layers
