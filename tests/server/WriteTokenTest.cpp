// The write token: PATCH and PUT need "?auth=TOKEN" when the server has one; reads stay open;
// the token never reaches the log.
#include <gtest/gtest.h>

#include "Pictures.h"
#include "TestServer.h"

namespace server_test {
namespace {

constexpr const char* kToken = "t0k3n-s3cr3t";

// The token is set only through these options, so the fixture's server is one that refuses
// unauthorised writes.
ranking_server::ServerOptions WithToken() {
  ranking_server::ServerOptions options;
  options.token = kToken;
  return options;
}

// Each test gets its own server and client. The server member must stay declared above the client:
// members are built in declaration order, and the client's initializer calls the server.
class WriteTokenTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.started()) << server.error(); }

  TestServer server{WithToken()};
  httplib::Client client = server.Client();
};

TEST_F(WriteTokenTest, WritesNeedTheTokenAndReadsDoNot) {
  const std::string right = std::string("?auth=") + kToken;
  // Near misses, not just an absent token: an empty value, a wrong one, the right token with one
  // more character, its first five characters, and the right token under another parameter name. A
  // comparison by prefix would let one of them through.
  for (const std::string& query : {std::string(), std::string("?auth="), std::string("?auth=wrong"),
                                   std::string("?auth=") + kToken + "x", std::string("?auth=t0k3n"),
                                   std::string("?other=") + kToken}) {
    auto patch = client.Patch("/.json" + query, R"({"a":1})", "application/json");
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->status, 401) << query;
    EXPECT_NE(patch->body.find("\"error\""), std::string::npos);
    auto put = client.Put("/storage/screencapture/a" + query, TinyPng(), "image/png");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 401) << query;
  }
  // A 401 alone would not show that the tree was left alone, so it is read back.
  EXPECT_EQ(client.Get("/.json")->body, "null") << "a refused write changed the tree";

  auto patch = client.Patch("/.json" + right, R"({"a":1})", "application/json");
  ASSERT_TRUE(patch);
  EXPECT_EQ(patch->status, 200);
  auto put = client.Put("/storage/screencapture/a" + right, TinyPng(), "image/png");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 200);

  EXPECT_EQ(client.Get("/.json")->body, R"({"a":1})");
  EXPECT_EQ(client.Get("/storage/screencapture/a")->status, 200);
  EXPECT_EQ(client.Get("/")->status, 200);
}

TEST_F(WriteTokenTest, LogShowsThePathWithTheTokenHidden) {
  // The second parameter shows that the log masks its value too, not only that of auth.
  ASSERT_TRUE(client.Patch(std::string("/.json?auth=") + kToken + "&print=silent", "{}",
                           "application/json"));
  auto lines = server.LogLines(1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "PATCH /.json?auth=***&print=*** 200");
}

}  // namespace
}  // namespace server_test
