// A ranking server inside the test process: a fresh data folder, a free loopback port, its
// log lines kept, and clients for it.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RankingServer.h"
#include "platform/TempFolder.h"

namespace server_test {

class TestServer {
 public:
  // `options`: the data folder and the port are the test server's own.
  explicit TestServer(ranking_server::ServerOptions options = {});
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  bool started() const { return server_ != nullptr; }
  const std::string& error() const { return error_; }
  int port() const { return server_ ? server_->port() : -1; }
  const std::filesystem::path& data() const { return options_.data; }
  // The folder that holds the data folder (and nothing else): a file that leaked out of the
  // data folder would show here.
  const std::filesystem::path& outside() const { return root_.path(); }

  httplib::Client Client() const;
  // The log so far, once it holds at least `atLeast` lines (a line is written just after its
  // answer, so it may come a moment after the client has it).
  std::vector<std::string> LogLines(std::size_t atLeast = 0);

  // Stops the server and starts a new one on the same folder (a new port).
  void Restart();

 private:
  void Start();
  void StopServing();

  testing_support::TempFolder root_;
  ranking_server::ServerOptions options_;
  std::unique_ptr<ranking_server::RankingServer> server_;
  std::thread serving_;
  std::string error_;
  std::mutex logLock_;
  std::condition_variable logGrew_;
  std::vector<std::string> log_;
};

}  // namespace server_test
