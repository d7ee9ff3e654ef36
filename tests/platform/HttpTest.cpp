// The HTTP client against a real loopback server: methods and bodies both ways, secrets kept
// out of what is shown, network faults, the answer cap, certificates, and the address helpers.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Http.h"
#include "platform/LoopbackPeer.h"
#include "platform/TempFolder.h"

using platform::Http;
using platform::HttpOptions;
using platform::HttpRequestRef;
using platform::HttpState;
using testing_support::LoopbackPeer;
using testing_support::PollUntilSettled;

namespace {

// A TCP socket bound to a free loopback port. Unless it listens, a connection to the port is
// refused; when it listens but never accepts, the kernel completes connections and nothing
// ever answers.
class LoopbackSocket {
 public:
  explicit LoopbackSocket(bool listening) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        (listening && listen(fd_, 16) != 0))
      return;
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackSocket() {
    if (fd_ >= 0) close(fd_);
  }
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  int port() const { return port_; }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A peer that answers every request with "got <method> <body>".
class EchoPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    peer.AnswerAll([](const httplib::Request& req, httplib::Response& res) {
      res.status = req.method == "PUT" ? 201 : 200;
      res.set_content("got " + req.method + " " + req.body, "text/plain");
    });
    ASSERT_TRUE(peer.Start());
  }
  LoopbackPeer peer;
  Http http;
};

TEST_F(EchoPeerTest, MethodsAndBodiesReachThePeerAndTheAnswersComeBack) {
  struct Case {
    const char* method;
    std::string body;
    const char* contentType;
    long status;
  };
  const Case cases[] = {
      {"GET", "", "", 200},
      {"PATCH", R"({"민지":42})", "application/json; charset=utf-8", 200},
      {"PUT", std::string("\x89PNG\r\n\x1a\n\0\x01", 10), "image/png", 201},
  };
  for (const Case& c : cases) {
    HttpRequestRef request = http.Start(c.method, peer.Address() + "/.json", c.body, c.contentType);
    EXPECT_TRUE(request->pending()) << c.method;
    PollUntilSettled(http, request);
    EXPECT_TRUE(request->succeeded()) << c.method << ": " << request->error;
    EXPECT_EQ(request->method, c.method);
    EXPECT_EQ(request->status, c.status) << c.method;
    EXPECT_EQ(request->body, "got " + std::string(c.method) + " " + c.body) << c.method;
    EXPECT_EQ(request->bytesSent, c.body.size()) << c.method;
    EXPECT_EQ(request->error, "") << c.method;
    ASSERT_FALSE(peer.seen().empty());
    const auto seen = peer.seen().back();
    EXPECT_EQ(seen.method, c.method);
    EXPECT_EQ(seen.target, "/.json");
    EXPECT_EQ(seen.body, c.body) << c.method;
    EXPECT_EQ(seen.contentType, c.contentType) << c.method;
  }
  EXPECT_EQ(peer.seen().size(), std::size(cases));
  EXPECT_EQ(http.pendingCount(), 0u);
}

TEST_F(EchoPeerTest, GetSendsNoBody) {
  HttpRequestRef request = http.Start("GET", peer.Address() + "/.json", "stray", "text/plain");
  PollUntilSettled(http, request);
  EXPECT_TRUE(request->succeeded()) << request->error;
  EXPECT_EQ(request->bytesSent, 0u);
  ASSERT_EQ(peer.seen().size(), 1u);
  EXPECT_EQ(peer.seen()[0].body, "");
}

TEST_F(EchoPeerTest, SeveralRequestsRunAtOnce) {
  std::vector<HttpRequestRef> requests;
  for (int i = 0; i < 5; ++i)
    requests.push_back(http.Start("PATCH", peer.Address() + "/.json", std::to_string(i)));
  EXPECT_EQ(http.pendingCount(), 5u);
  for (const HttpRequestRef& request : requests) PollUntilSettled(http, request);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(requests[i]->body, "got PATCH " + std::to_string(i));
  EXPECT_EQ(http.pendingCount(), 0u);
}

TEST_F(EchoPeerTest, TheQueryReachesThePeerButIsNeverShown) {
  const std::string url = "http://player:pa55word@127.0.0.1:" + std::to_string(peer.port()) +
                          "/db/.json?auth=s3cret&print=pretty";
  HttpRequestRef request = http.Start("GET", url);
  EXPECT_EQ(request->shownUrl,
            "http://***@127.0.0.1:" + std::to_string(peer.port()) + "/db/.json?auth=***&print=***");
  PollUntilSettled(http, request);
  EXPECT_TRUE(request->succeeded()) << request->error;
  ASSERT_EQ(peer.seen().size(), 1u);
  EXPECT_EQ(peer.seen()[0].target, "/db/.json?auth=s3cret&print=pretty");
  for (const HttpRequestRef& shown : http.recent()) {
    EXPECT_EQ(shown->shownUrl.find("s3cret"), std::string::npos);
    EXPECT_EQ(shown->shownUrl.find("pa55word"), std::string::npos);
  }
}

TEST(HttpFaultTest, ErrorStatusFailsAndKeepsStatusAndBody) {
  LoopbackPeer peer;
  peer.AnswerAll([](const httplib::Request& req, httplib::Response& res) {
    res.status = req.path == "/missing" ? 404 : 500;
    res.set_content(R"({"error":"broken"})", "application/json");
  });
  ASSERT_TRUE(peer.Start());
  Http http;
  const std::pair<const char*, const char*> cases[] = {{"/.json", "HTTP 500"},
                                                       {"/missing", "HTTP 404"}};
  for (const auto& [path, error] : cases) {
    HttpRequestRef request = http.Start("GET", peer.Address() + path + "?auth=s3cret");
    PollUntilSettled(http, request);
    EXPECT_EQ(request->state, HttpState::Failed) << path;
    EXPECT_EQ(request->error, error);
    EXPECT_EQ(request->body, R"({"error":"broken"})") << path;
  }
}

TEST(HttpFaultTest, RedirectIsNotFollowed) {
  LoopbackPeer peer;
  peer.AnswerAll([](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/old") {
      res.set_redirect("/new");
      return;
    }
    res.set_content("moved here", "text/plain");
  });
  ASSERT_TRUE(peer.Start());
  Http http;
  HttpRequestRef request = http.Start("GET", peer.Address() + "/old");
  PollUntilSettled(http, request);
  EXPECT_EQ(request->state, HttpState::Failed);
  EXPECT_EQ(request->error, "HTTP 302");
  EXPECT_EQ(peer.seen().size(), 1u);
}

TEST(HttpFaultTest, RefusedConnectionFailsWithCurlsText) {
  LoopbackSocket closed(false);
  ASSERT_GT(closed.port(), 0);
  Http http;
  HttpRequestRef request = http.Start("GET", closed.Address() + "/.json?auth=s3cret");
  PollUntilSettled(http, request);
  EXPECT_EQ(request->state, HttpState::Failed);
  EXPECT_EQ(request->error, curl_easy_strerror(CURLE_COULDNT_CONNECT));
  EXPECT_EQ(request->status, 0);
  EXPECT_EQ(request->error.find("s3cret"), std::string::npos);
}

TEST(HttpFaultTest, SilentServerTimesOutWhileFramesKeepAdvancing) {
  LoopbackSocket silent(true);
  ASSERT_GT(silent.port(), 0);
  HttpOptions options;
  options.connectTimeoutMs = 1000;
  options.totalTimeoutMs = 1500;
  Http http(options);
  HttpRequestRef request = http.Start("PATCH", silent.Address() + "/.json", "{}");
  int frames = PollUntilSettled(http, request);
  EXPECT_EQ(request->state, HttpState::Failed);
  EXPECT_EQ(request->error.rfind("Timeout", 0), 0u) << request->error;
  // 1.5 s of one-millisecond frames: a poll that waited for the network would leave a handful.
  EXPECT_GT(frames, 20);
}

TEST(HttpFaultTest, ClosingTheClientCancelsWhatIsPending) {
  LoopbackSocket silent(true);
  ASSERT_GT(silent.port(), 0);
  HttpRequestRef request;
  {
    Http http;
    request = http.Start("GET", silent.Address() + "/.json");
    for (int frame = 0; frame < 5; ++frame) http.Poll();
    EXPECT_TRUE(request->pending());
  }
  EXPECT_EQ(request->state, HttpState::Failed);
  EXPECT_EQ(request->error, "cancelled");
}

TEST(HttpFaultTest, AnswerOverTheCapFailsWithoutHoldingIt) {
  const std::string big(10 * 1000 * 1000, 'x');
  LoopbackPeer peer;
  peer.AnswerAll([&big](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/sized") {
      res.set_content(big, "text/plain");
      return;
    }
    // Without a length up front: only the bytes arriving can tell.
    res.set_chunked_content_provider(
        "text/plain", [&big](std::size_t offset, httplib::DataSink& sink) {
          std::size_t piece = std::min<std::size_t>(64 * 1024, big.size() - offset);
          if (piece == 0) {
            sink.done();
            return true;
          }
          return sink.write(big.data() + offset, piece);
        });
  });
  ASSERT_TRUE(peer.Start());
  Http http;
  for (const char* path : {"/sized", "/chunked"}) {
    HttpRequestRef request = http.Start("GET", peer.Address() + path);
    PollUntilSettled(http, request);
    EXPECT_EQ(request->state, HttpState::Failed) << path;
    EXPECT_EQ(request->error, "answer larger than 1048576 bytes") << path;
    EXPECT_LE(request->body.size(), http.options().maxAnswerBytes) << path;
  }
}

TEST(HttpFaultTest, AnswerExactlyAtTheCapIsKept) {
  HttpOptions options;
  options.maxAnswerBytes = 1000;
  LoopbackPeer peer;
  peer.AnswerAll([](const httplib::Request& req, httplib::Response& res) {
    res.set_content(std::string(req.path == "/at" ? 1000 : 1001, 'x'), "text/plain");
  });
  ASSERT_TRUE(peer.Start());
  Http http(options);
  HttpRequestRef at = http.Start("GET", peer.Address() + "/at");
  HttpRequestRef over = http.Start("GET", peer.Address() + "/over");
  PollUntilSettled(http, at);
  PollUntilSettled(http, over);
  EXPECT_TRUE(at->succeeded()) << at->error;
  EXPECT_EQ(at->body.size(), 1000u);
  EXPECT_EQ(over->error, "answer larger than 1000 bytes");
}

TEST(HttpFaultTest, WhatCannotBeSentFailsAtOnce) {
  Http http;
  const std::pair<const char*, const char*> cases[] = {
      {"GET", "ftp://127.0.0.1/.json"},
      {"GET", "file:///etc/passwd"},
      {"GET", "127.0.0.1/.json"},
      {"GET", ""},
      {"GET\r\nX-Injected: 1", "http://127.0.0.1/.json"},
      {"", "http://127.0.0.1/.json"},
  };
  for (const auto& [method, url] : cases) {
    HttpRequestRef request = http.Start(method, url);
    EXPECT_EQ(request->state, HttpState::Failed) << url;
    EXPECT_FALSE(request->error.empty()) << url;
  }
  EXPECT_EQ(http.pendingCount(), 0u);
}

TEST(HttpFaultTest, RecentKeepsTheLastSixtyFour) {
  Http http;
  for (int i = 0; i < 70; ++i) http.Start("GET", "ftp://h/" + std::to_string(i));
  ASSERT_EQ(http.recent().size(), 64u);
  EXPECT_EQ(http.recent().front()->shownUrl, "ftp://h/6");
  EXPECT_EQ(http.recent().back()->shownUrl, "ftp://h/69");
}

TEST(HttpFaultTest, NameLookupRunsAsideFromTheFrame) {
  // The threaded resolver keeps a slow DNS answer from stalling a poll.
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  EXPECT_NE(info->features & CURL_VERSION_ASYNCHDNS, 0);
}

// A self-signed certificate for 127.0.0.1, made for the test.
class HttpsPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cert = folder.File("c.pem");
    key = folder.File("k.pem");
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -days 1 -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    peer = std::make_unique<LoopbackPeer>(cert, key);
    peer->AnswerAll([](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"a":1})", "application/json");
    });
    ASSERT_TRUE(peer->Start());
  }
  testing_support::TempFolder folder;
  std::string cert, key;
  std::unique_ptr<LoopbackPeer> peer;
};

TEST_F(HttpsPeerTest, UntrustedCertificateFails) {
  Http http;
  HttpRequestRef request = http.Start("GET", peer->Address("https") + "/.json");
  PollUntilSettled(http, request);
  EXPECT_EQ(request->state, HttpState::Failed);
  EXPECT_EQ(request->error, curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION));
  EXPECT_TRUE(request->body.empty());
  EXPECT_TRUE(peer->seen().empty());
}

TEST_F(HttpsPeerTest, CertificateTrustedThroughTheCaFileSucceeds) {
  HttpOptions options;
  options.caFile = cert;
  Http http(options);
  HttpRequestRef request = http.Start("GET", peer->Address("https") + "/.json");
  PollUntilSettled(http, request);
  EXPECT_TRUE(request->succeeded()) << request->error;
  EXPECT_EQ(request->body, R"({"a":1})");
}

TEST_F(HttpsPeerTest, TrustedCertificateForAnotherNameFails) {
  HttpOptions options;
  options.caFile = cert;
  Http http(options);
  HttpRequestRef request =
      http.Start("GET", "https://localhost:" + std::to_string(peer->port()) + "/.json");
  PollUntilSettled(http, request);
  EXPECT_EQ(request->state, HttpState::Failed);
  EXPECT_EQ(request->error, curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION));
  EXPECT_TRUE(peer->seen().empty());
}

TEST(HttpAddressTest, PercentEncode) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b/c", "a%20b%2Fc"},
      {"?#&=+%", "%3F%23%26%3D%2B%25"},
      {"\"quoted\"", "%22quoted%22"},
      {"민지", "%EB%AF%BC%EC%A7%80"},
      {std::string("a\0b", 3), "a%00b"},
      {"\xff", "%FF"},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(platform::PercentEncode(text), encoded);
}

TEST(HttpAddressTest, SplitQuery) {
  const struct {
    std::string address, base, query;
  } cases[] = {
      {"https://h/db?auth=t", "https://h/db", "auth=t"},
      {"https://h/db", "https://h/db", ""},
      {"https://h/db?", "https://h/db", ""},
      {"https://h/db?a=1&b=2?c", "https://h/db", "a=1&b=2?c"},
      {"https://h/db?auth=t#top", "https://h/db", "auth=t"},
      {"https://h/db#x?y", "https://h/db", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    platform::AddressParts parts = platform::SplitQuery(c.address);
    EXPECT_EQ(parts.base, c.base) << c.address;
    EXPECT_EQ(parts.query, c.query) << c.address;
  }
}

TEST(HttpAddressTest, JoinAddress) {
  const struct {
    std::string base, query, path, joined;
  } cases[] = {
      {"http://h", "", "/.json", "http://h/.json"},
      {"http://h/", "", "/.json", "http://h/.json"},
      {"http://h//", "", "/.json", "http://h//.json"},
      {"https://h/db", "auth=t", "/.json", "https://h/db/.json?auth=t"},
      {"https://h/db/", "auth=t", "/.json", "https://h/db/.json?auth=t"},
      {"http://h/db/", "", "", "http://h/db/"},
      {"http://h/db", "", "x", "http://h/dbx"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::JoinAddress({c.base, c.query}, c.path), c.joined) << c.base << c.path;
}

}  // namespace
