// Where the asset folder is found: the setting, then QUILLAVO_ASSETS, then the installed folder
// beside the program (../share/quillavo/assets), then an assets folder beside it, and last the
// source tree the program was built from.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Assets.h"
#include "platform/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Assets;

// An installed tree: prefix/bin holds the program, prefix/share/quillavo/assets the data, and
// (in some cases) prefix/bin/assets a copy beside the program.
class AssetRootTest : public ::testing::Test {
 protected:
  fs::path Bin() const { return prefix.path() / "bin"; }
  fs::path Share() const { return prefix.path() / "share" / "quillavo" / "assets"; }
  fs::path Beside() const { return Bin() / "assets"; }
  testing_support::TempFolder prefix;
};

TEST_F(AssetRootTest, TheFirstPlaceInOrderWins) {
  struct Case {
    const char* what;
    std::string configured, environment;
    bool share, beside;
    fs::path expected;
  };
  const std::string built = "/src/quillavo/assets";
  const Case cases[] = {
      {"the setting over everything", "/mine", "/env", true, true, "/mine"},
      {"the environment over the folders", "", "/env", true, true, "/env"},
      {"the installed folder over one beside", "", "", true, true, Share()},
      {"the installed folder alone", "", "", true, false, Share()},
      {"the folder beside the program", "", "", false, true, Beside()},
      {"the source tree when nothing is there", "", "", false, false, built},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(prefix.path() / "share");
    fs::remove_all(Bin());
    fs::create_directories(Bin());
    if (c.share) fs::create_directories(Share());
    if (c.beside) fs::create_directories(Beside());
    const std::string found =
        Assets::FindRoot(Assets::Search{c.configured, c.environment, Bin().string(), built});
    EXPECT_EQ(fs::path(found), c.expected);
  }
}

TEST_F(AssetRootTest, AFileWhereAFolderShouldBeAndNoProgramFolderAreSkipped) {
  fs::create_directories(Share().parent_path());
  fs::create_directories(Bin());
  {
    std::FILE* f = std::fopen(Share().c_str(), "w");
    std::fclose(f);
  }
  EXPECT_EQ(Assets::FindRoot(Assets::Search{"", "", Bin().string(), "/built"}), "/built");
  EXPECT_EQ(Assets::FindRoot(Assets::Search{"", "", "", "/built"}), "/built");
  // The program folder as SDL gives it, with a separator at the end.
  fs::remove(Share());
  fs::create_directories(Share());
  EXPECT_EQ(fs::path(Assets::FindRoot(Assets::Search{"", "", Bin().string() + "/", "/built"})),
            Share());
}

}  // namespace
