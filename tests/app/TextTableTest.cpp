// The text table: a language's texts read from its own file, a missing key taken from English
// and then Korean, a key no language has shown as itself and remembered, a language's font
// line, a fourth language that is one more file, and placeholders filled by place.
#include "app/TextTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>

#include "engine/Assets.h"
#include "platform/TempFolder.h"

namespace {

using quillavo::FillPlaceholders;
using quillavo::TextTable;

// Writes small language files into a temporary folder and asks a TextTable for texts through a
// reader rooted there. The starting files hold different keys, and a shared key has a different
// text in each, so the text that comes back tells which language answered. A test that needs other
// files calls Write before it asks the table for anything. The placeholder cases at the end use
// neither files nor a table.
class TextTableTest : public ::testing::Test {
 protected:
  testing_support::TempFolder folder;

  TextTableTest() {
    // An ofstream does not create folders, so this one must exist before the first Write.
    std::filesystem::create_directories(folder.path() / "texts");
    Write("ko", R"({"a.only": "한국어만", "a.both": "둘 다", "a.all": "모두"})");
    Write("en", R"({"a.both": "Both", "a.all": "All", "a.english": "English only"})");
    Write("ja", R"({"a.all": "すべて", "font": "JapaneseFace"})");
  }
  void Write(const std::string& code, const std::string& contents) {
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a table reads it. Writing a code again replaces its file.
    std::ofstream(folder.File("texts/" + code + ".json")) << contents;
  }
  TextTable Table() {
    // The folder's path is copied into the reader, which lives on inside the returned table. The
    // table asks for paths such as "texts/ja.json".
    return TextTable([root = folder.path().string()](const std::string& path) {
      return engine::Assets::ReadFile(root + "/" + path);
    });
  }
};

TEST_F(TextTableTest, AMissingKeyFallsBackToEnglishThenKorean) {
  TextTable table = Table();
  // "a.both" exists in Korean and in English; Japanese gets "Both", which fixes English as the
  // first fallback.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"ja", "a.all", "すべて"},
      {"ja", "a.both", "Both"},
      {"ja", "a.only", "한국어만"},
      {"ja", "a.english", "English only"},
      {"ko", "a.english", "English only"},
      {"en", "a.only", "한국어만"},
      {"ko", "a.all", "모두"},
  };
  for (const auto& [code, key, text] : cases) EXPECT_EQ(table.Get(code, key), text) << code << key;
  // A text found through a fallback does not count as missing.
  EXPECT_TRUE(table.missing().empty());
  EXPECT_TRUE(table.Has("ja", "a.all"));
  EXPECT_FALSE(table.Has("ja", "a.both")) << "Has looks at the language's own file only";
}

TEST_F(TextTableTest, AKeyNoLanguageHasShowsAsItselfAndIsRemembered) {
  TextTable table = Table();
  EXPECT_EQ(table.Get("ja", "shop.titel"), "shop.titel");
  EXPECT_EQ(table.Get("ko", "shop.titel"), "shop.titel");
  // Two languages asked for the same key, yet it is remembered once.
  ASSERT_EQ(table.missing().size(), 1u);
  EXPECT_EQ(*table.missing().begin(), "shop.titel");
}

TEST_F(TextTableTest, TheFontLineNamesTheFontAndIsNoText) {
  TextTable table = Table();
  EXPECT_EQ(table.Font("ja"), "JapaneseFace");
  // The Korean file has no font line, and the one of another language is not lent to it.
  EXPECT_EQ(table.Font("ko"), "");
  EXPECT_EQ(table.Keys("ja"), std::vector<std::string>{"a.all"});
  EXPECT_EQ(table.Get("ja", "font"), "font") << "the font line is not a text";
}

TEST_F(TextTableTest, AFourthLanguageIsOneMoreFile) {
  Write("fr", R"({"a.all": "Tout", "font": "FrenchFace"})");
  TextTable table = Table();
  EXPECT_EQ(table.Get("fr", "a.all"), "Tout");
  EXPECT_EQ(table.Get("fr", "a.both"), "Both");
  EXPECT_EQ(table.Get("fr", "a.only"), "한국어만");
  EXPECT_EQ(table.Font("fr"), "FrenchFace");
  EXPECT_EQ(table.Keys("fr"), std::vector<std::string>{"a.all"});
  // A language with no file speaks English.
  EXPECT_EQ(table.Get("de", "a.all"), "All");
  EXPECT_TRUE(table.Keys("de").empty());
}

TEST_F(TextTableTest, AnUnreadableFileIsALanguageWithoutTexts) {
  Write("ja", R"({"a.all": "すべて", )");  // cut short
  Write("ko", R"(["not", "an", "object"])");
  Write("en", R"({"a.all": 3, "a.both": "Both", "a.list": ["x"]})");
  TextTable table = Table();
  // The Japanese file holds this text before the break, but a broken file gives nothing. English
  // has a number there and Korean is a list, so the key itself is left.
  EXPECT_EQ(table.Get("ja", "a.all"), "a.all");
  EXPECT_EQ(table.Get("ja", "a.both"), "Both");
  EXPECT_EQ(table.Keys("en"), std::vector<std::string>{"a.both"}) << "only texts are kept";
  EXPECT_TRUE(table.Keys("ko").empty());
}

TEST_F(TextTableTest, ATableWithoutAReaderHasNoTexts) {
  // An empty reader cannot be called, so the table has to answer without trying.
  TextTable table{TextTable::Reader{}};
  EXPECT_EQ(table.Get("en", "a.all"), "a.all");
  EXPECT_EQ(table.Font("ja"), "");
}

TEST(FillPlaceholdersTest, EachPlaceTakesTheValueOfItsNumber) {
  // What cannot be filled stays as written: a number with no value, braces without a number, a
  // brace left open. An empty value does replace its place.
  const std::tuple<const char*, std::vector<std::string>, const char*> cases[] = {
      {"Find {0} fishes.", {"3"}, "Find 3 fishes."},
      {"물고기 {0}마리를 발견했습니다.", {"12"}, "물고기 12마리를 발견했습니다."},
      {"{1} before {0}, {1} again", {"a", "b"}, "b before a, b again"},
      {"no value for {1}", {"a"}, "no value for {1}"},
      {"{x} {} {0", {"a"}, "{x} {} {0"},
      {"ends in {0}", {""}, "ends in "},
      {"", {"a"}, ""},
  };
  for (const auto& [pattern, values, filled] : cases) {
    std::string out;
    // The values are passed as a braced list, whose length is fixed in the source, so each count
    // needs its own call. A case must have one or two values.
    if (values.size() == 1)
      out = FillPlaceholders(pattern, {values[0]});
    else
      out = FillPlaceholders(pattern, {values[0], values[1]});
    EXPECT_EQ(out, filled) << pattern;
  }
}

}  // namespace
