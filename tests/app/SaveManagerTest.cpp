// The save service: first start, languages, the record's round trip and layout, unreadable
// and malformed records, and a second copy of the first scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ctime>

#include "app/ServiceFixture.h"
#include "engine/AudioSource.h"

using quillavo::SaveManager;
using json = nlohmann::ordered_json;

namespace {

// Boots a headless application on a temporary database and drives the save service through its
// live instance. Values are set on it, written with Save or planted in the store as raw text under
// "data", and read back through Load or another Boot. The database path belongs to the fixture and
// outlives a Boot, so a second Boot acts as the next start on the same device. Scribble and
// ExpectFirstStartValues work as a pair: the first sets values a first start does not give, the
// second shows that a load has put the first-start ones back.
class SaveManagerTest : public testing_support::ServiceFixture {
 protected:
  // Checks just the fields that a load without a usable record resets. The fish count and the
  // nickname are left out because such a load does not touch them.
  void ExpectFirstStartValues() {
    EXPECT_EQ(save().maxHP, 3);
    EXPECT_EQ(save().pen, 1);
    EXPECT_EQ(save().rankingPoint, 0);
    EXPECT_FALSE(save().tutorial);
    EXPECT_FALSE(save().moveTuto);
    EXPECT_FALSE(save().tutoArrow);
    EXPECT_FALSE(save().mute);
    EXPECT_FALSE(save().finded);
  }
  // Values unlike every first-start value, so that a load that sets them shows.
  void Scribble() {
    save().maxHP = 9;
    save().pen = 4;
    save().rankingPoint = 50;
    save().tutorial = save().moveTuto = save().tutoArrow = true;
    save().mute = true;
    save().finded = true;
    // Not reset by a load without a record, so the 31 has to survive it.
    save().fishAmount = 31;
  }
};

// French has no Language value of its own: the game language falls to English while systemLanguage
// keeps the device's code as given.
TEST_F(SaveManagerTest, FirstStartOnAFrenchDevice) {
  Boot("fr");
  ASSERT_TRUE(SaveManager::instance);
  EXPECT_EQ(save().language, SaveManager::Language::English);
  EXPECT_EQ(save().systemLanguage, "fr");
  ExpectFirstStartValues();
  EXPECT_EQ(save().getRewards, (std::array<bool, 8>{}));
  EXPECT_EQ(save().ghostMap, (std::array<bool, 5>{}));
  EXPECT_TRUE(save().haveFurniture.empty());
  EXPECT_TRUE(save().nickName.empty());
  EXPECT_FALSE(store().Has("data"));  // nothing is written until a save is asked for
  // The fixture sets the screen to 1 by 1, full screen and 30 frames before the scene loads, so
  // these values can come from nothing but start-up itself.
  const engine::ScreenRequest& screen = engine->screen();
  EXPECT_EQ(screen.width, 1280);
  EXPECT_EQ(screen.height, 800);
  EXPECT_FALSE(screen.fullScreen);
  EXPECT_EQ(screen.targetFrameRate, 60);
  EXPECT_EQ(save().itemKoreaName[0], "쿠션");
  // Items 9 and 10 share one name, so a name does not identify an item's index.
  EXPECT_EQ(save().itemKoreaName[9], save().itemKoreaName[10]);
  EXPECT_EQ(save().itemKoreaName[15], "티비");
}

TEST_F(SaveManagerTest, LanguageFollowsTheDeviceOrTheSetting) {
  const std::pair<std::string, SaveManager::Language> cases[] = {
      {"ko", SaveManager::Language::Korean},  {"ja", SaveManager::Language::Japanese},
      {"en", SaveManager::Language::English}, {"de", SaveManager::Language::English},
      {"zh", SaveManager::Language::English},
  };
  for (const auto& [device, language] : cases) {
    Boot(device);
    EXPECT_EQ(save().language, language) << device;
    EXPECT_EQ(save().systemLanguage, device);
  }
  // The setting is written into the options before the services exist. It wins over the device:
  // "ja" with the setting "ko" gives Korean.
  Boot("ja", [](platform::ServicesOptions& o) { ASSERT_TRUE(o.settings.Set("language", "ko")); });
  EXPECT_EQ(save().language, SaveManager::Language::Korean);
  // A whole locale name is accepted too; the region and the encoding after "ko" do not spoil the
  // match.
  EXPECT_EQ(SaveManager::LanguageFor("ko_KR.UTF-8"), SaveManager::Language::Korean);
}

// Sets the fifteen saved fields to values a load accepts unchanged, so a record made from them
// comes back equal. The range test also relies on these numbers: a refused fishAmount shows as 123
// there, a refused catNumber as 4. The two furniture lists need equal lengths, because a load cuts
// them to matching pairs.
void Fill(SaveManager& s, bool empties) {
  s.fishAmount = 123;
  s.maxHP = 5;
  s.pen = 3;
  s.catNumber = 4;
  s.mute = true;
  s.getRewards = {true, false, true, true, false, false, true, false};
  s.ghostMap = {false, true, false, false, true};
  if (empties) {
    // The Boot before this call has loaded the full lists of the round before, so they must be
    // emptied here for the second round to store empty ones.
    s.haveFurniture.clear();
    s.furniturePosition.clear();
    s.nickName.clear();
  } else {
    s.haveFurniture = {0, 15, 9};
    // 1.5, -2.25 and -100.125 are exact in binary while 0.1, 0.2 and 0.3 are not, so the round
    // trip also covers floats that depend on enough digits being written.
    s.furniturePosition = {{1.5f, -2.25f, 0}, {0.1f, 0.2f, 0.3f}, {-100.125f, 7, -1}};
    s.nickName = "고양이 cat";
  }
  s.tutorial = true;
  s.roomTutorial = true;
  s.moveTuto = true;
  s.tutoArrow = false;
  s.rankingPoint = 9876;
}

TEST_F(SaveManagerTest, AllSavedFieldsComeBackAfterANewStart) {
  // The second round empties what the first one stored.
  for (bool empties : {false, true}) {
    SCOPED_TRACE(empties ? "empty lists and nickname" : "full lists");
    Boot();
    Fill(save(), empties);
    // Taken from the live service before the next Boot destroys it. What the new service reports
    // afterwards has to come from the database.
    json expected = save().Record();
    save().Save();
    Boot();
    EXPECT_EQ(save().Record(), expected);
    // Comparing two records would not notice a field that Record itself leaves out or garbles, so
    // a few members are checked directly as well.
    EXPECT_EQ(save().fishAmount, 123);
    EXPECT_EQ(save().getRewards[3], true);
    EXPECT_EQ(save().haveFurniture.size(), empties ? 0u : 3u);
    EXPECT_EQ(save().nickName, empties ? "" : "고양이 cat");
    if (!empties) {
      EXPECT_EQ(save().furniturePosition[2], (engine::Vector3{-100.125f, 7, -1}));
    }
  }
}

TEST_F(SaveManagerTest, TheRecordHoldsTheFifteenFieldsInOrderWithTheirTypes) {
  Boot();
  Fill(save(), false);
  save().Save();
  auto text = store().Load("data");
  ASSERT_TRUE(text);
  // The alias at the top is ordered_json, which keeps the keys in the order of the text. The plain
  // json type sorts them, and the order check below would then say nothing about the stored
  // layout.
  json record = json::parse(*text);
  std::vector<std::string> keys;
  for (auto it = record.begin(); it != record.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"fishAmount", "maxHP", "pen", "catNumber", "mute",
                                            "getRewards", "ghostMap", "haveFurniture",
                                            "furniturePosition", "tutorial", "roomTutorial",
                                            "moveTuto", "tutoArrow", "nickName", "rankingPoint"}));
  for (const char* k : {"fishAmount", "maxHP", "pen", "catNumber", "rankingPoint"})
    EXPECT_TRUE(record[k].is_number_integer()) << k;
  for (const char* k : {"mute", "tutorial", "roomTutorial", "moveTuto", "tutoArrow"})
    EXPECT_TRUE(record[k].is_boolean()) << k;
  EXPECT_EQ(record["getRewards"].size(), 8u);
  EXPECT_EQ(record["ghostMap"].size(), 5u);
  EXPECT_TRUE(record["getRewards"][0].is_boolean());
  EXPECT_EQ(record["haveFurniture"], json::array({0, 15, 9}));
  // A position is stored as a list of its x, y and z, not as an object with named members.
  EXPECT_EQ(record["furniturePosition"][0], json::array({1.5, -2.25, 0.0}));
  EXPECT_TRUE(record["nickName"].is_string());
}

// This flag is not one of the saved fields, so storing true has no effect on the next start. Load
// has to clear it by itself, on the path with a record and on the one without.
TEST_F(SaveManagerTest, FindedIsFalseAfterEveryStartAndLoad) {
  Boot();
  save().finded = true;
  save().Save();
  Boot();
  EXPECT_FALSE(save().finded);
  save().finded = true;
  save().Load();  // with a record
  EXPECT_FALSE(save().finded);
  ASSERT_TRUE(store().Remove("data"));
  save().finded = true;
  save().Load();  // without one
  EXPECT_FALSE(save().finded);
}

// Load works on the live instance and is a partial reset here, not a new object: fields outside
// the first-start set keep what they held.
TEST_F(SaveManagerTest, NoRecordSetsTheFirstStartValuesAndLeavesTheRest) {
  Boot();
  Scribble();
  save().nickName = "kept";
  save().Load();
  ExpectFirstStartValues();
  EXPECT_EQ(save().fishAmount, 31);
  EXPECT_EQ(save().nickName, "kept");
}

TEST_F(SaveManagerTest, AnUnreadableRecordIsKeptAsideAndTheGameStartsFresh) {
  Boot();
  Fill(save(), false);
  const std::string good = save().Record().dump();
  // The cases fail for different reasons: text that is no JSON, JSON whose top level is not an
  // object, an empty text, and a record cut in half. The last two are well-formed objects and are
  // refused all the same, one for 500 nested lists, the other for a nickname of 1048586
  // characters.
  const std::string cases[] = {
      "not json at all",
      "[1, 2, 3]",
      "\"a text\"",
      "",
      good.substr(0, good.size() / 2),  // cut off mid-write by some other program
      "{\"fishAmount\": " + std::string(500, '[') + std::string(500, ']') + "}",
      "{\"nickName\": \"" + std::string((1 << 20) + 10, 'n') + "\"}",
  };
  for (const std::string& bad : cases) {
    SCOPED_TRACE(bad.substr(0, 30));
    // Keys looks up by leading text, so this removes the record and also the copy kept in the
    // round before. Without it the count of one below would fail from the second case on.
    for (const std::string& key : store().Keys("data")) store().Remove(key);
    ASSERT_TRUE(store().Store("data", bad));
    Scribble();
    // The clock is read on both sides of the load. The copy's key ends in a time in whole seconds,
    // which must lie between the two readings even if a second passes during the load.
    std::time_t before = std::time(nullptr);
    save().Load();
    std::time_t after = std::time(nullptr);
    ExpectFirstStartValues();
    EXPECT_FALSE(store().Has("data"));
    std::vector<std::string> kept = store().Keys("data.unreadable.");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(store().Load(kept[0]), bad);  // nothing is lost
    // What follows the prefix is the time; stoll reads its leading digits.
    long long stamp = std::stoll(kept[0].substr(std::string("data.unreadable.").size()));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);

    save().Save();  // the next save writes a fresh record beside the kept one
    auto fresh = store().Load("data");
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(SaveManager::ParseRecord(*fresh));
    EXPECT_EQ(store().Keys("data.unreadable.").size(), 1u);
  }
  // Two unreadable records in the same second are both kept.
  ASSERT_TRUE(store().Store("data", "broken again"));
  save().Load();
  ASSERT_TRUE(store().Store("data", "and again"));
  save().Load();
  // One copy is left from the last round of the loop, and these two loads add one each.
  EXPECT_EQ(store().Keys("data.unreadable.").size(), 3u);
}

TEST_F(SaveManagerTest, AnUnreadableRecordAtStartUpGivesTheFirstStart) {
  {
    // The damaged record must be in place before Boot, because start-up does the loading. The
    // inner scope closes this store first, so the application opens the database after it.
    platform::SaveStore early(savePath);
    ASSERT_TRUE(early.Store("data", "{\"fishAmount\": 12"));
  }
  Boot();
  ExpectFirstStartValues();
  EXPECT_EQ(store().Keys("data.unreadable.").size(), 1u);
}

TEST_F(SaveManagerTest, AWrongTypedOrMissingFieldKeepsItsValue) {
  Boot();
  save().fishAmount = 11;
  save().maxHP = 4;
  save().catNumber = 1;
  save().nickName = "old";
  save().getRewards.fill(true);
  save().rankingPoint = 8;
  save().roomTutorial = true;
  // Each field here is judged on its own: one of the wrong type leaves the held value alone and
  // does not stop the others from loading. So pen becomes 3 although maxHP beside it is a fraction
  // and is refused.
  ASSERT_TRUE(store().Store("data", R"({"fishAmount": "12", "maxHP": 2.5, "pen": 3,
      "catNumber": 9, "mute": "yes", "getRewards": [true, 1], "ghostMap": [true],
      "nickName": 5, "tutorial": true, "rankingPoint": 4294967296})"));
  save().Load();
  EXPECT_EQ(save().fishAmount, 11);
  EXPECT_EQ(save().maxHP, 4);
  EXPECT_EQ(save().pen, 3);        // well typed: loaded
  EXPECT_EQ(save().catNumber, 1);  // not a cat
  EXPECT_FALSE(save().mute);
  // A short list of flags that is accepted clears the rest to false, as ghostMap shows below.
  // Eight flags still true therefore mean that [true, 1] was refused as a whole, not read up to
  // its bad element.
  EXPECT_EQ(save().getRewards,
            (std::array<bool, 8>{true, true, true, true, true, true, true, true}));
  EXPECT_EQ(save().ghostMap, (std::array<bool, 5>{true, false, false, false, false}));
  EXPECT_EQ(save().nickName, "old");
  EXPECT_TRUE(save().tutorial);
  // 4294967296 is 2 to the power 32; cut down to 32 bits it would become 0, so the limit has to be
  // applied before the value is narrowed to an int.
  EXPECT_EQ(save().rankingPoint, SaveManager::kMaxCounter);  // beyond an int: the top
  EXPECT_TRUE(save().roomTutorial);                          // missing: kept
  EXPECT_TRUE(store().Keys("data.unreadable.").empty());     // a readable record stays in place
}

// Each case changes one field of a whole record the game wrote (and holds: a field not taken
// keeps the value it has); `stored` null removes the field.
TEST_F(SaveManagerTest, StoredNumbersAreReadIntoTheirRangesAndTheRecordAsFoundIsKept) {
  struct Case {
    const char* field;
    json stored;
    json cleaned;  // what the record holds after the load
    bool kept;     // the record as found is kept under a key of its own
  };
  // A null has two uses in the table: as `stored` it erases the field from the record, as
  // `cleaned` it says the field must be absent from the record after the load.
  const json none;  // the field is missing
  // Whole numbers outside a range move to its nearest end: -5 fish become 0. A wrong type or a
  // fraction keeps the held value, and so does a bad catNumber, which is not moved to an end: -1
  // gives 4. Flag lists are filled with false or cut to length, and coordinates stop at 1000
  // either way. Furniture 16 is dropped together with its position. Whatever differs from a clean
  // record, even a lacking or unknown field, makes the load keep the original.
  const Case cases[] = {
      {"fishAmount", 42, 42, false},
      {"fishAmount", -5, 0, true},
      {"fishAmount", 5000000000LL, SaveManager::kMaxCounter, true},
      {"fishAmount", "12", 123, true},
      {"fishAmount", 12.5, 123, true},
      {"fishAmount", none, 123, true},
      {"maxHP", 0, SaveManager::kMinMaxHP, true},
      {"maxHP", -2147483648LL, SaveManager::kMinMaxHP, true},
      {"maxHP", 2147483647, SaveManager::kMaxCounter, true},
      {"maxHP", true, 5, true},
      {"pen", -1, 0, true},
      {"pen", SaveManager::kMaxCounter, SaveManager::kMaxCounter, false},
      {"rankingPoint", json(18446744073709551615ULL), SaveManager::kMaxCounter, true},
      {"rankingPoint", -7, 0, true},
      {"catNumber", 5, 4, true},
      {"catNumber", -1, 4, true},
      {"mute", 1, true, true},
      {"getRewards", json::array({true, true}),
       json::array({true, true, false, false, false, false, false, false}), true},
      {"ghostMap", json::array({false, true, false, false, true, true}),
       json::array({false, true, false, false, true}), true},
      {"nickName", json::array({"x"}), "고양이 cat", true},
      {"haveFurniture", json::array({0, 16, 9}), json::array({0, 9}), true},
      {"furniturePosition",
       json::array({json::array({1e30, -1e30, 2}), json::array({0.5, 0.25, 0}),
                    json::array({-100.125, 7, -1})}),
       json::array({json::array({1000.0, -1000.0, 2.0}), json::array({0.5, 0.25, 0.0}),
                    json::array({-100.125, 7.0, -1.0})}),
       true},
      {"aFieldOfAnotherGame", 1, none, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.stored.dump());
    Boot();
    // Gives the service the same values as the record, so the altered field is the one place where
    // the two can differ.
    Fill(save(), false);
    json record = save().Record();
    if (c.stored.is_null())
      record.erase(c.field);
    else
      record[c.field] = c.stored;
    // Kept as text, not as parsed JSON, since the copy must match the stored record character for
    // character.
    const std::string found = record.dump();
    ASSERT_TRUE(store().Store("data", found));
    save().Load();  // over the values of the record the game holds
    const json after = save().Record();
    if (c.cleaned.is_null())
      EXPECT_FALSE(after.contains(c.field));
    else
      EXPECT_EQ(after[c.field], c.cleaned);
    const std::vector<std::string> kept = store().Keys(SaveManager::kOriginalPrefix);
    EXPECT_EQ(kept.size(), c.kept ? 1u : 0u);
    if (c.kept && kept.size() == 1) {
      EXPECT_EQ(store().Load(kept[0]), found);  // untouched
    }
    // Load reads and sets aside but does not rewrite "data". The cleaned values reach the store
    // with the next Save, and saving stays on with no alert shown.
    EXPECT_EQ(store().Load("data"), found);  // until the next save
    EXPECT_TRUE(save().saving());
    EXPECT_TRUE(services->alerts().shown().empty());

    // A save replaces the record with the one read, the kept one stays, and a second start
    // keeps nothing more.
    save().Save();
    Boot();
    EXPECT_EQ(save().Record(), after);
    EXPECT_EQ(store().Keys(SaveManager::kOriginalPrefix), kept);
    // Clears the record and its kept copies, so the next case boots on an empty database and
    // counts copies from none.
    for (const std::string& key : store().Keys("data")) ASSERT_TRUE(store().Remove(key));
  }
}

TEST_F(SaveManagerTest, EveryRecordFoundChangedIsKeptOnceAndNoneIsOverwritten) {
  Boot();
  const std::string first = R"({"fishAmount": -1})", second = R"({"fishAmount": -2})";
  // The last entry repeats the first text after a different one has been kept. A check against the
  // latest copy alone would store it again and leave three copies instead of two.
  for (const std::string& found : {first, first, second, first}) {
    ASSERT_TRUE(store().Store("data", found));
    save().Load();
  }
  std::vector<std::string> kept;
  for (const std::string& key : store().Keys(SaveManager::kOriginalPrefix))
    kept.push_back(store().Load(key).value_or(""));
  // The order of the keys promises nothing about the texts, so they are sorted; "-1" comes before
  // "-2" by character.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{first, second}));
}

TEST_F(SaveManagerTest, AdditionsToTheSavedCountersStayInTheirRanges) {
  Boot();
  using Add = void (SaveManager::*)(int);
  // Pointers to the field and to its adding method let one loop serve the four counters.
  struct Case {
    const char* name;
    int SaveManager::*field;
    Add add;
    int start, amount, expected;
  };
  const int top = SaveManager::kMaxCounter;
  // Sums past an end stop there: top - 1 plus 6 would be top + 5 and gives top, 3 minus 5 gives 0,
  // and 2 hearts minus 10 give kMinMaxHP, not 0. The INT_MAX rows would overflow a plain int sum,
  // so the limit cannot be applied after adding in int.
  const Case cases[] = {
      {"fish", &SaveManager::fishAmount, &SaveManager::AddFish, 3, 2, 5},
      {"fish", &SaveManager::fishAmount, &SaveManager::AddFish, top - 1, 6, top},
      {"fish", &SaveManager::fishAmount, &SaveManager::AddFish, top, INT_MAX, top},
      {"fish", &SaveManager::fishAmount, &SaveManager::AddFish, 3, -5, 0},
      {"fish", &SaveManager::fishAmount, &SaveManager::AddFish, 0, INT_MIN, 0},
      {"pens", &SaveManager::pen, &SaveManager::AddPens, top, 1, top},
      {"hearts", &SaveManager::maxHP, &SaveManager::AddMaxHP, top, 1, top},
      {"hearts", &SaveManager::maxHP, &SaveManager::AddMaxHP, 2, -10, SaveManager::kMinMaxHP},
      {"points", &SaveManager::rankingPoint, &SaveManager::AddRankingPoints, top - 3, INT_MAX, top},
      {"points", &SaveManager::rankingPoint, &SaveManager::AddRankingPoints, 10, -20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.start) + " + " +
                 std::to_string(c.amount));
    save().*c.field = c.start;
    (save().*c.add)(c.amount);
    EXPECT_EQ(save().*c.field, c.expected);
  }
}

TEST_F(SaveManagerTest, ArraysKeepTheirShape) {
  Boot();
  struct Case {
    const char* record;
    std::vector<int> furniture;
    std::vector<engine::Vector3> positions;
    std::array<bool, 8> rewards;
  };
  const std::array<bool, 8> none{};
  // An id and its position stand or fall together, whichever of them is bad. In the fourth record
  // 16 and -1 are out of range and 2.0 is not an integer, so 1 keeps (0,0,0) and 2 keeps (3,3,3),
  // the position at its own index. In the fifth, two malformed positions take ids 4 and 5 with
  // them, while an object with x, y and z is accepted.
  const Case cases[] = {
      {R"({"getRewards": [true,true,true,true,true,true,true,true,true,true]})",
       {7, 8},
       {{7, 7, 7}, {8, 8, 8}},
       {true, true, true, true, true, true, true, true}},
      {R"({"getRewards": [true, true]})",
       {7, 8},
       {{7, 7, 7}, {8, 8, 8}},
       {true, true, false, false, false, false, false, false}},
      {R"({"haveFurniture": [1, 2, 3], "furniturePosition": [[0,0,0], [1,1,1]]})",
       {1, 2},
       {{0, 0, 0}, {1, 1, 1}},
       none},
      {R"({"haveFurniture": [1, 16, -1, 2, 2.0],
           "furniturePosition": [[0,0,0], [1,1,1], [2,2,2], [3,3,3], [4,4,4]]})",
       {1, 2},
       {{0, 0, 0}, {3, 3, 3}},
       none},
      {R"({"haveFurniture": [4, 5, 6],
           "furniturePosition": [[0,0], "x", {"x": 1.5, "y": 2, "z": -3}]})",
       {6},
       {{1.5f, 2, -3}},
       none},
      {R"({"furniturePosition": [[9,9,9]]})", {7}, {{9, 9, 9}}, none},  // lists stay parallel
      {R"({"haveFurniture": {"0": 1}, "furniturePosition": 3})",
       {7, 8},
       {{7, 7, 7}, {8, 8, 8}},
       none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // Starting values are set again for each record, because a load leaves fields it does not take
    // as they were and results would leak into the next case.
    save().getRewards = {};
    save().haveFurniture = {7, 8};
    save().furniturePosition = {{7, 7, 7}, {8, 8, 8}};
    ASSERT_TRUE(store().Store("data", c.record));
    save().Load();
    EXPECT_EQ(save().getRewards, c.rewards);
    EXPECT_EQ(save().haveFurniture, c.furniture);
    EXPECT_EQ(save().furniturePosition, c.positions);
  }
}

TEST_F(SaveManagerTest, AStoreThatCannotOpenIsNoCrash) {
  // The save path names the folder itself, so no database file can be opened there.
  Boot("fr", [this](platform::ServicesOptions& o) { o.savePath = folder.path().string(); });
  ASSERT_FALSE(store().isOpen());
  ExpectFirstStartValues();
  save().fishAmount = 3;
  save().Save();
  save().Load();
  // With no store to read, Load behaves as it does without a record: the fish count stays and the
  // first-start values are set.
  EXPECT_EQ(save().fishAmount, 3);
  ExpectFirstStartValues();
}

TEST_F(SaveManagerTest, WithoutServicesSavesAreSkipped) {
  Boot();
  // The reverse of the fixture's usual order: the services go while the engine and the save
  // service live on and are still called.
  services.reset();  // no current services
  save().Save();
  save().maxHP = 7;
  save().Load();
  // The 7 was set after the skipped save; the return to 3 shows that Load took the path without a
  // record.
  EXPECT_EQ(save().maxHP, 3);
}

TEST_F(SaveManagerTest, ASecondCopyOfTheFirstSceneLeavesTheFirstInstance) {
  Boot();
  Steps(2);
  quillavo::SaveManager* first = &save();
  quillavo::AudioManager* firstAudio = &audio();
  save().fishAmount = 5;
  save().Save();
  const auto stored = store().Load("data");
  // The store now holds 5 and the live service 42, so a second load or an unasked save during the
  // scene change would show in one of the two.
  save().fishAmount = 42;  // changed in a run, not saved yet
  audio().SoundMute(false);
  ASSERT_TRUE(audio().sound->isPlaying());

  // Loading "Home" again builds a second pair of service objects. They have to give way to the
  // first pair, and the counts below leave out objects already waiting to be destroyed.
  engine->LoadScene("Home");
  Steps(3);
  EXPECT_EQ(&save(), first);
  EXPECT_EQ(&audio(), firstAudio);
  EXPECT_EQ(save().fishAmount, 42);
  EXPECT_EQ(store().Load("data"), stored);
  EXPECT_EQ(CountObjects("SaveManager"), 1);
  EXPECT_EQ(CountObjects("AudioManager"), 1);
  // Silenced again.
  for (engine::GameObject* child : audio().transform().children())
    EXPECT_FALSE(child->activeSelf()) << child->name;
  EXPECT_FALSE(audio().sound->isPlaying());
  // The removed copy must not take the named operation away with it. The 42 in the store then
  // proves that the call reached the first instance with its unsaved change.
  EXPECT_TRUE(engine->operations().Call("SaveManager.Save"));  // still bound to the first
  EXPECT_EQ(json::parse(*store().Load("data"))["fishAmount"], 42);
}

TEST_F(SaveManagerTest, ServicesSurviveSceneChangesAndFollowTheCamera) {
  Boot();
  Steps(1);
  quillavo::SaveManager* first = &save();
  engine::Camera* homeCamera = save().mainCam.get();
  ASSERT_NE(homeCamera, nullptr);
  // "MineSweeper" builds a camera and a music starter but no services, so the ones found
  // afterwards were carried over in the persistent scene.
  save().LoadScene("MineSweeper");
  Steps(2);
  EXPECT_EQ(engine->activeScene().name(), "MineSweeper");
  EXPECT_EQ(&save(), first);
  EXPECT_EQ(&save().gameObject().scene(), &engine->persistentScene());
  EXPECT_EQ(&audio().gameObject().scene(), &engine->persistentScene());
  ASSERT_NE(save().mainCam.get(), nullptr);
  EXPECT_EQ(save().mainCam.get(), engine::Camera::main());
  // The Home camera belongs to the scene that was left, so the service has to look up its camera
  // again after a change.
  EXPECT_EQ(&save().mainCam->gameObject().scene(), &engine->activeScene());
}

TEST_F(SaveManagerTest, GoToReviewPlaysPaAndOpensTheStoreLink) {
  Boot("fr", [](platform::ServicesOptions& o) {
    ASSERT_TRUE(o.settings.Set("storeLink", "https://store.example/quillavo"));
  });
  Steps(1);
  audio().SoundMute(false);
  // Empties the list of sounds played so far, so that what start-up and unmuting started is not
  // counted with the effect.
  engine->audio().TakePlayed();
  save().GoToReview();
  EXPECT_EQ(engine->audio().TakePlayed(), (std::vector<std::string>{"effect:Pa"}));
  EXPECT_EQ(services->storePage().Take(),
            (std::vector<std::string>{"https://store.example/quillavo"}));
}

}  // namespace
