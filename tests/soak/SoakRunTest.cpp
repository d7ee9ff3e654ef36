// Whole soak runs: through the real driver they pass and leave nothing behind; a driver that
// dies, answers an error or reports a sanitizer error fails the run, and a failing run keeps
// its files for the bug report, the replay coming to the failing state again.
#include "SoakRun.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace soak {
namespace {

class SoakRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "soak-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    work = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(work); }
  // A stand-in driver: a shell script that writes `stderrLine` to its error output and answers
  // every line with `answer`.
  std::string FakeDriver(const std::string& stderrLine, const std::string& answer) {
    const std::string path = work + "/fake-driver";
    std::ofstream(path) << "#!/bin/sh\necho '" << stderrLine << "' >&2\nwhile read line; do echo '"
                        << answer << "'; done\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
  RunOptions Options(std::uint64_t seed, int steps) {
    RunOptions o;
    o.seed = seed;
    o.workDir = work;
    o.steps = steps;
    return o;
  }
  std::string work;
};

TEST_F(SoakRunTest, RunsThroughTheDriverPassAndKeepNothing) {
  for (std::uint64_t seed : {3u, 18u}) {  // stages 3 and 2, one of them booted at home or not
    const RunResult r = PlayRun(Options(seed, 25));
    EXPECT_FALSE(r.failed) << "seed " << seed << ": " << r.invariant << ": " << r.detail;
    EXPECT_EQ(r.steps, 25);
    EXPECT_GT(r.frames, 25);
    EXPECT_EQ(r.level, static_cast<int>(seed % 16));
  }
  EXPECT_TRUE(std::filesystem::is_empty(work)) << "a passing run deletes its replay and output";
}

TEST_F(SoakRunTest, ADriverThatDiesFailsTheRunAndKeepsItsOutput) {
  RunOptions o = Options(7, 10);
  o.simPath = "/bin/false";
  const RunResult r = PlayRun(o);
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.invariant, "driver");
  EXPECT_NE(r.detail.find("boot"), std::string::npos) << r.detail;
  EXPECT_TRUE(std::filesystem::exists(r.stderrPath));
}

TEST_F(SoakRunTest, ASanitizerReportFailsARunThatSawNothingWrong) {
  RunOptions o = Options(7, 5);
  o.simPath = FakeDriver("==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x1",
                         R"({"ok":true,"scene":"Nowhere","frame":1})");
  const RunResult r = PlayRun(o);
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.invariant, "sanitizer");
  EXPECT_NE(r.detail.find("heap-use-after-free"), std::string::npos) << r.detail;
  EXPECT_TRUE(std::filesystem::exists(r.stderrPath)) << "the report stays for the bug";
}

TEST_F(SoakRunTest, AnErrorAnswerFailsTheRunNamingTheCommand) {
  RunOptions o = Options(7, 5);
  o.simPath = FakeDriver("", R"({"ok":false,"error":"something broke"})");
  const RunResult r = PlayRun(o);
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.invariant, "driver");
  EXPECT_NE(r.detail.find("something broke"), std::string::npos) << r.detail;
  EXPECT_NE(r.detail.find("\"cmd\":\"boot\""), std::string::npos) << r.detail;
}

TEST_F(SoakRunTest, AFailingRunKeepsAReplayThatComesToTheFailingStateAgain) {
  // The real driver behind a filter that reports one cat flag too few: the first state read
  // after the boot breaks the counters' bound, in the run and again in its replay.
  const std::string filter = work + "/short-of-a-flag";
  std::ofstream(filter) << "#!/bin/sh\nexec \"" << QUILLAVO_SIM_PATH
                        << "\" | sed -u 's/\"fakeflag\":0/\"fakeflag\":-1/g'\n";
  std::filesystem::permissions(filter, std::filesystem::perms::owner_all);
  RunOptions o = Options(2, 5);  // seed 2 boots into stage 2
  o.simPath = filter;
  const RunResult r = PlayRun(o);
  ASSERT_TRUE(r.failed);
  EXPECT_EQ(r.invariant, "counters");
  EXPECT_NE(r.detail.find("hero.fakeflag = -1"), std::string::npos) << r.detail;
  ASSERT_TRUE(std::filesystem::exists(r.replayPath)) << "the replay stays for the bug report";
  EXPECT_GT(std::filesystem::file_size(r.replayPath), 0u);
  EXPECT_EQ(r.reproduced.rfind("yes: the replay comes to the failing state", 0), 0u) << r.reproduced;
}

}  // namespace
}  // namespace soak
