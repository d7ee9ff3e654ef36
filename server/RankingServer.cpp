// RankingServer: routes, limits, the token, the log line and the start and stop of the server.
#include "RankingServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include <nlohmann/json.hpp>

#include "BoardPage.h"
#include "Bucket.h"
#include "Database.h"
#include "RankingStore.h"
#include "TreePatch.h"
#include "UrlText.h"

namespace ranking_server {
namespace {

using json = nlohmann::json;

// Turns HTTP requests into calls on the ranking store and the picture bucket, and their results
// into JSON, PNG or HTML. Open builds the server, the database and both stores, then SetUpRoutes
// ties the paths to handlers. Bind has to succeed before Serve, while Answer sends bytes through
// the same routes without a socket. Handlers run on the threads of httplib's pool, and the two
// that write check the token first. An error left without a body gets one from FillError before it
// is sent.
constexpr const char* kJson = "application/json";
constexpr const char* kStoragePrefix = "/storage/";
constexpr time_t kReadTimeoutSeconds = 10;
constexpr time_t kWriteTimeoutSeconds = 10;
constexpr std::size_t kKeepAliveRequests = 100;

std::string ErrorBody(const std::string& message) {
  // dump() throws on text that is not valid UTF-8, so messages have to be UTF-8.
  return json{{"error", message}}.dump();
}

void Refuse(httplib::Response& response, int status, const std::string& message) {
  response.status = status;
  response.set_content(ErrorBody(message), kJson);
}

// The tree as its JSON text, members in the order given; null when there are none.
std::string TreeJson(const std::vector<TreeMember>& members, bool emptyAsNull) {
  // ServeTree asks for null when there are no members; MergeTree asks for {}, the empty patch it
  // was sent.
  if (members.empty()) return emptyAsNull ? "null" : "{}";
  // Put together by hand because a json object sorts its keys, which would lose the order of
  // arrival: b=2 then a=1 must give {"b":2,"a":1}.
  std::string text = "{";
  for (const TreeMember& member : members) {
    if (text.size() > 1) text += ',';
    text += json(member.name).dump();
    text += ':';
    text += std::to_string(member.points);
  }
  return text + "}";
}

// The methods a path answers to; empty for a path that does not exist.
std::string AllowedMethods(const std::string& path) {
  if (path == "/.json") return "GET, HEAD, PATCH";
  if (path.starts_with(kStoragePrefix)) return "GET, HEAD, PUT";
  if (path == "/") return "GET, HEAD";
  return "";
}

std::string StatusText(int status) {
  // These texts serve answers that have no body yet, such as the refusals httplib makes itself
  // before a handler runs.
  switch (status) {
    case 400:
      return "bad request";
    case 404:
      return "no such path";
    case 405:
      return "method not allowed";
    case 413:
      return "the body is larger than " + std::to_string(kMaxPictureBytes) + " bytes";
    case 414:
      return "the address is too long";
    default:
      return "the request failed";
  }
}

// Bytes a terminal would act on are shown as \xNN, so a request cannot forge log lines.
std::string Printable(std::string_view text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    // Plain char may be signed: without the cast a byte such as 0xC3 would be negative, count as
    // below 0x20 and index `hex` before its start.
    auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped too, so a typed "\x0a" cannot be taken for an escaped line break. A
    // real line break, 0x0A, splits into 0 and 10 and comes out as \x0a.
    if (byte < 0x20 || byte == 0x7F || c == '\\') {
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

// The object name of a bucket request: its target's path after "/storage/", decoded.
std::optional<std::string> ObjectNameOf(const httplib::Request& request) {
  // Works on the raw target and cuts the query before decoding, so an encoded question mark stays
  // in the name: "/storage/a%3Fb?auth=x" is cut to "/storage/a%3Fb" and gives "a?b". Without a
  // query, find returns npos and the whole target is kept.
  std::string_view target(request.target);
  auto path = PercentDecode(target.substr(0, target.find('?')));
  if (!path || !path->starts_with(kStoragePrefix)) return std::nullopt;
  return path->substr(std::strlen(kStoragePrefix));
}

// A connection held in memory: it reads the bytes given, then its end, and keeps what is written.
class MemoryStream : public httplib::Stream {
 public:
  // Keeps only a view, so the caller's bytes must outlive the stream.
  explicit MemoryStream(std::string_view input) : input_(input) {}
  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    // Once the input is used up this is 0, and a read of 0 bytes tells httplib that the peer has
    // closed.
    size_t n = std::min(size, input_.size());
    std::memcpy(ptr, input_.data(), n);
    input_.remove_prefix(n);
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    written_.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 0;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 0;
  }
  socket_t socket() const override { return INVALID_SOCKET; }
  const std::string& written() const { return written_; }

 private:
  std::string_view input_;
  std::string written_;
};

// httplib listens with a queue of 5 connections, so a few dozen players arriving at once have
// their connections dropped and retried a second later; once bound, the socket is listened on
// again with the system's largest queue.
template <class Base>
class WideQueueServer : public Base {
 public:
  using Base::Base;
  // Calling listen again on a listening socket only changes its queue length. The socket is a
  // protected member of httplib's server, hence the subclass, and is valid only after a successful
  // bind.
  void WidenQueue() { listen(this->svr_sock_, SOMAXCONN); }
  // One request's bytes answered as on a connection that closes after it.
  std::string AnswerOne(std::string_view request) {
    MemoryStream stream(request);
    bool closed = false;
    // The `true` asks for the connection to close after this answer; `closed` is an output that is
    // not needed here.
    this->process_request(stream, true, closed, [](httplib::Request&) {});
    return stream.written();
  }
};

}  // namespace

RankingServer::RankingServer(const ServerOptions& options, LogSink log)
    : options_(options), log_(std::move(log)), token_(options.token) {}

RankingServer::~RankingServer() {
  Stop();
}

std::unique_ptr<RankingServer> RankingServer::Open(const ServerOptions& options, LogSink log,
                                                   std::string& error) {
  // From here on an early return destroys the half-built server. Its destructor calls Stop(),
  // which returns at once because nothing is being served.
  std::unique_ptr<RankingServer> server(new RankingServer(options, std::move(log)));
  if (options.https()) {
    auto secure = std::make_unique<WideQueueServer<httplib::SSLServer>>(options.certFile.c_str(),
                                                                        options.keyFile.c_str());
    if (!secure->is_valid()) {
      error =
          "cannot load the certificate " + options.certFile + " with the key " + options.keyFile;
      return nullptr;
    }
    // http_ is held as the base type, which has neither WidenQueue nor AnswerOne, so both are
    // captured here while the full type is known. The raw pointer stays good after the move below,
    // since http_ then owns the same object.
    server->widenQueue_ = [http = secure.get()] { http->WidenQueue(); };
    server->answerOne_ = [http = secure.get()](std::string_view r) { return http->AnswerOne(r); };
    server->http_ = std::move(secure);
  } else {
    auto plain = std::make_unique<WideQueueServer<httplib::Server>>();
    server->widenQueue_ = [http = plain.get()] { http->WidenQueue(); };
    server->answerOne_ = [http = plain.get()](std::string_view r) { return http->AnswerOne(r); };
    server->http_ = std::move(plain);
  }
  std::error_code ec;
  std::filesystem::create_directories(options.data, ec);
  // create_directories also returns false for a folder that already exists, so only `ec` tells a
  // failure.
  if (ec) {
    error = "cannot make the data folder " + options.data.string() + ": " + ec.message();
    return nullptr;
  }
  // Both stores keep a reference to the database, so it is opened before them and, by the order of
  // the members in the class, destroyed after them.
  server->database_ = Database::Open(options.data / "ranking.db", error);
  if (!server->database_) return nullptr;
  server->ranking_ = RankingStore::Open(*server->database_, error);
  if (!server->ranking_) return nullptr;
  server->bucket_ = Bucket::Open(*server->database_, options.data, error);
  if (!server->bucket_) return nullptr;

  // The handlers use ranking_ and bucket_ without a null check, so the routes are set up only once
  // both exist.
  server->SetUpRoutes();
  return server;
}

void RankingServer::SetUpRoutes() {
  httplib::Server& http = *http_;
  int threads = options_.threads;
  // httplib owns and deletes the pool it gets from this call.
  http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // httplib refuses a larger body with 413 before a handler sees it. The limit is that of a
  // picture, but it holds for PATCH bodies too.
  http.set_payload_max_length(kMaxPictureBytes);
  http.set_read_timeout(kReadTimeoutSeconds);
  http.set_write_timeout(kWriteTimeoutSeconds);
  http.set_keep_alive_max_count(kKeepAliveRequests);
  // Only SO_REUSEADDR: a second server on a port in use must fail, not share it.
  http.set_socket_options([](socket_t socket) {
    int yes = 1;
    // Without this, a restart could fail to bind while connections of the previous run linger in
    // TIME_WAIT.
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });

  // httplib sends HEAD requests to the Get handlers as well, which is why AllowedMethods lists
  // HEAD beside GET.
  http.Get(R"(/\.json)",
           [this](const httplib::Request&, httplib::Response& response) { ServeTree(response); });
  http.Patch(R"(/\.json)", [this](const httplib::Request& request, httplib::Response& response) {
    MergeTree(request, response);
  });
  // [\s\S]: any byte, line breaks too, so every such path reaches the name checks.
  http.Put(R"(/storage/[\s\S]*)",
           [this](const httplib::Request& request, httplib::Response& response) {
             PutObject(request, response);
           });
  http.Get(R"(/storage/[\s\S]*)",
           [this](const httplib::Request& request, httplib::Response& response) {
             GetObject(request, response);
           });
  http.Get("/", [this](const httplib::Request&, httplib::Response& response) {
    ServeBoardPage(response);
  });
  http.set_error_handler(httplib::Server::HandlerWithResponse(
      [this](const httplib::Request& request, httplib::Response& response) {
        FillError(request, response);
        return httplib::Server::HandlerResponse::Unhandled;
      }));
  http.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
    Log(request, response);
  });
}

bool RankingServer::Bind(std::string& error) {
  // httplib reports a failed bind without its cause, so errno is the only source of a reason;
  // clearing it keeps an older error from being blamed.
  errno = 0;
  if (options_.port == 0) {
    port_ = http_->bind_to_any_port(options_.host);
  } else {
    // Failure becomes -1, as bind_to_any_port gives it, so one test below covers both ways.
    port_ = http_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
  }
  if (port_ > 0) {
    widenQueue_();
    return true;
  }
  // Saved before the strings are built, because later library calls may change errno.
  int cause = errno;
  std::string where = "port " + std::to_string(options_.port) + " on " + options_.host;
  if (cause == EADDRINUSE)
    error = where + " is in use";
  else
    error = "cannot listen on " + where + (cause ? ": " + std::string(std::strerror(cause)) : "");
  return false;
}

std::string RankingServer::Answer(std::string_view request) {
  return answerOne_(request);
}

std::string RankingServer::address() const {
  bool ipv6 = options_.host.find(':') != std::string::npos;
  std::string host = ipv6 ? "[" + options_.host + "]" : options_.host;
  return std::string(options_.https() ? "https" : "http") + "://" + host + ":" +
         std::to_string(port_);
}

bool RankingServer::Serve() {
  serving_ = true;
  if (stopped_) return true;
  bool served = http_->listen_after_bind();
  // Lets a Stop() that is waiting for the loop to run give up when the loop has ended or could not
  // start.
  finished_ = true;
  return served;
}

void RankingServer::Stop() {
  stopped_ = true;
  if (!serving_ || !http_) return;
  // Serve() may be between its start and the server's loop, where a stop would be lost.
  while (!http_->is_running() && !finished_) std::this_thread::yield();
  http_->stop();
}

void RankingServer::Log(const httplib::Request& request, const httplib::Response& response) {
  // The query values are hidden because the token travels there as "auth". The line is built
  // before the lock is taken, so request threads wait for each other only while the sink writes.
  std::string line = Printable(request.method) + " " +
                     Printable(WithQueryValuesHidden(request.target)) + " " +
                     std::to_string(response.status);
  std::lock_guard hold(logLock_);
  // The sink may be empty, and calling an empty std::function throws.
  if (log_) log_(line);
}

bool RankingServer::Authorised(const httplib::Request& request, httplib::Response& response) const {
  // A missing "auth" reads as an empty string and is checked like any other value. On false the
  // 401 answer is already filled in, so a handler just returns.
  if (!token_.required() || token_.Accepts(request.get_param_value("auth"))) return true;
  Refuse(response, 401, "a valid auth token is required");
  return false;
}

void RankingServer::ServeTree(httplib::Response& response) {
  // Keeps browsers and proxies from answering a later read with an old tree.
  response.set_header("Cache-Control", "no-store");
  response.set_content(TreeJson(ranking_->Members(), true), kJson);
}

void RankingServer::MergeTree(const httplib::Request& request, httplib::Response& response) {
  if (!Authorised(request, response)) return;
  TreePatch patch = ReadTreePatch(request.body);
  if (!patch.ok()) return Refuse(response, 400, patch.error);
  std::string error;
  // The reason in `error` stays here; the client gets only a general text.
  if (!ranking_->Merge(patch.members, error))
    return Refuse(response, 500, "the ranking could not be stored");
  // Answers the members of this patch and not the whole tree: a patch of {"a":5} gets {"a":5}
  // back, whatever else is stored.
  response.set_content(TreeJson(patch.members, false), kJson);
}

void RankingServer::PutObject(const httplib::Request& request, httplib::Response& response) {
  if (!Authorised(request, response)) return;
  auto object = ObjectNameOf(request);
  if (!object || !IsAcceptedObjectName(*object))
    return Refuse(response, 400, "an object name is 1 to 256 bytes of UTF-8 without NUL");
  // There is no default, so a new PutOutcome needs its own case: without one the handler would set
  // nothing, and httplib would answer 200 with an empty body.
  switch (bucket_->Put(*object, request.body)) {
    case PutOutcome::Stored:
      response.set_content(json{{"name", *object}, {"size", request.body.size()}}.dump(), kJson);
      return;
    case PutOutcome::BadName:
      return Refuse(response, 400, "an object name is 1 to 256 bytes of UTF-8 without NUL");
    case PutOutcome::NotPng:
      return Refuse(response, 400, "the body is not a PNG image");
    case PutOutcome::TooLarge:
      return Refuse(response, 413, StatusText(413));
    case PutOutcome::Failed:
      return Refuse(response, 500, "the picture could not be stored");
  }
}

void RankingServer::GetObject(const httplib::Request& request, httplib::Response& response) {
  auto object = ObjectNameOf(request);
  if (!object || !IsAcceptedObjectName(*object))
    return Refuse(response, 400, "an object name is 1 to 256 bytes of UTF-8 without NUL");
  auto bytes = bucket_->Get(*object);
  if (!bytes) return Refuse(response, 404, "no such object");
  // Uploaders chose these bytes, so the browser is told to keep to image/png and not guess another
  // type from the content.
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_content(std::move(*bytes), "image/png");
}

void RankingServer::ServeBoardPage(httplib::Response& response) {
  // Read once, so the page looks each member up in a set and not in the database. A picture stored
  // after this line shows on the next load.
  auto pictures = bucket_->Names();
  std::string page = RenderBoardPage(
      ranking_->Members(), [&](const std::string& object) { return pictures.count(object) > 0; });
  // Nothing on the page runs: no script, even one that slipped past the escaping.
  response.set_header("Content-Security-Policy",
                      "default-src 'none'; img-src 'self'; style-src 'unsafe-inline'");
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_content(page, "text/html; charset=utf-8");
}

void RankingServer::FillError(const httplib::Request& request, httplib::Response& response) {
  // A handler that refused has written its own message, which is kept. So the "no such object" 404
  // never reaches the change to 405 below.
  if (!response.body.empty()) return;
  std::string allowed = AllowedMethods(request.path);
  if (response.status == 404 && !allowed.empty()) {
    response.status = 405;
    response.set_header("Allow", allowed);
  }
  // Comes after the change of status, so the text matches the status sent.
  response.set_content(ErrorBody(StatusText(response.status)), kJson);
}

}  // namespace ranking_server
