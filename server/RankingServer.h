// RankingServer: the HTTP(S) front of the ranking board and the picture bucket.
//   GET /.json              the whole tree, members in order of first arrival; null when empty
//   PATCH /.json            merges the members of a flat object of integers; answers them
//   PUT /storage/NAME       stores a PNG under the (percent-decoded) object name
//   GET /storage/NAME       the PNG stored under the name
//   GET /                   the board as an HTML page
// With a token, PATCH and PUT need "?auth=TOKEN"; reads stay open. Every request is logged in
// one line, with the values of its query hidden.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "ServerOptions.h"
#include "WriteToken.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace ranking_server {

class Database;
class RankingStore;
class Bucket;

class RankingServer {
 public:
  using LogSink = std::function<void(const std::string& line)>;

  // Opens the data folder (made when missing) and its database, and loads the certificate for
  // https; nothing, with a one-line reason in `error`, when one of them fails.
  static std::unique_ptr<RankingServer> Open(const ServerOptions& options, LogSink log,
                                             std::string& error);
  ~RankingServer();
  RankingServer(const RankingServer&) = delete;
  RankingServer& operator=(const RankingServer&) = delete;

  // Binds the listening socket; false, with a one-line reason in `error`, when it cannot
  // ("port 8960 on 127.0.0.1 is in use").
  bool Bind(std::string& error);
  // The port bound (the one chosen when asked for port 0).
  int port() const { return port_; }
  // "http://127.0.0.1:8960", or https.
  std::string address() const;

  // Serves requests until Stop(); false if the server could not serve.
  bool Serve();
  // Ends Serve() from any thread, also one called before Serve() has begun.
  void Stop();

  // Answers one request given as its bytes (request line, headers, body) as a connection that
  // closes after it would be answered, without a socket, and returns the answer's bytes; bound
  // or not. For the fuzz target.
  std::string Answer(std::string_view request);

 private:
  RankingServer(const ServerOptions& options, LogSink log);
  void SetUpRoutes();
  void Log(const httplib::Request& request, const httplib::Response& response);
  bool Authorised(const httplib::Request& request, httplib::Response& response) const;

  void ServeTree(httplib::Response& response);
  void MergeTree(const httplib::Request& request, httplib::Response& response);
  void PutObject(const httplib::Request& request, httplib::Response& response);
  void GetObject(const httplib::Request& request, httplib::Response& response);
  void ServeBoardPage(httplib::Response& response);
  void FillError(const httplib::Request& request, httplib::Response& response);

  ServerOptions options_;
  LogSink log_;
  std::mutex logLock_;
  WriteToken token_;
  std::unique_ptr<Database> database_;
  std::unique_ptr<RankingStore> ranking_;
  std::unique_ptr<Bucket> bucket_;
  std::unique_ptr<httplib::Server> http_;
  std::function<void()> widenQueue_;
  std::function<std::string(std::string_view)> answerOne_;
  int port_ = -1;
  std::atomic<bool> serving_{false};
  std::atomic<bool> stopped_{false};
  std::atomic<bool> finished_{false};
};

}  // namespace ranking_server
