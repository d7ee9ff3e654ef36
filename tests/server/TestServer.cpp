// TestServer: the server's own start and stop, on a thread of the test.
#include "TestServer.h"

namespace server_test {

// Runs the server inside the test process, with Serve on a thread of its own. Start opens and
// binds before that thread begins, so the port is known once the constructor returns, and a
// failure leaves server_ null with error_ for the reason. The log callback and LogLines share log_
// under logLock_.
TestServer::TestServer(ranking_server::ServerOptions options) : options_(std::move(options)) {
  options_.data = root_.path() / "data";
  options_.port = 0;
  Start();
}

TestServer::~TestServer() {
  StopServing();
}

void TestServer::Start() {
  server_ = ranking_server::RankingServer::Open(
      options_,
      [this](const std::string& line) {
        std::lock_guard hold(logLock_);
        log_.push_back(line);
        logGrew_.notify_all();
      },
      error_);
  if (server_ && !server_->Bind(error_)) server_.reset();
  if (server_) serving_ = std::thread([server = server_.get()] { server->Serve(); });
}

void TestServer::StopServing() {
  // The order matters: Stop makes Serve return, join waits for that, and only then may the server
  // go, since the thread holds a plain pointer to it.
  if (server_) server_->Stop();
  if (serving_.joinable()) serving_.join();
  server_.reset();
}

void TestServer::Restart() {
  StopServing();
  Start();
}

httplib::Client TestServer::Client() const {
  httplib::Client client("127.0.0.1", port());
  client.set_url_encode(false);  // targets go out exactly as a test writes them
  client.set_connection_timeout(10);
  client.set_read_timeout(30);
  client.set_write_timeout(30);
  return client;
}

std::vector<std::string> TestServer::LogLines(std::size_t atLeast) {
  std::unique_lock hold(logLock_);
  // After 30 seconds the wait ends anyway, and the caller gets a shorter list than it asked for.
  logGrew_.wait_for(hold, std::chrono::seconds(30), [&] { return log_.size() >= atLeast; });
  return log_;
}

}  // namespace server_test
