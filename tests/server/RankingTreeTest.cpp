// The ranking tree over HTTP: GET and PATCH of /.json as the game and a browser use them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestServer.h"

namespace server_test {
namespace {

using json = nlohmann::ordered_json;

// Sends real HTTP requests to a fresh server per test and compares the served tree as text, so
// that member order and exact spelling count as well as values. Patch sends a body to /.json and
// TreeText reads the tree back. Restart moves the server to a new port, so the fixture's client is
// good only until then. When the server did not start, SetUp fails the test before its body runs.
class RankingTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.started()) << server.error(); }

  httplib::Result Patch(const std::string& body) {
    return client.Patch("/.json", body, "application/json");
  }
  // The tree's text exactly as served.
  std::string TreeText() {
    auto answer = client.Get("/.json");
    // This text is not JSON, so a failed request cannot be taken for an empty tree, which is
    // "null".
    if (!answer || answer->status != 200) return "(no tree)";
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    return answer->body;
  }

  TestServer server;
  httplib::Client client = server.Client();
};

TEST_F(RankingTreeTest, EmptyTreeIsNull) {
  EXPECT_EQ(TreeText(), "null");
}

TEST_F(RankingTreeTest, PatchMergesOnlyItsMembersAndAnswersThem) {
  auto first = Patch(R"({"mio":10,"ren":4})");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 200);
  EXPECT_EQ(first->body, R"({"mio":10,"ren":4})");

  auto second = Patch(R"({"ren":9})");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->status, 200);
  EXPECT_EQ(second->body, R"({"ren":9})");
  EXPECT_EQ(TreeText(), R"({"mio":10,"ren":9})");
}

TEST_F(RankingTreeTest, MembersKeepTheOrderOfFirstArrivalAcrossUpdates) {
  // ASSERT_TRUE checks only that an answer came; the merges themselves are proved by the tree's
  // text.
  ASSERT_TRUE(Patch(R"({"c":1})"));
  ASSERT_TRUE(Patch(R"({"a":2,"b":3})"));
  // "a" and "c" keep their places and take the new values, and "d", the one new name, goes to the
  // end.
  ASSERT_TRUE(Patch(R"({"a":30,"d":4,"c":50})"));
  EXPECT_EQ(TreeText(), R"({"c":50,"a":30,"b":3,"d":4})");

  server.Restart();
  auto answer = server.Client().Get("/.json");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, R"({"c":50,"a":30,"b":3,"d":4})") << "the order is stored, not kept";
}

TEST_F(RankingTreeTest, RefusedBodiesAnswer400WithJsonAndChangeNothing) {
  ASSERT_TRUE(Patch(R"({"kept":7})"));
  std::string before = TreeText();
  // A parser that calls itself for each level could run out of stack on 100000 nested arrays.
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  std::string big = R"({"a":")" + std::string(2u << 20, 'x') + R"("})";
  // In two of the bodies a good member comes before the bad one, so a merge made member by member
  // would change the tree before the refusal.
  for (const std::string& body :
       {std::string("not json"), std::string("[1]"), std::string(R"({"kept":"8"})"),
        std::string(R"({"kept":8.5})"), std::string(R"({"kept":true})"),
        std::string(R"({"kept":{"n":8}})"), std::string(R"({"kept":9,"":1})"),
        std::string(R"({"new":1,"kept":null})"), deep, big}) {
    auto answer = Patch(body);
    ASSERT_TRUE(answer) << body.substr(0, 40);
    EXPECT_EQ(answer->status, 400) << body.substr(0, 40);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    json error = json::parse(answer->body, nullptr, false);
    EXPECT_TRUE(error.contains("error") && error["error"].is_string()) << answer->body;
    EXPECT_EQ(TreeText(), before) << body.substr(0, 40);
  }
}

TEST_F(RankingTreeTest, AwkwardNamesRoundTripExactly) {
  json patch = {{"say \"hi\"", 1},   {"back\\slash", 2},  {"a/b/../c", 3}, {".json", 4},
                {"고양이", 5},       {"ねこのへや", 6},   {"猫", 7},       {"🐈 tabby", 8},
                {"<b>&amp;</b>", 9}, {"spaced  out ", 10}};
  auto answer = Patch(patch.dump());
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200) << answer->body;
  // ordered_json compares members in order, so this checks their places along with names and
  // values.
  EXPECT_EQ(json::parse(answer->body), patch);
  EXPECT_EQ(json::parse(TreeText()), patch);
}

TEST_F(RankingTreeTest, UnknownPathsAndWrongMethodsAnswerJsonErrors) {
  struct Case {
    std::string method, path;
    int status;
  };
  // An unknown path gives 404, a known path with the wrong method 405. Read as a regular
  // expression, "/.json" would match "/xjson" too, which is why that path is tried.
  for (const Case& c :
       {Case{"GET", "/nothing", 404}, Case{"GET", "/xjson", 404}, Case{"POST", "/.json", 405},
        Case{"DELETE", "/.json", 405}, Case{"PUT", "/.json", 405}, Case{"PATCH", "/", 405},
        Case{"DELETE", "/storage/screencapture/a", 405}}) {
    // Built by hand because the method comes from the table as text.
    httplib::Request request;
    request.method = c.method;
    request.path = c.path;
    auto answer = client.send(request);
    ASSERT_TRUE(answer) << c.method << " " << c.path;
    EXPECT_EQ(answer->status, c.status) << c.method << " " << c.path;
    EXPECT_TRUE(json::parse(answer->body, nullptr, false).contains("error")) << answer->body;
  }
}

TEST_F(RankingTreeTest, EachRequestIsLoggedInOneLine) {
  ASSERT_TRUE(Patch(R"({"a":1})"));
  ASSERT_TRUE(client.Get("/missing"));
  auto lines = server.LogLines(2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "PATCH /.json 200");
  EXPECT_EQ(lines[1], "GET /missing 404");
}

}  // namespace
}  // namespace server_test
