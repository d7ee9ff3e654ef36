// ServerOptions: what the ranking server is started with, and the reading of its command line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ranking_server {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::filesystem::path data;
  std::string token;              // empty: writes need no token
  std::string certFile, keyFile;  // both set: https
  int threads = 8;

  bool https() const { return !certFile.empty(); }
};

struct CommandLine {
  ServerOptions options;
  bool help = false;
  std::string error;  // empty when the command line was read
};

extern const char* const kUsage;

CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

}  // namespace ranking_server
