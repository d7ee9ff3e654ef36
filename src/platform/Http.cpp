// Placeholder until the libcurl client lands: every request fails at once.
#include "platform/Http.h"

namespace platform {

struct Http::Impl {};

const char* HttpStateName(HttpState state) {
  switch (state) {
    case HttpState::Pending: return "pending";
    case HttpState::Done: return "done";
    case HttpState::Failed: return "failed";
  }
  return "failed";
}

Http::Http(HttpOptions options) : options_(std::move(options)) {}
Http::~Http() = default;

HttpRequestRef Http::Start(const std::string& method, const std::string&, std::string body,
                           const std::string&) {
  auto request = std::make_shared<HttpRequest>();
  request->method = method;
  request->bytesSent = body.size();
  request->state = HttpState::Failed;
  request->error = "not available";
  recent_.push_back(request);
  return request;
}

void Http::Poll() {}
std::size_t Http::pendingCount() const { return 0; }

std::string PercentEncode(const std::string& text) { return text; }
AddressParts SplitQuery(const std::string& address) { return {address, {}}; }
std::string JoinAddress(const AddressParts& address, const std::string& path) {
  return address.base + path;
}

}  // namespace platform
