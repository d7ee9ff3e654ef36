// The ranking server's request handling on any bytes, as they would come on a connection: every
// request is answered, and never with a server error. The data folder is made afresh now and
// then, so that the board the fuzzer fills stays small and an answer stays quick.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "RankingServer.h"

namespace {

constexpr int kRequestsPerFolder = 2000;
constexpr const char* kToken = "fuzz-token";

// Under TMPDIR, which scripts/fuzz points at memory (tmpfs) where it can, so writes cost no disk.
std::filesystem::path FreshFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "quillavo-fuzz-server-XXXXXX").string();
  FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
  return pattern;
}

class FuzzedServer {
 public:
  ~FuzzedServer() { Close(); }

  ranking_server::RankingServer& Get() {
    if (!server_ || ++requests_ > kRequestsPerFolder) Reopen();
    return *server_;
  }

 private:
  void Close() {
    server_.reset();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  void Reopen() {
    Close();
    folder_ = FreshFolder();
    ranking_server::ServerOptions options;
    options.data = folder_ / "data";
    options.token = kToken;
    options.threads = 1;
    std::string error;
    server_ = ranking_server::RankingServer::Open(options, nullptr, error);
    if (!server_) std::fprintf(stderr, "the ranking server did not open: %s\n", error.c_str());
    FUZZ_CHECK(server_ != nullptr);
    requests_ = 0;
  }

  std::filesystem::path folder_;
  std::unique_ptr<ranking_server::RankingServer> server_;
  int requests_ = 0;
};

FuzzedServer fuzzed;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view request(reinterpret_cast<const char*>(data), size);
  const std::string answer = fuzzed.Get().Answer(request);
  if (answer.empty()) return 0;  // a request that never ended is not answered
  FUZZ_CHECK(answer.starts_with("HTTP/1.1 "));
  FUZZ_CHECK(answer.size() >= 12 && answer[9] != '5');
  return 0;
}
