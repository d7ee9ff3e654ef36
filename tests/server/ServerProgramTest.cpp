// ranking-server as a program: its command line, its first line, its exit codes, a crash
// right after an answer, https, and a log free of the token.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <fstream>

#include "ChildProcess.h"
#include "Pictures.h"
#include "TestServer.h"
#include "platform/TempFolder.h"

namespace server_test {
namespace {

// Runs the server as a separate process and judges it from outside, by exit code, stdout, stderr
// and HTTP answers. A bad command line ends with 2 and a failed start with 1, while SIGTERM leads
// to 0. Each test has its own temporary folder for data and logs. ServerProcess reads the port
// that the server chose under --port 0, and ClientOf connects to it.
class ServerProgramTest : public ::testing::Test {
 protected:
  std::string DataFolder() const { return folder.File("data"); }
  std::filesystem::path LogFile(const std::string& name) const { return folder.File(name); }

  static httplib::Client ClientOf(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    return client;
  }

  testing_support::TempFolder folder;
};

TEST_F(ServerProgramTest, BadCommandLinesAreUsageErrors) {
  // 65536 is one past the highest port, 65535. The seventh line ends at --data with no value, and
  // the ninth gives --cert without --key.
  std::vector<std::vector<std::string>> lines = {
      {},
      {"--data", DataFolder()},
      {"--port", "0"},
      {"--port", "http", "--data", DataFolder()},
      {"--port", "65536", "--data", DataFolder()},
      {"--port", "-1", "--data", DataFolder()},
      {"--port", "0", "--data"},
      {"--port", "0", "--data", DataFolder(), "--threads", "0"},
      {"--port", "0", "--data", DataFolder(), "--cert", "c.pem"},
      {"--port", "0", "--data", DataFolder(), "--verbose"},
      {"--port", "0", "--data", DataFolder(), "--token-file", "/nonexistent/token"},
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // One log name serves all the runs: each start truncates the file, so Stderr sees the current
    // run alone.
    ChildProcess program(RANKING_SERVER_PATH, lines[i], LogFile("usage.log"));
    EXPECT_EQ(program.Wait(), 2) << "command line " << i;
    EXPECT_NE(program.Stderr().find("usage: ranking-server"), std::string::npos) << i;
  }
  EXPECT_FALSE(std::filesystem::exists(DataFolder())) << "a refused start made the folder";
}

TEST_F(ServerProgramTest, HelpPrintsTheUsage) {
  ChildProcess program(RANKING_SERVER_PATH, {"--help"}, LogFile("help.log"));
  // When asked for, the usage goes to stdout with exit code 0; after a bad command line it goes to
  // stderr with 2.
  EXPECT_NE(program.ReadAll().find("usage: ranking-server --port N --data FOLDER"),
            std::string::npos);
  EXPECT_EQ(program.Wait(), 0);
}

TEST_F(ServerProgramTest, PortInUseIsOneClearLineAndExitCode1) {
  // Holds its port until the test ends, so the program started below cannot bind it.
  TestServer holder;
  ASSERT_TRUE(holder.started()) << holder.error();
  std::string port = std::to_string(holder.port());
  ChildProcess program(RANKING_SERVER_PATH, {"--port", port, "--data", DataFolder()},
                       LogFile("in-use.log"));
  // The "listening" line must not appear: a script that waits for it would take the start for a
  // success.
  EXPECT_EQ(program.ReadAll(), "");
  EXPECT_EQ(program.Wait(), 1);
  EXPECT_EQ(program.Stderr(), "ranking-server: port " + port + " on 127.0.0.1 is in use\n");
}

TEST_F(ServerProgramTest, AnsweredWritesSurviveAKill) {
  // None of these three nested folders exists yet, so the server has to make the whole path.
  std::string nested = folder.File("made/on/start");
  {
    ServerProcess server({"--port", "0", "--data", nested}, LogFile("first.log"));
    ASSERT_GT(server.port(), 0) << server.firstLine() << server.Stderr();
    EXPECT_EQ(server.firstLine(),
              "ranking-server listening on http://127.0.0.1:" + std::to_string(server.port()));
    auto client = ClientOf(server.port());
    auto put = client.Put("/storage/screencapture/mio", TinyPng(), "image/png");
    ASSERT_TRUE(put);
    ASSERT_EQ(put->status, 200);
    auto patch = client.Patch("/.json", R"({"mio":12,"ren":3})", "application/json");
    ASSERT_TRUE(patch);
    ASSERT_EQ(patch->status, 200);
    // SIGKILL cannot be caught, so the server has no chance to save on its way out: what the
    // second start finds was written earlier. The expected value is 128 + 9 = 137. The kernel's
    // file cache outlives a killed process, so this says nothing about a power cut.
    EXPECT_EQ(server.Signal(SIGKILL), 128 + SIGKILL);
  }
  ServerProcess again({"--port", "0", "--data", nested}, LogFile("second.log"));
  ASSERT_GT(again.port(), 0) << again.firstLine() << again.Stderr();
  auto client = ClientOf(again.port());
  auto tree = client.Get("/.json");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->body, R"({"mio":12,"ren":3})");
  auto picture = client.Get("/storage/screencapture/mio");
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->body == TinyPng());
  // 0 and not 143, which is 128 + 15: the server catches SIGTERM and exits by itself.
  EXPECT_EQ(again.Signal(SIGTERM), 0);
}

TEST_F(ServerProgramTest, TermStopsCleanlyAndTheLogNeverShowsTheToken) {
  const std::string token = "do-not-print-me-42";
  // From a file, so that the process list does not show it either.
  const std::string tokenFile = folder.File("token.txt");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // server starts. The newline does not count as part of the token, as the bare token is accepted
  // below.
  std::ofstream(tokenFile) << token << "\n";
  ServerProcess server({"--port", "0", "--data", DataFolder(), "--token-file", tokenFile},
                       LogFile("token.log"));
  ASSERT_GT(server.port(), 0) << server.firstLine() << server.Stderr();
  auto client = ClientOf(server.port());
  client.set_url_encode(false);
  EXPECT_EQ(client.Patch("/.json?auth=" + token, R"({"a":1})", "application/json")->status, 200);
  // The wrong token contains the right one, so a log line that showed it would also be caught by
  // the search below.
  EXPECT_EQ(client.Patch("/.json?auth=" + token + "-wrong", "{}", "application/json")->status, 401);
  EXPECT_EQ(client.Put("/storage/a?x=1&auth=" + token, TinyPng(), "image/png")->status, 200);
  // Stopped before the log is read, so that no request's line is still to come.
  EXPECT_EQ(server.Signal(SIGTERM), 0);

  std::string log = server.Stderr();
  EXPECT_EQ(log.find(token), std::string::npos) << log;
  EXPECT_EQ(server.firstLine().find(token), std::string::npos);
  EXPECT_NE(log.find("PATCH /.json?auth=*** 200\n"), std::string::npos) << log;
  EXPECT_NE(log.find("PATCH /.json?auth=*** 401\n"), std::string::npos) << log;
  // x is masked as well as auth: the names of the query stay and the values go.
  EXPECT_NE(log.find("PUT /storage/a?x=***&auth=*** 200\n"), std::string::npos) << log;
}

TEST_F(ServerProgramTest, HttpsAnswersAClientThatTrustsItsCertificate) {
  std::string key = folder.File("k.pem"), cert = folder.File("c.pem");
  // The certificate is self-signed, so the same file serves the client as its authority. The
  // alternative name is there because the client checks the host by IP address, and -nodes leaves
  // the key without a passphrase.
  ChildProcess openssl(
      "openssl",
      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-addext",
       "subjectAltName=IP:127.0.0.1", "-days", "1", "-keyout", key, "-out", cert},
      LogFile("openssl.log"));
  ASSERT_EQ(openssl.Wait(), 0) << openssl.Stderr();

  ServerProcess server({"--port", "0", "--data", DataFolder(), "--cert", cert, "--key", key},
                       LogFile("https.log"));
  ASSERT_GT(server.port(), 0) << server.firstLine() << server.Stderr();
  EXPECT_EQ(server.firstLine(),
            "ranking-server listening on https://127.0.0.1:" + std::to_string(server.port()));

  httplib::SSLClient trusting("127.0.0.1", server.port());
  trusting.set_ca_cert_path(cert);
  trusting.enable_server_certificate_verification(true);
  trusting.set_connection_timeout(10);
  trusting.set_read_timeout(30);
  auto patch = trusting.Patch("/.json", R"({"secure":1})", "application/json");
  ASSERT_TRUE(patch) << httplib::to_string(patch.error());
  EXPECT_EQ(patch->status, 200);
  EXPECT_EQ(trusting.Get("/.json")->body, R"({"secure":1})");

  // The check is real: a client that does not know the certificate refuses the server.
  httplib::SSLClient doubting("127.0.0.1", server.port());
  doubting.set_ca_cert_path(key);  // no certificate authority in there
  doubting.enable_server_certificate_verification(true);
  doubting.set_connection_timeout(10);
  EXPECT_FALSE(doubting.Get("/.json"));
  EXPECT_EQ(server.Signal(SIGTERM), 0);
}

TEST_F(ServerProgramTest, UnreadableCertificateIsAStartError) {
  ChildProcess program(RANKING_SERVER_PATH,
                       {"--port", "0", "--data", DataFolder(), "--cert", folder.File("none.pem"),
                        "--key", folder.File("none.key")},
                       LogFile("no-cert.log"));
  // The options are complete, so this is not a usage error: the failure comes while starting, with
  // 1 and not 2.
  EXPECT_EQ(program.Wait(), 1);
  EXPECT_NE(program.Stderr().find("ranking-server: cannot load the certificate"), std::string::npos)
      << program.Stderr();
}

}  // namespace
}  // namespace server_test
