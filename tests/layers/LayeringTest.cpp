// The layers the source tree keeps: no file includes a folder above its own, neither across
// the six layers (engine <- platform <- app <- game <- content <- main) nor, once switched on,
// across the game's own folders (presentation <- board <- enemies <- hero <- run <- tools <-
// home); every folder has its place; and the reader that finds the includes, on a small tree.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "layers/IncludeOrder.h"
#include "platform/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using layers::Include;

const fs::path kSourceTree = QUILLAVO_SOURCE_DIR;

// The tree is read once for all the checks on it.
const std::vector<Include>& TreeIncludes() {
  static const std::vector<Include> includes = layers::ReadIncludes(kSourceTree);
  return includes;
}

std::string Listed(const std::vector<Include>& includes) {
  std::string text;
  for (const Include& include : includes) text += "  " + layers::Describe(include) + "\n";
  return text;
}

TEST(LayeringTest, TheSourceTreeIsThere) {
  // A wrong path would make every other check here pass on nothing.
  ASSERT_TRUE(fs::is_directory(kSourceTree / "engine")) << kSourceTree;
  EXPECT_GT(TreeIncludes().size(), 100u);
}

TEST(LayeringTest, EveryFolderHasALayer) {
  const std::vector<std::string> unranked =
      layers::UnrankedFolders(kSourceTree, TreeIncludes(), layers::LayerOrder());
  std::string names;
  for (const std::string& folder : unranked) names += " " + folder;
  EXPECT_TRUE(unranked.empty()) << "folders without a layer (add them to LayerOrder):" << names;
  for (const auto& [folder, rank] : layers::GameFolderOrder())
    EXPECT_EQ(layers::LayerOrder().at(folder), layers::LayerOrder().at("presentation")) << folder;
}

TEST(LayeringTest, NoIncludeRunsUpTheLayers) {
  const std::vector<Include> upward = layers::UpwardIncludes(TreeIncludes(), layers::LayerOrder());
  EXPECT_TRUE(upward.empty()) << "includes running up the layers:\n" << Listed(upward);
}

TEST(LayeringTest, NoIncludeRunsUpTheGameFolders) {
  const std::vector<Include> upward =
      layers::UpwardIncludes(TreeIncludes(), layers::GameFolderOrder());
  EXPECT_TRUE(upward.empty()) << "includes running up the game's folders:\n" << Listed(upward);
}

// A small tree written for the reader: one file per folder, each line a case.
class IncludeReaderTest : public ::testing::Test {
 protected:
  void Write(const std::string& file, const std::vector<std::string>& lines) {
    const fs::path p = tree.path() / file;
    fs::create_directories(p.parent_path());
    std::ofstream out(p);
    for (const std::string& line : lines) out << line << "\n";
  }
  testing_support::TempFolder tree;
};

TEST_F(IncludeReaderTest, ReadsQuotedFolderIncludesWithFileAndLine) {
  Write("board/Tile.cpp", {
                              "// Tile: a cell.",                  // 1
                              "#include \"board/Tile.h\"",         // 2 own folder
                              "",                                  // 3
                              "#include <vector>",                 // 4 angle brackets
                              "#include <SDL2/SDL.h>",             // 5 angle brackets
                              "#include \"Local.h\"",              // 6 no folder
                              "// #include \"content/Off.h\"",     // 7 a comment
                              "  #  include \"run/Game.h\"",       // 8 spaced out
                              "#include \"engine/Math.h\"  // x",  // 9 trailing comment
                              "const char* s = \"#include \\\"app/No.h\\\"\";",  // 10 in a string
                          });
  Write("board/deeper/Walk.h", {"#pragma once", "#include \"hero/Player.h\""});
  Write("board/notes.md", {"#include \"main/Never.h\""});

  const std::vector<Include> found = layers::ReadIncludes(tree.path());
  ASSERT_EQ(found.size(), 4u);
  struct Expected {
    const char* file;
    int line;
    const char* to;
    const char* target;
  };
  const Expected expected[] = {
      {"board/Tile.cpp", 2, "board", "board/Tile.h"},
      {"board/Tile.cpp", 8, "run", "run/Game.h"},
      {"board/Tile.cpp", 9, "engine", "engine/Math.h"},
      {"board/deeper/Walk.h", 2, "hero", "hero/Player.h"},
  };
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(found[i].file, expected[i].file);
    EXPECT_EQ(found[i].line, expected[i].line);
    EXPECT_EQ(found[i].from, "board");
    EXPECT_EQ(found[i].to, expected[i].to);
    EXPECT_EQ(found[i].target, expected[i].target);
  }
}

TEST(IncludeOrderTest, FlagsOnlyIncludesOfAHigherRank) {
  struct Case {
    const char* from;
    const char* to;
    bool acrossLayers;       // runs up the six layers
    bool acrossGameFolders;  // runs up the game's folders
  };
  const Case cases[] = {
      {"engine", "engine", false, false},     {"engine", "platform", true, false},
      {"platform", "engine", false, false},   {"app", "platform", false, false},
      {"app", "board", true, false},          {"board", "run", false, true},
      {"run", "board", false, false},         {"presentation", "hero", false, true},
      {"home", "presentation", false, false}, {"tools", "home", false, true},
      {"board", "content", true, false},      {"content", "home", false, false},
      {"content", "main", true, false},       {"main", "content", false, false},
      {"server", "engine", false, false},  // not ranked: left to UnrankedFolders
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    const std::vector<Include> one = {{"x.cpp", 1, c.from, c.to, std::string(c.to) + "/X.h"}};
    EXPECT_EQ(layers::UpwardIncludes(one, layers::LayerOrder()).size(), c.acrossLayers ? 1u : 0u);
    EXPECT_EQ(layers::UpwardIncludes(one, layers::GameFolderOrder()).size(),
              c.acrossGameFolders ? 1u : 0u);
  }
}

TEST_F(IncludeReaderTest, NamesFoldersWithoutARankAndDescribesAViolation) {
  Write("engine/Math.h", {"#pragma once"});
  Write("scripting/Lua.cpp", {"#include \"engine/Math.h\""});
  Write("board/Tile.cpp", {"#include \"engine/Math.h\"", "#include \"vendor/Thing.h\""});
  fs::create_directories(tree.path() / "empty");

  const std::vector<Include> found = layers::ReadIncludes(tree.path());
  EXPECT_EQ(layers::UnrankedFolders(tree.path(), found, layers::LayerOrder()),
            (std::vector<std::string>{"empty", "scripting", "vendor"}));

  const Include up{"board/Tile.cpp", 12, "board", "run", "run/GameManager.h"};
  EXPECT_EQ(layers::Describe(up),
            "board/Tile.cpp:12 includes \"run/GameManager.h\" (board may not include run)");
}

}  // namespace
