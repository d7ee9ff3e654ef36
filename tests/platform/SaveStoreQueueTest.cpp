// The save store's write queue: changes reach the disk in the order they were asked for, a
// burst of one key is written once, reads see what was queued, Flush and the end of the store
// leave everything on disk, and many threads may use one store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/SaveStore.h"
#include "platform/TempFolder.h"

using platform::SaveStore;

namespace {

// Another connection to the same database, as another process would have: it sees only what
// is on disk, logs every change the store makes, and can hold the write lock so that the
// store's worker waits.
class Peer {
 public:
  explicit Peer(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db_, 2000);
  }
  ~Peer() { sqlite3_close_v2(db_); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == 0; }

  void LogChanges() {
    ASSERT_TRUE(
        Exec("CREATE TABLE log (entry TEXT);"
             "CREATE TRIGGER logInsert AFTER INSERT ON records BEGIN "
             "  INSERT INTO log VALUES (new.key || '=' || CAST(new.value AS TEXT)); END;"
             "CREATE TRIGGER logUpdate AFTER UPDATE ON records BEGIN "
             "  INSERT INTO log VALUES (new.key || '=' || CAST(new.value AS TEXT)); END;"
             "CREATE TRIGGER logDelete AFTER DELETE ON records BEGIN "
             "  INSERT INTO log VALUES (old.key || ' removed'); END;"));
  }

  std::vector<std::string> Log() { return Column("SELECT entry FROM log ORDER BY rowid;"); }

  std::optional<std::string> Value(const std::string& key) {
    std::vector<std::string> v =
        Column(("SELECT CAST(value AS TEXT) FROM records WHERE key = '" + key + "';").c_str());
    if (v.empty()) return std::nullopt;
    return v[0];
  }

 private:
  std::vector<std::string> Column(const char* sql) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(st, 0);
      out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(st);
    return out;
  }

  sqlite3* db_ = nullptr;
};

class SaveStoreQueueTest : public ::testing::Test {
 protected:
  testing_support::TempFolder folder;
  std::string path = folder.File("save.db");
};

TEST_F(SaveStoreQueueTest, ChangesKeepTheirOrderABurstIsWrittenOnceAndReadsSeeTheQueue) {
  SaveStore store(path);
  ASSERT_TRUE(store.Store("B", "0"));
  ASSERT_TRUE(store.Store("C", "0"));
  Peer peer(path);
  peer.LogChanges();

  // The peer holds the write lock: the worker is stuck on its first change and everything
  // after it waits in the queue.
  ASSERT_TRUE(peer.Exec("BEGIN IMMEDIATE;"));
  bool gateWritten = false;
  std::thread gate([&] { gateWritten = store.Store("gate", "1"); });
  while (!store.Has("gate")) std::this_thread::yield();  // queued

  EXPECT_TRUE(store.StoreAsync("A", "1"));
  EXPECT_TRUE(store.StoreAsync("A", "2"));  // takes the place of A=1, which has not begun
  EXPECT_TRUE(store.StoreAsync("B", "1"));
  EXPECT_TRUE(store.StoreAsync("A", "3"));  // B=1 is newer than A=2: a write of its own
  EXPECT_TRUE(store.RemoveAsync("C"));
  bool moved = false;
  std::thread mover([&] { moved = store.Move("A", "M"); });  // after everything above

  // Read your writes: the queue, not the disk.
  EXPECT_EQ(store.Load("A"), "3");
  EXPECT_EQ(store.Load("B"), "1");
  EXPECT_FALSE(store.Has("C"));
  EXPECT_EQ(store.Load("C"), std::nullopt);
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"A", "B", "gate"}));
  EXPECT_EQ(peer.Value("A"), std::nullopt);
  EXPECT_EQ(peer.Value("B"), "0");
  EXPECT_EQ(peer.Value("C"), "0");

  ASSERT_TRUE(peer.Exec("COMMIT;"));
  gate.join();
  mover.join();
  store.Flush();
  EXPECT_TRUE(gateWritten);
  EXPECT_TRUE(moved);
  EXPECT_EQ(peer.Log(), (std::vector<std::string>{"gate=1", "A=2", "B=1", "A=3", "C removed", "M=3",
                                                  "A removed"}));
  EXPECT_EQ(store.Load("M"), "3");
  EXPECT_FALSE(store.Has("A"));
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"B", "M", "gate"}));
  EXPECT_EQ(store.failedWrites(), 0);
}

TEST_F(SaveStoreQueueTest, AWaitedChangeIsOnDiskWithEverythingQueuedBeforeIt) {
  SaveStore store(path);
  ASSERT_TRUE(store.Store("table", "made"));
  Peer peer(path);
  for (int i = 0; i < 50; ++i) store.StoreAsync("x" + std::to_string(i % 3), std::to_string(i));
  ASSERT_TRUE(store.Store("y", "2"));
  EXPECT_EQ(peer.Value("x0"), "48");
  EXPECT_EQ(peer.Value("x1"), "49");
  EXPECT_EQ(peer.Value("x2"), "47");
  EXPECT_EQ(peer.Value("y"), "2");
  store.StoreAsync("y", "3");
  EXPECT_TRUE(store.Remove("y"));  // after the queued write, not before it
  EXPECT_EQ(peer.Value("y"), std::nullopt);
}

TEST_F(SaveStoreQueueTest, FlushAndTheStoresEndLeaveEverythingOnDisk) {
  {
    SaveStore store(path);
    for (int i = 0; i < 200; ++i) store.StoreAsync("k" + std::to_string(i % 5), std::to_string(i));
    store.Flush();
    Peer peer(path);
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(peer.Value("k" + std::to_string(k)), std::to_string(195 + k));
    for (int i = 0; i < 100; ++i) store.StoreAsync("late", std::to_string(i));
    store.RemoveAsync("k0");
  }
  Peer peer(path);
  EXPECT_EQ(peer.Value("late"), "99");
  EXPECT_EQ(peer.Value("k0"), std::nullopt);
}

TEST_F(SaveStoreQueueTest, ManyThreadsEachReadTheirOwnWritesAndNoneIsLost) {
  constexpr int kThreads = 4, kWrites = 300;
  std::atomic<int> misreads{0};
  {
    SaveStore store(path);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        const std::string own = "own" + std::to_string(t);
        for (int i = 0; i < kWrites; ++i) {
          const std::string value = std::to_string(t) + ":" + std::to_string(i);
          store.StoreAsync(own, value);
          store.StoreAsync("shared", value);
          if (store.Load(own) != value) ++misreads;
          if (i % 50 == 0) store.Flush();
        }
      });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(store.failedWrites(), 0);
  }
  EXPECT_EQ(misreads.load(), 0);
  SaveStore store(path);
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(store.Load("own" + std::to_string(t)),
              std::to_string(t) + ":" + std::to_string(kWrites - 1));
  const std::string shared = store.Load("shared").value_or("");
  EXPECT_EQ(shared.substr(shared.find(':') + 1), std::to_string(kWrites - 1)) << shared;
}

TEST_F(SaveStoreQueueTest, AClosedStoreQueuesNothing) {
  SaveStore store(folder.path().string());  // a folder is no database
  ASSERT_FALSE(store.isOpen());
  EXPECT_FALSE(store.StoreAsync("data", "x"));
  EXPECT_FALSE(store.RemoveAsync("data"));
  store.Flush();  // returns: there is nothing to wait for
  EXPECT_EQ(store.Load("data"), std::nullopt);
  EXPECT_TRUE(store.Keys().empty());
}

}  // namespace
