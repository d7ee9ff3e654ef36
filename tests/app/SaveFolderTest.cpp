// The save service on a broken save folder: the game starts and plays on what it could read,
// tells the player once that progress cannot be saved, and never writes over what it found.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/ServiceFixture.h"
#include "app/Texts.h"
#include "platform/FileBytes.h"
#include "platform/SmallDisk.h"

using quillavo::SaveManager;
using json = nlohmann::ordered_json;

namespace {

const std::string kRecord = R"({"fishAmount": 77, "maxHP": 6, "pen": 2, "nickName": "cat"})";

class SaveFolderTest : public testing_support::ServiceFixture {
 protected:
  // A database at `path` holding kRecord.
  static void MakeRecord(const std::string& path) {
    platform::SaveStore store(path);
    ASSERT_TRUE(store.Store("data", kRecord));
  }

  std::vector<platform::Alert> Alerts() { return services->alerts().shown(); }

  void ExpectToldOnce(const char* title = "Cannot save") {
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].title, title);
    EXPECT_EQ(Alerts()[0].message,
              "Progress cannot be saved. You can play on, but nothing from now on will be kept.")
        << "in English";
  }

  // Plays on and asks for every kind of save: a save point, a scene left, a pause.
  void PlayAndSave() {
    save().fishAmount += 1;
    save().Save();
    save().SaveAtEndOfFrame();
    Steps(3);
    save().OnApplicationPause(true);
    save().LoadScene("MineSweeper");
    Steps(3);
  }
};

TEST_F(SaveFolderTest, AFolderThatHoldsNoDatabaseStartsFreshAndIsLeftAsItWas) {
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"save.db is a folder", [&] { std::filesystem::create_directory(savePath); }},
      {"a garbage file", [&] { std::ofstream(savePath) << std::string(3000, '\x9c') << "\n"; }},
      {"a damaged database",
       [&] {
         MakeRecord(savePath);
         std::fstream file(savePath, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(4096);
         file << std::string(200, '\xee');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(savePath);
    c.make();
    const std::string before = testing_support::FileBytes(savePath);
    Boot("en");
    EXPECT_FALSE(save().saving());
    EXPECT_EQ(save().maxHP, 3);
    EXPECT_EQ(save().pen, 1);
    ExpectToldOnce();
    PlayAndSave();
    save().Load();
    EXPECT_EQ(Alerts().size(), 1u);  // once a start
    engine.reset();
    services.reset();
    EXPECT_EQ(testing_support::FileBytes(savePath), before);
  }
}

TEST_F(SaveFolderTest, TheNoticeIsInTheStartUpLanguage) {
  std::filesystem::create_directory(savePath);
  const std::pair<const char*, const char*> cases[] = {
      {"ko", "저장할 수 없음"}, {"ja", "保存できません"}, {"fr", "Cannot save"}};
  for (const auto& [device, title] : cases) {
    Boot(device);
    ASSERT_EQ(Alerts().size(), 1u) << device;
    EXPECT_EQ(Alerts()[0].title, title);
    EXPECT_EQ(Alerts()[0].button, quillavo::Texts::Get("alert.ok"));
  }
}

// Another program holds the database locked while the game starts, and lets it go later.
TEST_F(SaveFolderTest, ALockedDatabaseIsNeverClobberedWhenItsLockGoes) {
  MakeRecord(savePath);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(savePath.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; UPDATE records SET value = value;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  Boot("en");
  ExpectToldOnce();
  EXPECT_FALSE(save().saving());
  EXPECT_EQ(save().maxHP, 3);  // nothing could be read
  sqlite3_close_v2(other);
  PlayAndSave();
  EXPECT_EQ(Alerts().size(), 1u);
  engine.reset();
  services.reset();
  platform::SaveStore later(savePath);
  EXPECT_EQ(later.Load("data"), kRecord);
}

TEST_F(SaveFolderTest, AReadOnlyFolderIsPlayedOnWhatItHolds) {
  testing_support::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << testing_support::SmallDisk::kSkipReason;
  savePath = disk.File("save.db");
  MakeRecord(savePath);
  ASSERT_TRUE(disk.SetReadOnly(true));
  Boot("en");
  EXPECT_EQ(save().fishAmount, 77);
  EXPECT_EQ(save().maxHP, 6);
  EXPECT_EQ(save().nickName, "cat");
  EXPECT_FALSE(save().saving());
  ExpectToldOnce();
  PlayAndSave();
  EXPECT_EQ(Alerts().size(), 1u);
  engine.reset();
  services.reset();
  ASSERT_TRUE(disk.SetReadOnly(false));
  platform::SaveStore later(savePath);
  EXPECT_EQ(later.Load("data"), kRecord);
}

TEST_F(SaveFolderTest, AFullDiskIsPlayedOnWhatItHoldsAndToldOnce) {
  testing_support::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << testing_support::SmallDisk::kSkipReason;
  savePath = disk.File("save.db");
  MakeRecord(savePath);
  disk.Fill();
  Boot("en");
  EXPECT_EQ(save().fishAmount, 77);
  // Told at start when the store could not be set up for writing, else at the first save the
  // disk refused.
  save().nickName = std::string(100000, 'n');  // more than the disk could ever take
  for (int i = 0; i < 3; ++i) PlayAndSave();
  ExpectToldOnce();
  engine.reset();
  services.reset();
  disk.Free();
  platform::SaveStore later(savePath);
  EXPECT_EQ(later.Load("data"), kRecord);
}

TEST_F(SaveFolderTest, ADiskThatFillsDuringPlayIsToldOnceAndTheLastGoodRecordStays) {
  testing_support::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << testing_support::SmallDisk::kSkipReason;
  savePath = disk.File("save.db");
  Boot("en");
  save().fishAmount = 40;
  save().Save();
  Steps(2);
  store().Flush();
  EXPECT_TRUE(Alerts().empty());
  const std::string good = store().Load("data").value_or("");

  disk.Fill();
  save().nickName = std::string(100000, 'n');
  for (int i = 0; i < 3; ++i) PlayAndSave();
  ExpectToldOnce();
  EXPECT_TRUE(save().saving());  // a disk may get room again
  engine.reset();
  services.reset();
  disk.Free();
  platform::SaveStore later(savePath);
  EXPECT_EQ(later.Load("data"), good);
  EXPECT_EQ(json::parse(good)["fishAmount"], 40);
}

// Another program holds the write lock while the game starts: a record it must keep aside
// before the next save replaces it cannot be kept, so nothing replaces it.
TEST_F(SaveFolderTest, ARecordThatCannotBeKeptAsideIsNeverReplaced) {
  const std::string cases[] = {"{\"fishAmount\": 12", R"({"fishAmount": -12})"};
  for (const std::string& found : cases) {
    SCOPED_TRACE(found);
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directories(folder.path());
    {
      platform::SaveStore early(savePath);
      ASSERT_TRUE(early.Store("data", found));
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(savePath.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    Boot("en");
    ExpectToldOnce();
    EXPECT_FALSE(save().saving());
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close_v2(other);
    PlayAndSave();
    EXPECT_EQ(store().Load("data"), found);
    EXPECT_TRUE(store().Keys("data.").empty());
    engine.reset();
    services.reset();
  }
}

}  // namespace
