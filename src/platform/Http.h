// Http: GET, PATCH and PUT requests that never block a frame. Requests run on libcurl's multi
// interface, which Poll() drives once a frame; a caller keeps the request it started and
// looks at its state frame by frame until it is no longer pending.
//
// Every request has a connect timeout and a whole-request timeout, and an answer larger than
// the cap fails the request. Certificates are always verified for https (the system's store,
// or the CA file given). Addresses are kept and reported redacted: a secret in an address
// ("?auth=...") is never printed or logged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct HttpOptions {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  std::size_t maxAnswerBytes = 1 << 20;
  // File of certificate authorities; empty: the system's store.
  std::string caFile;
};

enum class HttpState { Pending, Done, Failed };
// "pending", "done", "failed".
const char* HttpStateName(HttpState state);

// One request as its caller sees it. Poll() fills in the outcome on the main thread.
struct HttpRequest {
  std::string method;         // "GET", "PATCH", "PUT"
  std::string shownUrl;       // the address with its secrets hidden
  std::size_t bytesSent = 0;  // the body sent with it (none with a GET)
  HttpState state = HttpState::Pending;
  long status = 0;   // the HTTP status once answered; 0 before or without an answer
  std::string body;  // the answer's body (at most maxAnswerBytes)
  // Why it failed: libcurl's text for a network error ("Couldn't connect to server", "Timeout
  // was reached"), an answer over the cap ("answer larger than 1048576 bytes"), an HTTP error
  // status ("HTTP 500": status and body are kept), or "cancelled" when the client went away
  // first. Never holds a secret.
  std::string error;

  bool pending() const { return state == HttpState::Pending; }
  // Done with a status of 200–299.
  bool succeeded() const { return state == HttpState::Done; }
};
using HttpRequestRef = std::shared_ptr<const HttpRequest>;

class Http {
 public:
  explicit Http(HttpOptions options = {});
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // Starts a request; it is on its way once the next Poll() runs. A "GET" sends no body; any
  // other method ("PATCH", "PUT") sends `body` with `contentType` ("application/json;
  // charset=utf-8", "image/png"; none when empty). An address that is not http or https, or a
  // method that is not a plain word of capitals, fails at once (the request comes back already
  // failed). Redirects are not followed: a 3xx answer is a failed request.
  HttpRequestRef Start(const std::string& method, const std::string& url, std::string body = {},
                       const std::string& contentType = {});

  // Moves the requests on without waiting and settles those that have finished. Once a frame.
  void Poll();

  // The requests started lately, oldest first (at most 64 are kept), for diagnostics and the
  // headless driver.
  const std::deque<HttpRequestRef>& recent() const { return recent_; }
  std::size_t pendingCount() const;

  const HttpOptions& options() const { return options_; }

  // ---- recording and replaying a run ----
  // Requests are numbered from 0 in the order they are started. The observer is told of each
  // request that went out as Poll() settles it.
  using SettleObserver = std::function<void(std::uint64_t number, const HttpRequest& request)>;
  void SetSettleObserver(SettleObserver observer) { settled_ = std::move(observer); }
  // Replaying: from now on no request goes out; one that would stays pending until its outcome
  // is given, and settles at the first Poll() after that (once it has been started).
  void ReplayOutcomes() { replaying_ = true; }
  void GiveOutcome(std::uint64_t number, HttpState state, long status, std::string body,
                   std::string error);

 private:
  struct Impl;
  struct Outcome {
    HttpState state;
    long status;
    std::string body;
    std::string error;
  };
  void SettleGivenOutcomes();

  HttpOptions options_;
  std::unique_ptr<Impl> impl_;
  std::deque<HttpRequestRef> recent_;
  std::uint64_t started_ = 0;
  SettleObserver settled_;
  bool replaying_ = false;
  std::map<std::uint64_t, std::shared_ptr<HttpRequest>> awaiting_;  // replaying: by number
  std::map<std::uint64_t, Outcome> given_;                          // replaying: by number
};

// "a b/c" -> "a%20b%2Fc": every byte but the unreserved ones (letters, digits, "-._~").
std::string PercentEncode(const std::string& text);

// The base of an address and its query: "https://h/db?auth=t" -> {"https://h/db", "auth=t"}.
// A fragment ("#...") is dropped: it is never sent.
struct AddressParts {
  std::string base;
  std::string query;  // without the "?"; empty when there is none
};
AddressParts SplitQuery(const std::string& address);
// base + path + ("?" + query when there is one). A base that ends in "/" loses that one "/" when
// the path starts with one: {"http://h/", ""} + "/.json" -> "http://h/.json".
std::string JoinAddress(const AddressParts& address, const std::string& path);

}  // namespace platform
