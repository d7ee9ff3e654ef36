// The real ranking-server for one test: started on a free loopback port with its data in a
// fresh folder, the port read from its first line, stopped cleanly at the end; and a plain
// client to seed its board and read what reached it.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/TempFolder.h"
#include "server/ChildProcess.h"

namespace testing_support {

class LocalRankingServer {
 public:
  // `extra`: more of the server's options ("--token", "T").
  explicit LocalRankingServer(std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments{"--port", "0", "--data", folder_.File("data")};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    process_ = std::make_unique<server_test::ServerProcess>(arguments, folder_.File("stderr.txt"));
  }
  ~LocalRankingServer() { process_->Signal(SIGTERM); }
  LocalRankingServer(const LocalRankingServer&) = delete;
  LocalRankingServer& operator=(const LocalRankingServer&) = delete;

  bool running() const { return process_->port() > 0; }
  int port() const { return process_->port(); }
  // The board's endpoint: the part before "/.json".
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port()); }
  std::string Bucket() const { return Address() + "/storage"; }
  std::string Stderr() const { return process_->Stderr(); }

  // Merges `members` into the board, as a player's upload does.
  bool Patch(const nlohmann::ordered_json& members, const std::string& query = "") {
    auto answer = Client().Patch("/.json" + query, members.dump(), "application/json");
    return answer && answer->status == 200;
  }
  // The board as the server holds it (null when empty), nothing when it did not answer.
  std::optional<nlohmann::ordered_json> Board() {
    auto answer = Client().Get("/.json");
    if (!answer || answer->status != 200) return std::nullopt;
    return nlohmann::ordered_json::parse(answer->body, nullptr, false);
  }
  // The bytes of a bucket object at an encoded path after "/storage/"; nothing when missing.
  std::optional<std::string> Object(const std::string& encodedPath) {
    auto answer = Client().Get("/storage/" + encodedPath);
    if (!answer || answer->status != 200) return std::nullopt;
    return answer->body;
  }

 private:
  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", port());
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    return client;
  }

  TempFolder folder_;
  std::unique_ptr<server_test::ServerProcess> process_;
};

}  // namespace testing_support
