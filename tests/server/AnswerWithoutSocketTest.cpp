// A request's bytes answered without a socket, as a connection would be: the routes, the token
// and the store are the server's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RankingServer.h"
#include "platform/TempFolder.h"

namespace {

// Raw HTTP text is handed to Answer on a server opened over a fresh folder, and the whole reply
// comes back as one string. The tests compare its status line or its ending, so routes, token
// check and storage run without a network. Stored members are confirmed by a second request.
class AnswerWithoutSocketTest : public testing::Test {
 protected:
  void SetUp() override {
    ranking_server::ServerOptions options;
    options.data = folder.path() / "data";
    options.token = "secret";
    std::string error;
    server = ranking_server::RankingServer::Open(options, nullptr, error);
    ASSERT_TRUE(server) << error;
  }

  // Content-Length is taken from the body, so a request is well formed unless a test cuts it
  // afterwards.
  static std::string Patch(const std::string& target, const std::string& body) {
    return "PATCH " + target + " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
  }

  // Members are destroyed in reverse order, so the server goes before the folder that holds its
  // data.
  testing_support::TempFolder folder;
  std::unique_ptr<ranking_server::RankingServer> server;
};

TEST_F(AnswerWithoutSocketTest, AnswersAsTheRoutesDo) {
  const struct {
    std::string request;
    std::string statusLine;
  } cases[] = {
      {"GET /.json HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 "},
      {Patch("/.json", R"({"ann":5})"), "HTTP/1.1 401 "},
      {Patch("/.json?auth=secret", R"({"ann":[5]})"), "HTTP/1.1 400 "},
      {"DELETE /.json HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 405 "},
      {"GET /nowhere HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404 "},
      {"not http at all\r\n\r\n", "HTTP/1.1 400 "},
  };
  // The space after the code in each expected line ends the match there, leaving the reason phrase
  // open.
  for (const auto& c : cases)
    EXPECT_TRUE(server->Answer(c.request).starts_with(c.statusLine)) << c.request;
}

TEST_F(AnswerWithoutSocketTest, AStoredMemberIsInTheNextAnswer) {
  ASSERT_TRUE(server->Answer(Patch("/.json?auth=secret", R"({"ann":5})")).starts_with("HTTP/1.1 200 "));
  std::string tree = server->Answer("GET /.json HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_TRUE(tree.ends_with(R"({"ann":5})")) << tree;
}

TEST_F(AnswerWithoutSocketTest, ABodyCutShortIsNotStored) {
  std::string cut = Patch("/.json?auth=secret", R"({"ann":5})");
  // The body is nine bytes and the header still says nine, but only six arrive.
  cut.resize(cut.size() - 3);
  EXPECT_FALSE(server->Answer(cut).starts_with("HTTP/1.1 200 "));
  // An empty store answers null, so this ending shows that nothing of the cut body was kept.
  EXPECT_TRUE(server->Answer("GET /.json HTTP/1.1\r\nHost: x\r\n\r\n").ends_with("null"));
}

}  // namespace
