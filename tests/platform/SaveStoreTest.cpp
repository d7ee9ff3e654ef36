// The SQLite save store: round trips, moves, bad paths, and whole values across a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/SaveStore.h"
#include "platform/TempFolder.h"

using platform::SaveStore;

namespace {

class SaveStoreTest : public ::testing::Test {
 protected:
  testing_support::TempFolder folder;
  std::string path = folder.File("nested/save.db");
};

TEST_F(SaveStoreTest, ValuesRoundTripAndOutliveTheConnection) {
  const std::string binary("a\0b\xff\x01", 5);
  {
    SaveStore store(path);
    ASSERT_TRUE(store.isOpen());
    EXPECT_FALSE(store.Has("data"));
    EXPECT_EQ(store.Load("data"), std::nullopt);
    EXPECT_TRUE(store.Store("data", "first"));
    EXPECT_TRUE(store.Store("data", "second"));  // replaces
    EXPECT_TRUE(store.Store("blob", binary));
    EXPECT_TRUE(store.Store("empty", ""));
  }
  SaveStore store(path);
  EXPECT_TRUE(store.Has("data"));
  EXPECT_EQ(store.Load("data"), "second");
  EXPECT_EQ(store.Load("blob"), binary);
  EXPECT_EQ(store.Load("empty"), "");  // an empty value is still a value
  EXPECT_TRUE(store.Remove("data"));
  EXPECT_FALSE(store.Has("data"));
  EXPECT_TRUE(store.Remove("never-there"));
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"blob", "empty"}));
}

TEST_F(SaveStoreTest, MoveRenamesAndReplaces) {
  SaveStore store(path);
  ASSERT_TRUE(store.Store("data", "broken"));
  ASSERT_TRUE(store.Store("kept", "old"));
  EXPECT_TRUE(store.Move("data", "kept"));
  EXPECT_FALSE(store.Has("data"));
  EXPECT_EQ(store.Load("kept"), "broken");
  EXPECT_FALSE(store.Move("data", "elsewhere"));  // nothing to move
  EXPECT_FALSE(store.Has("elsewhere"));
  EXPECT_EQ(store.Keys("ke"), (std::vector<std::string>{"kept"}));
}

TEST_F(SaveStoreTest, AStoreThatCannotOpenAnswersWithValues) {
  std::ofstream(folder.File("plain-file")) << "not a folder";
  for (const std::string& bad : {std::string(), folder.path().string(),
                                 folder.File("plain-file/save.db"), folder.File("plain-file")}) {
    SCOPED_TRACE(bad);
    SaveStore store(bad);
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(store.Store("data", "x"));
    EXPECT_FALSE(store.Has("data"));
    EXPECT_EQ(store.Load("data"), std::nullopt);
    EXPECT_FALSE(store.Move("data", "other"));
    EXPECT_FALSE(store.Remove("data"));
    EXPECT_TRUE(store.Keys().empty());
  }
}

// A record big enough to span many database pages, with a check value that only a whole,
// unmixed record carries.
std::string Record(int serial) {
  nlohmann::json r;
  r["serial"] = serial;
  std::string filler(2000 + (serial % 7) * 3000, static_cast<char>('a' + serial % 26));
  r["filler"] = filler;
  r["check"] = std::to_string(serial) + ":" + std::to_string(filler.size());
  return r.dump();
}

bool WholeRecord(const std::string& bytes) {
  auto r = nlohmann::json::parse(bytes, nullptr, false);
  if (r.is_discarded() || !r.is_object() || !r["serial"].is_number_integer()) return false;
  int serial = r["serial"].get<int>();
  const std::string& filler = r["filler"].get_ref<const std::string&>();
  return r["check"] == std::to_string(serial) + ":" + std::to_string(filler.size()) &&
         filler.find_first_not_of(static_cast<char>('a' + serial % 26)) == std::string::npos;
}

TEST_F(SaveStoreTest, AKillMidWriteLeavesAWholeRecord) {
  {
    SaveStore store(path);
    ASSERT_TRUE(store.Store("data", Record(0)));
  }
  std::mt19937 rng(12345);
  for (int round = 0; round < 8; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      SaveStore store(path);
      int serial = 1 + round * 1000000;
      if (!store.Store("data", Record(serial))) _exit(2);
      char ready = 1;
      if (write(pipeFds[1], &ready, 1) != 1) _exit(2);
      for (;;) store.Store("data", Record(++serial));
    }
    close(pipeFds[1]);
    char ready = 0;
    ASSERT_EQ(read(pipeFds[0], &ready, 1), 1);
    close(pipeFds[0]);
    usleep(
        static_cast<useconds_t>(rng() % 30000));  // the kill lands at an arbitrary point of a write
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    SaveStore store(path);
    auto bytes = store.Load("data");
    ASSERT_TRUE(bytes.has_value()) << "round " << round;
    ASSERT_TRUE(WholeRecord(*bytes)) << "round " << round;
    // Written by this round's child, which had stored at least once before the kill.
    EXPECT_GT(nlohmann::json::parse(*bytes)["serial"].get<int>(), round * 1000000);
  }
}

}  // namespace
