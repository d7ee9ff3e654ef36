// A real HTTP(S) server on a free loopback port for one test, which records what reached it,
// and the frame loop that drives the client until a request settles.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Http.h"

namespace testing_support {

// What the peer saw of one request.
struct SeenRequest {
  std::string method;
  std::string target;  // the request target as sent, encoded, with its query
  std::string path;    // decoded by the server
  std::string body;
  std::string contentType;
};

class LoopbackPeer {
 public:
  // A plain HTTP peer.
  LoopbackPeer() : server_(std::make_unique<httplib::Server>()) {}
  // An HTTPS peer with the given certificate and key files.
  LoopbackPeer(const std::string& certFile, const std::string& keyFile)
      : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())) {}
  ~LoopbackPeer() { Stop(); }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  httplib::Server& server() { return *server_; }

  // Answers every request with `handler` after recording it.
  void AnswerAll(httplib::Server::Handler handler) {
    auto recording = [this, handler](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(
            {req.method, req.target, req.path, req.body, req.get_header_value("Content-Type")});
      }
      handler(req, res);
    };
    const char* any = ".*";
    server_->Get(any, recording);
    server_->Put(any, recording);
    server_->Patch(any, recording);
    server_->Post(any, recording);
  }

  // Binds a free loopback port and serves on a thread of its own; false when it cannot.
  bool Start() {
    if (!server_->is_valid()) return false;
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Stopping before the accept loop runs would leave it running: wait for it.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_->is_running();
  }

  void Stop() {
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string Address(const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(port_);
  }

  std::vector<SeenRequest> seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<SeenRequest> seen_;
};

// Polls once a frame, a frame being a millisecond's pause, until the request is no longer
// pending; returns the number of frames it took. Gives up after `maxFrames`.
inline int PollUntilSettled(platform::Http& http, const platform::HttpRequestRef& request,
                            int maxFrames = 60000) {
  int frames = 0;
  while (request->pending() && frames < maxFrames) {
    http.Poll();
    ++frames;
    if (request->pending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return frames;
}

}  // namespace testing_support
