// The game's own texts in assets/texts/: every key in all three languages with the same
// placeholders, every key the code names present, and the lookup that follows the start-up
// language with each language's font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/ServiceFixture.h"
#include "app/Texts.h"
#include "engine/Assets.h"
#include "engine/Text.h"

namespace {

using quillavo::Language;
using quillavo::TextTable;

// Climbs from tests/app/GameTextsTest.cpp through app and tests to the repository root. Moving
// this file to another depth would need a different number of steps.
const std::filesystem::path kRepository =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
const char* const kCodes[] = {"ko", "en", "ja"};

// Builds a table straight from the asset files on disk, so the tests that use it need no booted
// engine.
TextTable AssetTable() {
  return TextTable([](const std::string& path) {
    return engine::Assets::ReadFile((kRepository / "assets" / path).string());
  });
}

// Collects the distinct one-digit placeholders of a text. Order and repeats do not count, since
// languages may arrange them differently: "{1} of {0}, {1}" gives {0} and {1}.
std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> found;
  static const std::regex place(R"(\{[0-9]\})");
  for (std::sregex_iterator i(text.begin(), text.end(), place), end; i != end; ++i)
    found.insert(i->str());
  return found;
}

TEST(GameTextsTest, EveryKeyIsInAllThreeLanguagesWithTheSamePlaceholders) {
  TextTable table = AssetTable();
  const std::vector<std::string> keys = table.Keys("en");
  // Guards against a table that failed to load, since the loops below would pass on an empty key
  // list without checking anything.
  ASSERT_GT(keys.size(), 50u);
  for (const char* code : kCodes) {
    EXPECT_EQ(table.Keys(code), keys) << code;
    for (const std::string& key : keys) {
      // A key missing from this language has already failed the comparison of key lists above.
      if (!table.Has(code, key)) continue;
      const std::string& text = table.Get(code, key);
      EXPECT_FALSE(text.empty()) << code << " " << key;
      EXPECT_EQ(Placeholders(text), Placeholders(table.Get("en", key))) << code << " " << key;
    }
  }
  EXPECT_EQ(table.Font("ja"), "PixelMplus12-Bold");
  EXPECT_EQ(table.Font("ko"), "");
  EXPECT_EQ(table.Font("en"), "");
}

// Every literal in src/ shaped like a key of one of the table's sections ("shop.title") must
// be a key of the table, and every text of the table is named somewhere.
TEST(GameTextsTest, EveryKeyTheCodeNamesIsInTheTableAndEveryTextIsUsed) {
  TextTable table = AssetTable();
  std::set<std::string> sections;
  // The section is the part before the first dot, so "shop.title" adds "shop".
  for (const std::string& key : table.Keys("en")) sections.insert(key.substr(0, key.find('.')));
  // Matches a whole quoted literal and splits it at its first dot. The raw string needs its own
  // delimiter because the pattern itself contains a parenthesis followed by a quote, which would
  // otherwise end it.
  static const std::regex literal(R"re("([a-z][A-Za-z0-9]*)\.([A-Za-z0-9.]+)")re");
  std::set<std::string> named;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kRepository / "src")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream contents;
    contents << in.rdbuf();
    const std::string code = contents.str();
    for (std::sregex_iterator i(code.begin(), code.end(), literal), end; i != end; ++i) {
      // Other dotted literals, such as file names, are passed over when their first part is no
      // section of the table.
      if (!sections.count((*i)[1].str())) continue;
      const std::string key = (*i)[1].str() + "." + (*i)[2].str();
      // The search reads source as plain text, so a key must stand there as one whole literal, as
      // "flag.mine" does. One joined together from pieces at run time would be reported as unused.
      named.insert(key);
      EXPECT_TRUE(table.Has("en", key)) << key << " in " << entry.path().filename();
    }
  }
  for (const std::string& key : table.Keys("en"))
    EXPECT_TRUE(named.count(key)) << key << " is named nowhere in src/";
}

// Has no SetUp of its own, because each test boots with the device language it wants to try.
class TextsLookupTest : public testing_support::ServiceFixture {};

TEST_F(TextsLookupTest, TextsFollowTheStartUpLanguageInItsFont) {
  namespace Texts = quillavo::Texts;
  // The last row covers a device language the game has no texts for, which falls back to English.
  const std::tuple<const char*, Language, const char*> cases[] = {
      {"ko", Language::Korean, "물고기 상점"},
      {"ja", Language::Japanese, "魚のお店"},
      {"en", Language::English, "Fish Shop"},
      {"fr", Language::English, "Fish Shop"},
  };
  for (const auto& [device, language, title] : cases) {
    Boot(device);
    ASSERT_EQ(Texts::Current(), language) << device;
    EXPECT_EQ(Texts::Get("shop.title"), title) << device;
    // Format is given its language outright, so the result stays English whatever the device
    // language is.
    EXPECT_EQ(Texts::Format("dig.fishes", Language::English, {"4"}), "Find 4 fishes.");
  }
  Boot("ja");
  EXPECT_EQ(Texts::FontOf(Language::Japanese), "PixelMplus12-Bold");
  // The Korean and English fonts are read from the save service, while the Japanese one comes from
  // the text table.
  save().korFont = "KoreanFont";
  save().engFont = "";
  engine::GameObject& o = engine->Create("label");
  auto& text = o.AddComponent<engine::Text>();
  text.font = "SceneFont";
  Texts::Show(text, "shop.title", Language::Korean);
  EXPECT_EQ(text.text, "물고기 상점");
  EXPECT_EQ(text.font, "KoreanFont");
  // Shown after the Korean text on purpose: the font left in place is the one set last,
  // KoreanFont, and not the label's first one, SceneFont.
  Texts::Show(text, "shop.title", Language::English);
  EXPECT_EQ(text.text, "Fish Shop");
  EXPECT_EQ(text.font, "KoreanFont") << "no English font named: the text keeps its own";
  Texts::Show(text, "shop.title", Language::Japanese);
  EXPECT_EQ(text.font, "PixelMplus12-Bold");
  EXPECT_TRUE(Texts::Table().missing().empty());
}

}  // namespace
