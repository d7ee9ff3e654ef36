// The save store in broken folders: read-only, full, a database that is a folder, a file that
// is no database, a damaged database and one another program holds locked. What can be read
// is read; nothing is ever written over what is there.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/FileBytes.h"
#include "platform/SaveStore.h"
#include "platform/SmallDisk.h"
#include "platform/TempFolder.h"

using platform::SaveStore;

namespace {

// Every change a store can be asked for is refused, and the file stays byte for byte.
void ExpectNothingWritten(SaveStore& store, const std::string& path) {
  const std::string before = testing_support::FileBytes(path);
  EXPECT_FALSE(store.isWritable());
  EXPECT_FALSE(store.StoreAsync("data", "over"));
  EXPECT_FALSE(store.Store("data", "over"));
  EXPECT_FALSE(store.RemoveAsync("data"));
  EXPECT_FALSE(store.Remove("data"));
  EXPECT_FALSE(store.Move("data", "elsewhere"));
  store.Flush();  // nothing to wait for
  EXPECT_EQ(store.failedWrites(), 0);
  EXPECT_EQ(testing_support::FileBytes(path), before);
}

// A database holding `value` under "data": closed cleanly, or as a killed game leaves it, the
// newest value only in the journal beside it.
void MakeRecord(const std::string& path, const std::string& value, bool killed) {
  if (!killed) {
    SaveStore store(path);
    ASSERT_TRUE(store.Store("data", value));
    return;
  }
  {
    SaveStore store(path);
    ASSERT_TRUE(store.Store("data", "older"));
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* store = new SaveStore(path);  // never closed
    _exit(store->Store("data", value) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
}

TEST(SaveStoreBrokenFolderTest, AReadOnlyFolderIsReadAndNeverWritten) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "left by a kill, the newest record in the journal" : "closed cleanly");
    testing_support::SmallDisk disk(1 << 20);
    if (!disk.mounted()) GTEST_SKIP() << testing_support::SmallDisk::kSkipReason;
    const std::string path = disk.File("save.db");
    MakeRecord(path, "the record", killed);
    ASSERT_TRUE(disk.SetReadOnly(true));
    SaveStore store(path);
    EXPECT_EQ(store.access(), SaveStore::Access::ReadOnly);
    EXPECT_EQ(store.Load("data"), "the record");
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"data"}));
    ExpectNothingWritten(store, path);
  }
}

TEST(SaveStoreBrokenFolderTest, AFullDiskIsReadAndItsRecordOutlivesTheWritesItRefuses) {
  testing_support::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << testing_support::SmallDisk::kSkipReason;
  const std::string path = disk.File("save.db");
  MakeRecord(path, "the record", false);
  disk.Fill();
  {
    SaveStore store(path);
    ASSERT_TRUE(store.isOpen());
    EXPECT_EQ(store.Load("data"), "the record");
    // Whether the side files still fit decides how it opens; a write never gets through.
    if (store.isWritable()) {
      store.StoreAsync("data", std::string(200 * 1024, 'n'));
      store.Flush();
      EXPECT_EQ(store.failedWrites(), 1);
      EXPECT_EQ(store.Load("data"), "the record");
    }
  }
  disk.Free();
  SaveStore store(path);
  EXPECT_TRUE(store.isWritable());
  EXPECT_EQ(store.Load("data"), "the record");
}

TEST(SaveStoreBrokenFolderTest, ADiskThatFillsDuringPlayKeepsTheLastGoodRecord) {
  testing_support::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << testing_support::SmallDisk::kSkipReason;
  const std::string path = disk.File("save.db");
  {
    SaveStore store(path);
    ASSERT_TRUE(store.Store("data", "good"));
    disk.Fill();
    EXPECT_TRUE(store.StoreAsync("data", std::string(200 * 1024, 'a')));
    EXPECT_TRUE(store.StoreAsync("other", std::string(200 * 1024, 'b')));
    store.Flush();
    EXPECT_EQ(store.failedWrites(), 2);
    EXPECT_EQ(store.Load("data"), "good");  // not the write that failed
    EXPECT_FALSE(store.Has("other"));
    disk.Free();
    EXPECT_TRUE(store.Store("data", "after"));  // room again: saving goes on
  }
  SaveStore store(path);
  EXPECT_EQ(store.Load("data"), "after");
}

// Folders whose database cannot be read at all: the store stays closed and leaves them as
// they were.
TEST(SaveStoreBrokenFolderTest, WhatIsNoDatabaseStaysAsItWas) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("save.db");
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a folder", [&] { std::filesystem::create_directory(path); }},
      {"garbage", [&] { std::ofstream(path, std::ios::binary) << std::string(5000, '\x9c'); }},
      {"a text",
       [&] { std::ofstream(path) << "{\"fishAmount\": 12, \"maxHP\": 3}  some notes\n"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(path);
    c.make();
    const std::string before = testing_support::FileBytes(path);
    {
      SaveStore store(path);
      EXPECT_EQ(store.access(), SaveStore::Access::Closed);
      EXPECT_TRUE(store.LoadChecked("data").failed);
      ExpectNothingWritten(store, path);
    }
    EXPECT_EQ(testing_support::FileBytes(path), before);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"save.db"}));  // no side files either
  }
}

TEST(SaveStoreBrokenFolderTest, ADamagedDatabaseIsNeverWrittenTo) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("save.db");
  {
    SaveStore store(path);
    ASSERT_TRUE(store.Store("data", std::string(20000, 'r')));  // pages of its own
    ASSERT_TRUE(store.Store("small", "s"));
  }
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(4096);  // the table's first page, where its rows begin
    file << std::string(200, '\xee');
  }
  SaveStore store(path);
  EXPECT_NE(store.access(), SaveStore::Access::ReadWrite);
  ExpectNothingWritten(store, path);
}

// Another program holds the database with an exclusive lock while the game starts.
TEST(SaveStoreBrokenFolderTest, ALockedDatabaseIsNotReadAroundItsLockNorWrittenAfterIt) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("save.db");
  MakeRecord(path, "the record", false);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                         "UPDATE records SET value = 'halfway' WHERE key = 'data';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  SaveStore store(path);
  EXPECT_EQ(store.access(), SaveStore::Access::Closed);
  EXPECT_TRUE(store.LoadChecked("data").failed);

  // The lock goes: the store that could not read the record never writes it.
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close_v2(other);
  EXPECT_FALSE(store.Store("data", "over"));
  EXPECT_FALSE(store.StoreAsync("data", "over"));
  store.Flush();
  SaveStore later(path);
  EXPECT_EQ(later.Load("data"), "the record");
}

// A lock that lets readers through (another program writing, as WAL allows) is read through.
TEST(SaveStoreBrokenFolderTest, AWriteLockStillLetsTheRecordBeRead) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("save.db");
  MakeRecord(path, "the record", false);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "BEGIN IMMEDIATE; UPDATE records SET value = 'halfway' WHERE key = "
                         "'data';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  SaveStore store(path);
  EXPECT_TRUE(store.isOpen());
  EXPECT_EQ(store.Load("data"), "the record");
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close_v2(other);
}

}  // namespace
