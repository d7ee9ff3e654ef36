// ranking-server: the local ranking board and picture bucket, for offline play, tests and
// small groups of players. SIGTERM and SIGINT stop it cleanly.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "RankingServer.h"
#include "ServerOptions.h"

namespace {

constexpr const char* kName = "ranking-server";

void LogToStderr(const std::string& line) {
  std::string text = line + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ranking_server;
  ranking_server::CommandLine line =
      ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!line.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", kName, line.error.c_str(), kUsage);
    return 2;
  }

  // The signals are taken by one thread that waits for them, so no handler runs inside the
  // server's threads.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::string error;
  auto server = RankingServer::Open(line.options, LogToStderr, error);
  if (!server || !server->Bind(error)) {
    std::fprintf(stderr, "%s: %s\n", kName, error.c_str());
    return 1;
  }

  std::thread stopper([&] {
    int received = 0;
    sigwait(&stopSignals, &received);
    server->Stop();
  });
  std::printf("%s listening on %s\n", kName, server->address().c_str());
  std::fflush(stdout);

  bool served = server->Serve();
  // Wakes the waiting thread when the server ended by itself.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  server.reset();  // closes the database
  if (!served) {
    std::fprintf(stderr, "%s: the server stopped on an error\n", kName);
    return 1;
  }
  return 0;
}
