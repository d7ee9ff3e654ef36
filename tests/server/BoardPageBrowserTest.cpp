// The board page as a browser shows it: headless Chromium loads the page from a running server
// and hands back its DOM.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>

#include "ChildProcess.h"
#include "Pictures.h"
#include "TestServer.h"

namespace server_test {
namespace {

// Chromium from QUILLAVO_CHROMIUM, else the first "chromium" on PATH; empty when there is none.
std::string FindChromium() {
  // An empty variable counts as unset. A given path is returned unchecked, so one that cannot be
  // run shows up later as exit code 127 from the browser.
  if (const char* given = std::getenv("QUILLAVO_CHROMIUM"); given && *given) return given;
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  std::size_t start = 0;
  for (;;) {
    std::size_t end = folders.find(':', start);
    // On the last folder end is npos, and substr cuts the oversized count at the end of the text.
    std::filesystem::path candidate =
        std::filesystem::path(folders.substr(start, end - start)) / "chromium";
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

// One table row as serialised markup: the cells are not unescaped, so an ampersand in a name is
// still "&amp;" here.
struct Row {
  std::string place, name, points, room;
};

// The rows of the board's table, from Chromium's serialisation of the DOM.
std::vector<Row> RowsOf(const std::string& dom) {
  // The name cell takes no "<", so a name that became an element would keep its row from matching
  // and the row count would come out short. The room cell may hold markup and ends at the first
  // closing pair of tags.
  static const std::regex row(
      R"re(<tr><td class="place">([^<]*)</td><td class="name">([^<]*)</td>)re"
      R"re(<td class="points">([^<]*)</td><td class="room">(.*?)</td></tr>)re");
  std::vector<Row> rows;
  for (auto it = std::sregex_iterator(dom.begin(), dom.end(), row); it != std::sregex_iterator();
       ++it)
    rows.push_back({(*it)[1], (*it)[2], (*it)[3], (*it)[4]});
  return rows;
}

TEST(BoardPageBrowserTest, ChromiumShowsTheRankedRowsWithNamesAsTextAndTheRoomPicture) {
  std::string chromium = FindChromium();
  ASSERT_FALSE(chromium.empty())
      << "headless Chromium is needed for this test: scripts/test installs it (or set "
         "QUILLAVO_CHROMIUM to its path)";

  TestServer server;
  ASSERT_TRUE(server.started()) << server.error();
  auto client = server.Client();
  ASSERT_EQ(client
                .Patch("/.json", R"({"Tom & \"Jerry\"":50,"<script>alert(1)</script>":70})",
                       "application/json")
                ->status,
            200);
  // This request has to follow the first one: the expected order of the two 50-point names rests
  // on it.
  ASSERT_EQ(
      client.Patch("/.json", R"({"mio":50,"고양이":10,"it's":-3})", "application/json")->status,
      200);
  ASSERT_EQ(
      client.Put("/storage/screencapture/Tom%20%26%20%22Jerry%22", TinyPng(), "image/png")->status,
      200);

  testing_support::TempFolder profile;
  std::vector<std::string> arguments = {"--headless",
                                        "--disable-gpu",
                                        "--disable-quic",
                                        "--no-first-run",
                                        "--disable-background-networking",
                                        "--disable-component-update",
                                        "--disable-sync",
                                        "--user-data-dir=" + profile.path().string()};
  // Chromium refuses to start as root while its sandbox is on.
  if (geteuid() == 0) arguments.push_back("--no-sandbox");
  arguments.push_back("--dump-dom");
  arguments.push_back("http://127.0.0.1:" + std::to_string(server.port()) + "/");
  ChildProcess browser(chromium, arguments, profile.File("chromium.log"));
  // Read before Wait: a page larger than the pipe can hold would leave the browser blocked on its
  // write and unable to exit.
  std::string dom = browser.ReadAll();
  ASSERT_EQ(browser.Wait(), 0) << browser.Stderr();

  EXPECT_NE(dom.find("<title>Quillavo ranking</title>"), std::string::npos) << dom;
  // This holds only while the page has no script element of its own.
  EXPECT_EQ(dom.find("<script"), std::string::npos) << "a name became an element:\n" << dom;

  std::vector<Row> rows = RowsOf(dom);
  // Fatal on a wrong count, because the loop below indexes expected by row and rows[1] is read
  // after it.
  ASSERT_EQ(rows.size(), 5u) << dom;
  // Highest first; "mio" arrived after Tom with the same points, so comes after him.
  std::vector<std::vector<std::string>> expected = {
      {"1", "&lt;script&gt;alert(1)&lt;/script&gt;", "70"},
      {"2", "Tom &amp; \"Jerry\"", "50"},
      {"3", "mio", "50"},
      {"4", "고양이", "10"},
      {"5", "it's", "-3"}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].place, expected[i][0]) << "row " << i;
    EXPECT_EQ(rows[i].name, expected[i][1]) << "row " << i;
    EXPECT_EQ(rows[i].points, expected[i][2]) << "row " << i;
    // Row 1, counted from 0, is Tom, the one name with a stored picture; the other rows must have
    // an empty room cell.
    if (i != 1) {
      EXPECT_EQ(rows[i].room, "") << "row " << i;
    }
  }
  EXPECT_NE(rows[1].room.find("<img src=\"/storage/screencapture/Tom%20%26%20%22Jerry%22\""),
            std::string::npos)
      << rows[1].room;

  // The browser fetched the picture and the server had it.
  bool fetched = false;
  // Comparing the whole line also checks the status: a request answered 404 would not count.
  for (const std::string& line : server.LogLines())
    fetched = fetched || line == "GET /storage/screencapture/Tom%20%26%20%22Jerry%22 200";
  EXPECT_TRUE(fetched) << "the room picture was not loaded";
}

}  // namespace
}  // namespace server_test
