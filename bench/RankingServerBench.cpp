// The ranking server under many players at once: the server library in this process on a free
// loopback port (a data folder on the working disk, so every answered write is on the disk),
// and 32 client threads, each with its own connection per request, as the game sends them.
// Each client PATCHes names of its own and, every fourth request, one of a few names that all
// clients share. At the end the tree is read back: every name of its own must hold the value
// it was last given, and each shared name one of the values some client had answered last.
// The reference, in the same run and against the same server: GETs of a missing picture,
// which write nothing. Reported: requests per second and latency percentiles
// of both, and the ratio of their throughputs.
//
//   bench_ranking_server [clients] [requests per client]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "RankingServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using json = nlohmann::ordered_json;

constexpr int kSharedNames = 4;
constexpr int kSharedEvery = 4;

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::current_path() / "bench-ranking-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Figures {
  double seconds = 0;
  std::vector<double> latenciesMs;
  int failures = 0;
};

double Percentile(std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  std::size_t at = static_cast<std::size_t>(p / 100.0 * static_cast<double>(sorted.size() - 1));
  return sorted[at];
}

void Report(const char* what, Figures& figures) {
  std::sort(figures.latenciesMs.begin(), figures.latenciesMs.end());
  auto& l = figures.latenciesMs;
  std::printf("%-22s %8zu %10.0f %8.2f %8.2f %8.2f %8.2f %6d\n", what, l.size(),
              static_cast<double>(l.size()) / figures.seconds, Percentile(l, 50), Percentile(l, 90),
              Percentile(l, 99), l.empty() ? 0 : l.back(), figures.failures);
}

httplib::Client ClientOf(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(10);
  client.set_read_timeout(30);
  return client;
}

std::string OwnName(int client, int request) {
  return "player-" + std::to_string(client) + "-" + std::to_string(request % 50);
}

std::string SharedName(int request) {
  return "shared-" + std::to_string(request % kSharedNames);
}

// Runs `clients` threads of `requests` each; `send` makes one request and tells if it answered
// 200.
template <typename Send>
Figures Hammer(int clients, int requests, Send send) {
  Figures figures;
  std::mutex lock;
  auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      std::vector<double> mine;
      int failed = 0;
      for (int r = 0; r < requests; ++r) {
        auto before = Clock::now();
        if (!send(c, r)) ++failed;
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      }
      std::lock_guard hold(lock);
      figures.latenciesMs.insert(figures.latenciesMs.end(), mine.begin(), mine.end());
      figures.failures += failed;
    });
  }
  for (auto& thread : threads) thread.join();
  figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  int clients = argc > 1 ? std::atoi(argv[1]) : 32;
  int requests = argc > 2 ? std::atoi(argv[2]) : 200;
  if (clients <= 0 || requests <= 0) {
    std::fprintf(stderr, "usage: bench_ranking_server [clients] [requests per client]\n");
    return 2;
  }
  BenchFolder folder;
  ranking_server::ServerOptions options;
  options.data = folder.path() / "data";
  std::string error;
  auto server = ranking_server::RankingServer::Open(options, nullptr, error);
  if (!server || !server->Bind(error)) {
    std::fprintf(stderr, "bench_ranking_server: %s\n", error.c_str());
    return 1;
  }
  std::thread serving([&] { server->Serve(); });
  int port = server->port();

  // What each client had answered last, by name.
  std::vector<std::map<std::string, std::int64_t>> answered(clients);
  Figures writes = Hammer(clients, requests, [&](int c, int r) {
    std::string name = r % kSharedEvery == 0 ? SharedName(r) : OwnName(c, r);
    std::int64_t points = static_cast<std::int64_t>(c) * 1000000 + r;
    auto answer = ClientOf(port).Patch("/.json", json{{name, points}}.dump(), "application/json");
    if (!answer || answer->status != 200) return false;
    answered[c][name] = points;
    return true;
  });
  Figures reads = Hammer(clients, requests, [&](int, int) {
    auto answer = ClientOf(port).Get("/storage/screencapture/nobody");
    return answer && answer->status == 404;
  });

  auto tree = ClientOf(port).Get("/.json");
  server->Stop();
  serving.join();

  int lost = 0, wrong = 0;
  json board = tree ? json::parse(tree->body, nullptr, false) : json();
  std::map<std::string, std::set<std::int64_t>> lastShared;
  for (const auto& mine : answered)
    for (const auto& [name, points] : mine) {
      if (name.starts_with("shared-")) {
        lastShared[name].insert(points);
        continue;
      }
      if (!board.contains(name))
        ++lost;
      else if (board[name] != points)
        ++wrong;
    }
  for (const auto& [name, values] : lastShared) {
    if (!board.contains(name))
      ++lost;
    else if (!values.count(board[name].get<std::int64_t>()))
      ++wrong;
  }

  std::printf("ranking-server: %d clients x %d requests, a new connection each, 8 server threads\n",
              clients, requests);
  std::printf("%-22s %8s %10s %8s %8s %8s %8s %6s\n", "", "requests", "per second", "p50 ms",
              "p90 ms", "p99 ms", "max ms", "failed");
  Report("PATCH (durable write)", writes);
  Report("GET (reference)", reads);
  std::printf("throughput of writes / reads: %.2f\n",
              (static_cast<double>(writes.latenciesMs.size()) / writes.seconds) /
                  (static_cast<double>(reads.latenciesMs.size()) / reads.seconds));
  std::printf(
      "tree read back: %zu members, %d acknowledged lost, %d with a value never "
      "acknowledged last\n",
      board.is_object() ? board.size() : 0, lost, wrong);
  return lost == 0 && wrong == 0 && writes.failures == 0 ? 0 : 1;
}
