// Http: requests on libcurl's multi interface, moved on once a frame without waiting, and the
// helpers that build request addresses.
#include "platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <utility>

#include "platform/Settings.h"

namespace platform {

namespace {

constexpr std::size_t kRecentKept = 64;

// libcurl's global state, set up once for the whole program (thread-safe static); false when
// it could not be.
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

bool IsWebAddress(const std::string& url) {
  auto startsWith = [&](const char* scheme) {
    std::string_view s(scheme);
    if (url.size() < s.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

// A method is a bare token of capitals, so it can never bend the request line.
bool IsPlainMethod(const std::string& method) {
  return !method.empty() &&
         std::all_of(method.begin(), method.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool HasLineBreak(const std::string& text) {
  // The content type becomes part of a header line, where a line break would begin another header.
  return text.find_first_of("\r\n") != std::string::npos;
}

std::string OverCapError(std::size_t cap) {
  return "answer larger than " + std::to_string(cap) + " bytes";
}

// One request on its way: the easy handle and everything libcurl reads from or writes to
// while it runs (the body to send, the headers, the answer).
struct Transfer {
  // Shared with the caller and the recent list, so the answer outlives this transfer.
  std::shared_ptr<HttpRequest> request;
  std::uint64_t number = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  // libcurl keeps a pointer to these bytes instead of copying them, so they must stay unchanged
  // until the transfer is over.
  std::string sending;
  std::size_t cap = 0;
  bool overCap = false;

  Transfer() = default;
  // The easy handle holds this object's address for Write(), and the destructor frees raw handles,
  // so a copy would break both.
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    // The handle goes first because it still refers to the header list.
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    std::size_t bytes = size * count;
    std::string& body = transfer->request->body;
    // The body never grows past the cap, so the subtraction cannot wrap, as adding the sizes
    // might. With a cap of 10 and 7 bytes held, a chunk of 4 exceeds the 3 left and is refused
    // whole.
    if (bytes > transfer->cap - body.size()) {
      transfer->overCap = true;
      return 0;  // libcurl ends the transfer with a write error
    }
    body.append(data, bytes);
    return bytes;
  }
};

}  // namespace

const char* HttpStateName(HttpState state) {
  switch (state) {
    case HttpState::Pending:
      return "pending";
    case HttpState::Done:
      return "done";
    case HttpState::Failed:
      return "failed";
  }
  return "failed";
}

struct Http::Impl {
  CURLM* multi = nullptr;
  // Keyed by the easy handle, which is what libcurl's messages carry. The unique_ptr keeps each
  // Transfer at a fixed address while libcurl points to it.
  std::map<CURL*, std::unique_ptr<Transfer>> transfers;

  Impl() {
    // When libcurl could not be set up, multi stays null and Start() fails the requests that would
    // need it.
    if (CurlReady()) multi = curl_multi_init();
  }
  ~Impl() {
    // Each handle leaves the multi handle before it is cleaned up, and the multi handle goes last,
    // the order libcurl asks for. Callers may still hold these requests, so they are marked failed
    // instead of staying pending for good.
    for (auto& [easy, transfer] : transfers) {
      curl_multi_remove_handle(multi, easy);
      transfer->request->state = HttpState::Failed;
      transfer->request->error = "cancelled";
    }
    transfers.clear();
    if (multi) curl_multi_cleanup(multi);
  }

  // Sets up the easy handle; false when libcurl refuses an option.
  static bool Configure(Transfer& transfer, const HttpOptions& options, const std::string& url,
                        const std::string& contentType) {
    CURL* easy = transfer.easy;
    const HttpRequest& request = *transfer.request;
    bool ok = true;
    // After the first refusal the remaining options are skipped, and the final return reports it.
    auto set = [&](CURLoption option, auto value) {
      ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_VERBOSE, 0L);
    set(CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    set(CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxAnswerBytes));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) set(CURLOPT_CAINFO, options.caFile.c_str());
    set(CURLOPT_USERAGENT, "quillavo");
    set(CURLOPT_WRITEFUNCTION, &Transfer::Write);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    // CUSTOMREQUEST replaces the word POST that POSTFIELDS would otherwise put in the request
    // line.
    if (request.method == "GET") {
      set(CURLOPT_HTTPGET, 1L);
    } else {
      set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
      set(CURLOPT_POSTFIELDS, transfer.sending.data());
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.sending.size()));
      // No "Expect: 100-continue" round trip, and no form type unless one is given.
      std::string type = contentType.empty() ? "Content-Type:" : "Content-Type: " + contentType;
      // A header name with nothing after its colon tells libcurl to leave that header out.
      for (const std::string& header : {std::string("Expect:"), type}) {
        // A failed append returns null and leaves the old list intact, so the list is replaced
        // after the check and the destructor can still free it.
        curl_slist* longer = curl_slist_append(transfer.headers, header.c_str());
        if (!longer) return false;
        transfer.headers = longer;
      }
      set(CURLOPT_HTTPHEADER, transfer.headers);
    }
    return ok;
  }

  // Fills in the outcome of a finished transfer and lets it go.
  void Settle(CURL* easy, CURLcode result, const Http::SettleObserver& observer) {
    auto found = transfers.find(easy);
    if (found == transfers.end()) return;
    Transfer& transfer = *found->second;
    HttpRequest& request = *transfer.request;
    long status = 0;
    // Without an answer the code stays 0, as with a refused connection.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    request.status = status;
    // Tested first because a refusal by Write() reaches here as a plain write error, whose text
    // would hide the real cause.
    if (transfer.overCap || result == CURLE_FILESIZE_EXCEEDED) {
      request.state = HttpState::Failed;
      request.error = OverCapError(transfer.cap);
    } else if (result != CURLE_OK) {
      // libcurl's fixed text for the code: it never carries the address or its secrets.
      request.state = HttpState::Failed;
      request.error = curl_easy_strerror(result);
    } else if (status < 200 || status > 299) {
      // Redirects land here too, since they are not followed: a 301 becomes "HTTP 301", while a
      // 204 is done.
      request.state = HttpState::Failed;
      request.error = "HTTP " + std::to_string(status);
    } else {
      request.state = HttpState::Done;
    }
    curl_multi_remove_handle(multi, easy);
    // Erasing the entry destroys the Transfer, so the request and its number are taken out first.
    // The observer runs last, when this transfer no longer counts as pending.
    const std::shared_ptr<HttpRequest> settled = transfer.request;
    const std::uint64_t number = transfer.number;
    transfers.erase(found);
    if (observer) observer(number, *settled);
  }
};

Http::Http(HttpOptions options) : options_(std::move(options)), impl_(std::make_unique<Impl>()) {}
Http::~Http() {
  // Requests waiting for a replayed outcome never reached Impl, whose own destructor cancels the
  // ones on the wire.
  for (auto& [number, request] : awaiting_) {
    request->state = HttpState::Failed;
    request->error = "cancelled";
  }
}

HttpRequestRef Http::Start(const std::string& method, const std::string& url, std::string body,
                           const std::string& contentType) {
  // The number is taken before the checks, so a refused request uses one up as well. If request 0
  // is refused, the next is 1 both when recording and when replaying.
  const std::uint64_t number = started_++;
  auto request = std::make_shared<HttpRequest>();
  request->method = method;
  request->shownUrl = Redacted(url);
  // Read here because the body is moved into the transfer further down.
  request->bytesSent = method == "GET" ? 0 : body.size();
  recent_.push_back(request);
  if (recent_.size() > kRecentKept) recent_.pop_front();

  // The failed request is the same object already in the recent list, so the failure shows there
  // too. The observer is not told of it.
  auto fail = [&](std::string error) {
    request->state = HttpState::Failed;
    request->error = std::move(error);
    return request;
  };
  if (!IsWebAddress(url)) return fail("not an http or https address");
  if (!IsPlainMethod(method)) return fail("unsupported method");
  if (HasLineBreak(contentType)) return fail("bad content type");
  // This comes after the address and method checks, so a bad request fails at once in a replay as
  // well.
  if (replaying_) {
    awaiting_.emplace(number, request);
    return request;
  }
  if (!impl_->multi) return fail("network unavailable");

  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->number = number;
  transfer->sending = std::move(body);
  transfer->cap = options_.maxAnswerBytes;
  transfer->easy = curl_easy_init();
  // On a failure here or just below, the unique_ptr frees the easy handle and the header list.
  if (!transfer->easy || !Impl::Configure(*transfer, options_, url, contentType))
    return fail("network unavailable");
  if (curl_multi_add_handle(impl_->multi, transfer->easy) != CURLM_OK)
    return fail("network unavailable");
  // Read before the move, which leaves the local pointer empty; from then on the map owns the
  // transfer.
  CURL* easy = transfer->easy;
  impl_->transfers.emplace(easy, std::move(transfer));
  return request;
}

void Http::Poll() {
  if (replaying_) {
    SettleGivenOutcomes();
    return;
  }
  if (!impl_->multi || impl_->transfers.empty()) return;
  int running = 0;
  // Does what can be done at this moment and returns, so unfinished transfers wait for the next
  // frame.
  curl_multi_perform(impl_->multi, &running);
  int queued = 0;
  // A message is no longer valid once its handle is removed, so Settle() is given the handle and
  // result as values.
  while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
    if (message->msg == CURLMSG_DONE)
      impl_->Settle(message->easy_handle, message->data.result, settled_);
  }
}

std::size_t Http::pendingCount() const {
  return impl_->transfers.size() + awaiting_.size();
}

void Http::GiveOutcome(std::uint64_t number, HttpState state, long status, std::string body,
                       std::string error) {
  // Settling with Pending would take the request off the waiting list with nothing left to finish
  // it.
  if (state == HttpState::Pending) return;
  // A second outcome for the same number replaces one not yet used.
  given_[number] = Outcome{state, status, std::move(body), std::move(error)};
}

void Http::SettleGivenOutcomes() {
  for (auto it = given_.begin(); it != given_.end();) {
    auto waiting = awaiting_.find(it->first);
    // An outcome may be given before its request starts; it is kept for a later Poll().
    if (waiting == awaiting_.end()) {
      ++it;
      continue;
    }
    HttpRequest& request = *waiting->second;
    Outcome& outcome = it->second;
    request.state = outcome.state;
    request.status = outcome.status;
    request.body = std::move(outcome.body);
    request.error = std::move(outcome.error);
    // Both are copied out before the two erasures destroy the entries they come from.
    const std::uint64_t number = it->first;
    const std::shared_ptr<HttpRequest> settled = waiting->second;
    awaiting_.erase(waiting);
    it = given_.erase(it);
    if (settled_) settled_(number, *settled);
  }
}

std::string PercentEncode(const std::string& text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Unsigned, so that the shift gives an index from 0 to 15 even for bytes above 127. "/" is
    // 0x2F and becomes "%2F".
    auto byte = static_cast<unsigned char>(c);
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

AddressParts SplitQuery(const std::string& address) {
  std::string beforeFragment = address.substr(0, address.find('#'));
  // The first "?" splits, so later ones stay in the query: "h?a=1?b" gives "h" and "a=1?b".
  std::size_t mark = beforeFragment.find('?');
  if (mark == std::string::npos) return {beforeFragment, {}};
  return {beforeFragment.substr(0, mark), beforeFragment.substr(mark + 1)};
}

std::string JoinAddress(const AddressParts& address, const std::string& path) {
  std::string base = address.base;
  if (!path.empty() && path.front() == '/' && !base.empty() && base.back() == '/') base.pop_back();
  std::string out = base + path;
  if (!address.query.empty()) out += "?" + address.query;
  return out;
}

}  // namespace platform
