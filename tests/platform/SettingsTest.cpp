// Settings: source priority, command-line forms, bad input, help text and redaction.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/Settings.h"
#include "platform/TempFolder.h"

using platform::Redacted;
using platform::Settings;

namespace {

Settings::Getenv FakeEnvironment(const std::map<std::string, std::string>& vars) {
  return [vars](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (auto& l : lines) all += l + "\n";
  return all;
}

TEST(SettingsTest, FileThenEnvironmentThenCommandLine) {
  testing_support::TempFolder folder;
  std::string file = folder.File("quillavo/settings.json");
  std::filesystem::create_directories(folder.path() / "quillavo");
  std::ofstream(file) << R"({"storageBucket":"file-bucket","savePath":"/file/save.db",
                            "seed":7,"headless":true})";
  auto env = FakeEnvironment({{"XDG_CONFIG_HOME", folder.path().string()},
                              {"QUILLAVO_SAVE_PATH", "/env/save.db"},
                              {"QUILLAVO_SEED", "8"}});
  ASSERT_EQ(Settings::DefaultFilePath(env), file);

  Settings s;
  EXPECT_TRUE(s.ReadFile(Settings::DefaultFilePath(env)).empty());
  EXPECT_TRUE(s.ReadEnvironment(env).empty());
  EXPECT_TRUE(s.ReadCommandLine({"--seed=9", "--language", "ja", "--headless", "false"}).empty());

  EXPECT_EQ(s.storageBucket(), "file-bucket");  // file only
  EXPECT_EQ(s.savePath(), "/env/save.db");      // environment beats file
  EXPECT_EQ(s.seed(), 9u);                      // command line beats both
  EXPECT_EQ(s.language(), "ja");
  EXPECT_FALSE(s.headless());
  EXPECT_EQ(s.storeLink(), "market://details?id=com.quillavo.game");  // default
  EXPECT_EQ(s.rankingEndpoint(), "http://127.0.0.1:8960");  // default: a server on loopback
  EXPECT_EQ(s.Get("caFile"), std::nullopt);                  // no default
}

TEST(SettingsTest, DefaultFileFallsBackToHome) {
  EXPECT_EQ(Settings::DefaultFilePath(FakeEnvironment({{"HOME", "/home/cat"}})),
            "/home/cat/.config/quillavo/settings.json");
  EXPECT_EQ(Settings::DefaultFilePath(FakeEnvironment({})), "");
}

TEST(SettingsTest, CommandLineForms) {
  Settings s;
  auto problems = s.ReadCommandLine({"--headless", "--assets", "/a", "--seed", "--savePath=/x=y",
                                     "--colour=red", "stray", "--help"});
  EXPECT_TRUE(s.headless());  // a bare switch
  EXPECT_EQ(s.assets(), "/a");
  EXPECT_EQ(s.savePath(), "/x=y");  // only the first "=" splits
  EXPECT_EQ(s.seed(), std::nullopt);
  EXPECT_TRUE(s.helpRequested());
  ASSERT_EQ(problems.size(), 3u) << Joined(problems);
  EXPECT_NE(problems[0].find("--seed needs a value"), std::string::npos);
  EXPECT_NE(problems[1].find("colour"), std::string::npos);
  EXPECT_NE(problems[2].find("stray"), std::string::npos);
}

TEST(SettingsTest, BadValuesAreReportedAndSkipped) {
  Settings s;
  ASSERT_TRUE(s.Set("seed", "5"));
  auto problems = s.ReadCommandLine({"--seed=-3", "--language=fr", "--headless=maybe"});
  EXPECT_EQ(problems.size(), 3u) << Joined(problems);
  EXPECT_EQ(s.seed(), 5u);
  EXPECT_EQ(s.language(), std::nullopt);
  EXPECT_FALSE(s.headless());
  EXPECT_FALSE(s.Set("nonsense", "1"));
  EXPECT_FALSE(s.Set("seed", "18446744073709551616"));  // one past the largest seed
  EXPECT_TRUE(s.Set("seed", "18446744073709551615"));

  auto envProblems = s.ReadEnvironment(FakeEnvironment({{"QUILLAVO_LANGUAGE", "klingon"}}));
  ASSERT_EQ(envProblems.size(), 1u);
  EXPECT_NE(envProblems[0].find("QUILLAVO_LANGUAGE"), std::string::npos);
}

TEST(SettingsTest, MalformedFileIsOneLineAndIgnoredWhole) {
  for (const std::string& text :
       {std::string("{\"seed\": 4,"), std::string("[1, 2]"), std::string("seed=4"),
        std::string("\"seed\""), std::string(""), std::string((1 << 20) + 1, ' ')}) {
    SCOPED_TRACE(text.substr(0, 20));
    Settings s;
    auto problems = s.ReadFileText(text, "settings.json");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].find('\n'), std::string::npos);
    EXPECT_EQ(s.seed(), std::nullopt);
  }
  // Inside a good file, one bad entry is skipped and the rest are kept.
  Settings s;
  auto problems =
      s.ReadFileText(R"({"seed": [1], "language": "ko", "shoeSize": 9})", "settings.json");
  EXPECT_EQ(problems.size(), 2u) << Joined(problems);
  EXPECT_EQ(s.language(), "ko");
  EXPECT_EQ(s.seed(), std::nullopt);
  EXPECT_TRUE(s.ReadFile("/no/such/settings.json").empty());  // no file is no problem
}

TEST(SettingsTest, HelpListsEverySettingWithItsEnvironmentName) {
  std::string help = Settings::HelpText();
  for (const auto& info : Settings::Known()) {
    EXPECT_NE(help.find("--" + info.key), std::string::npos) << info.key;
    EXPECT_NE(help.find(Settings::EnvironmentName(info.key)), std::string::npos) << info.key;
    EXPECT_NE(help.find(info.meaning), std::string::npos) << info.key;
  }
  for (const char* key : {"rankingEndpoint", "storageBucket", "storeLink", "savePath", "seed",
                          "language", "assets", "headless"})
    EXPECT_NE(help.find(std::string("--") + key), std::string::npos) << key;
  EXPECT_EQ(Settings::EnvironmentName("rankingEndpoint"), "QUILLAVO_RANKING_ENDPOINT");
  EXPECT_EQ(Settings::EnvironmentName("seed"), "QUILLAVO_SEED");
}

TEST(SettingsTest, RedactedHidesTokensAndKeepsTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://db.example.org/.json?auth=s3cret", "https://db.example.org/.json?auth=***"},
      {"https://db.example.org/?a=1&auth=s3cret", "https://db.example.org/?a=***&auth=***"},
      {"https://user:s3cret@host.example/x", "https://***@host.example/x"},
      {"https://host.example/#access_token=s3cret", "https://host.example/#access_token=***"},
      {"https://host.example/?s3cret", "https://host.example/?***"},
      {"https://host.example/path", "https://host.example/path"},
      {"/home/cat/save.db", "/home/cat/save.db"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Redacted(in), out) << in;
}

TEST(SettingsTest, NoDiagnosticShowsTheToken) {
  Settings s;
  ASSERT_TRUE(s.Set("rankingEndpoint", "https://db.example.org/?auth=s3cret"));
  auto problems = s.ReadCommandLine({"--seed=https://x/?auth=s3cret", "--language",
                                     "https://x/?auth=s3cret", "https://x/?auth=s3cret"});
  EXPECT_EQ(problems.size(), 3u);
  std::string all = Joined(problems) + s.Describe();
  EXPECT_EQ(all.find("s3cret"), std::string::npos) << all;
  EXPECT_NE(s.Describe().find("rankingEndpoint = https://db.example.org/?auth=***"),
            std::string::npos);
  EXPECT_EQ(s.rankingEndpoint(),
            "https://db.example.org/?auth=s3cret");  // the value itself is whole
}

}  // namespace
