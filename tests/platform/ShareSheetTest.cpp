// The share sheet: where pictures go, which names it refuses, the record and the clipboard.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/Services.h"
#include "platform/ShareSheet.h"
#include "platform/TempFolder.h"

using platform::SharedPicture;
using platform::ShareSheet;

namespace {

ShareSheet::Getenv FakeEnvironment(const std::map<std::string, std::string>& vars) {
  return [vars](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(ShareSheetTest, UserPicturesFolderFromUserDirs) {
  testing_support::TempFolder folder;
  const std::string home = folder.File("home");
  const std::string config = folder.File("config");
  struct Case {
    const char* what;
    std::string dirs;  // the user-dirs.dirs text; empty: no file
    std::string expected;
  };
  const Case cases[] = {
      {"a folder under $HOME",
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       home + "/Bilder"},
      {"an absolute folder, with spaces", "  XDG_PICTURES_DIR = \"/srv/our pictures\"\n",
       "/srv/our pictures"},
      {"an escaped quote", "XDG_PICTURES_DIR=\"$HOME/say \\\"cheese\\\"\"\n",
       home + "/say \"cheese\""},
      {"the later line wins", "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n",
       home + "/New"},
      {"no file", "", home + "/Pictures"},
      {"only other folders", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", home + "/Pictures"},
      {"a commented-out line", "#XDG_PICTURES_DIR=\"/elsewhere\"\n", home + "/Pictures"},
      {"a relative folder", "XDG_PICTURES_DIR=\"Pictures2\"\n", home + "/Pictures"},
      {"$HOME glued to a name", "XDG_PICTURES_DIR=\"$HOMEWORK\"\n", home + "/Pictures"},
      {"an unclosed quote", "XDG_PICTURES_DIR=\"/srv/pics\n", home + "/Pictures"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(config);
    if (!c.dirs.empty()) WriteFile(std::filesystem::path(config) / "user-dirs.dirs", c.dirs);
    auto env = FakeEnvironment({{"HOME", home}, {"XDG_CONFIG_HOME", config}});
    EXPECT_EQ(ShareSheet::UserPicturesFolder(env), c.expected) << c.what;
  }
}

TEST(ShareSheetTest, UserDirsUnderHomeWithoutXdgConfigHome) {
  testing_support::TempFolder folder;
  const std::string home = folder.File("home");
  WriteFile(std::filesystem::path(home) / ".config/user-dirs.dirs",
            "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
  EXPECT_EQ(ShareSheet::UserPicturesFolder(FakeEnvironment({{"HOME", home}})), home + "/Fotos");
  // Without a home nothing can be told, not even a $HOME line in a given config folder.
  const std::string config = folder.File("config");
  WriteFile(std::filesystem::path(config) / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/P\"\n");
  EXPECT_EQ(ShareSheet::UserPicturesFolder(FakeEnvironment({{"XDG_CONFIG_HOME", config}})), "");
}

TEST(ShareSheetTest, NativePicturesGoToTheUserFolderMadeIfMissing) {
  testing_support::TempFolder folder;
  const std::string home = folder.File("home");
  ShareSheet sheet(true, "", FakeEnvironment({{"HOME", home}}));
  EXPECT_EQ(sheet.PicturePath("quillavo.png"), home + "/Pictures/quillavo.png");
  EXPECT_TRUE(std::filesystem::is_directory(home + "/Pictures"));

  // The picturesPath setting moves them.
  platform::ServicesOptions options;
  options.native = true;
  options.savePath = folder.File("save.db");
  options.shareFolder = folder.File("ignored-when-native");
  ASSERT_TRUE(options.settings.Set("picturesPath", folder.File("chosen")));
  platform::Services services(options);
  EXPECT_EQ(services.shareSheet().PicturePath("quillavo.png"), folder.File("chosen/quillavo.png"));
}

TEST(ShareSheetTest, HeadlessPicturesGoToTheShareFolder) {
  testing_support::TempFolder folder;
  platform::ServicesOptions options;
  options.savePath = folder.File("save.db");
  options.shareFolder = folder.File("shares/deeper");
  // Headless never writes into the player's folders, whatever the settings say.
  ASSERT_TRUE(options.settings.Set("picturesPath", folder.File("chosen")));
  platform::Services services(options);
  EXPECT_EQ(services.shareSheet().PicturePath("quillavo.png"),
            folder.File("shares/deeper/quillavo.png"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("shares/deeper")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("chosen")));
}

TEST(ShareSheetTest, NamesThatLeaveTheFolderAreRefused) {
  testing_support::TempFolder folder;
  ShareSheet sheet(false, folder.path().string());
  const std::vector<std::string> names = {"",
                                          ".",
                                          "..",
                                          "../quillavo.png",
                                          "sub/quillavo.png",
                                          "/etc/quillavo.png",
                                          "a..png",
                                          "..\\quillavo.png",
                                          std::string("quillavo\0.png", 13)};
  for (const std::string& name : names) EXPECT_EQ(sheet.PicturePath(name), "") << name;
  EXPECT_EQ(sheet.PicturePath("quillavo.png"), folder.File("quillavo.png"));
}

TEST(ShareSheetTest, AFolderThatCannotBeMadeGivesNoPath) {
  testing_support::TempFolder folder;
  WriteFile(folder.path() / "file", "not a folder");
  ShareSheet sheet(false, folder.File("file/pictures"));
  EXPECT_EQ(sheet.PicturePath("quillavo.png"), "");
}

TEST(ShareSheetTest, SharesOfWrittenPicturesAreRecordedAndTakenOnce) {
  testing_support::TempFolder folder;
  ShareSheet sheet(false, folder.path().string());
  const std::string file = sheet.PicturePath("quillavo.png");
  EXPECT_FALSE(sheet.Share(file, "link", "Quillavo"));                    // not written yet
  EXPECT_FALSE(sheet.Share(folder.path().string(), "link", "Quillavo"));  // a folder
  EXPECT_TRUE(sheet.shared().empty());

  WriteFile(file, "png");
  ASSERT_TRUE(sheet.Share(file, "first", "Quillavo"));
  const SharedPicture first{file, "first", "Quillavo"};
  EXPECT_EQ(sheet.Take(), std::vector<SharedPicture>{first});
  EXPECT_TRUE(sheet.Take().empty());
  ASSERT_TRUE(sheet.Share(file, "second", "Quillavo"));
  const SharedPicture second{file, "second", "Quillavo"};
  EXPECT_EQ(sheet.Take(), std::vector<SharedPicture>{second});
  EXPECT_EQ(sheet.shared(), (std::vector<SharedPicture>{first, second}));
}

TEST(ShareSheetTest, NativeShareHandsTheMessageToTheClipboard) {
  testing_support::TempFolder folder;
  const std::string file = folder.File("quillavo.png");
  WriteFile(file, "png");
  const std::string link = "market://details?id=com.quillavo.game";

  // Without video there is no clipboard: the share is still recorded.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  ShareSheet before(true, folder.path().string());
  EXPECT_TRUE(before.Share(file, link, "Quillavo"));
  EXPECT_EQ(before.shared().size(), 1u);

  // The dummy driver keeps a clipboard of its own, with or without a display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ShareSheet sheet(true, folder.path().string());
  EXPECT_TRUE(sheet.Share(file, link, "Quillavo"));
  char* clipboard = SDL_GetClipboardText();
  EXPECT_EQ(std::string(clipboard ? clipboard : ""), link);
  SDL_free(clipboard);
  // A headless sheet leaves the clipboard alone.
  ShareSheet headless(false, folder.path().string());
  EXPECT_TRUE(headless.Share(file, "other", "Quillavo"));
  clipboard = SDL_GetClipboardText();
  EXPECT_EQ(std::string(clipboard ? clipboard : ""), link);
  SDL_free(clipboard);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
