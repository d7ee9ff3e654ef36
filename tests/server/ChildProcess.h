// A program run as a child process, as a script would run it: its stdout read through a pipe,
// its stderr kept in a file. Every wait is bounded (generously, for runs under the sanitizers
// on a busy machine); a child still running at the end is killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace server_test {

inline constexpr std::chrono::seconds kChildPatience{90};

class ChildProcess {
 public:
  ChildProcess(const std::string& program, std::vector<std::string> arguments,
               std::filesystem::path stderrFile);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line on stdout, without its end; empty when stdout ended or nothing came in time.
  std::string ReadLine();
  // Everything left on stdout until the child closes it.
  std::string ReadAll();

  // Waits for the end: the exit code, or 128 + the signal that ended it; -1 if it had not ended
  // in time (it is killed then).
  int Wait();
  // Sends a signal and waits for the end.
  int Signal(int signal);
  std::string Stderr() const;

 private:
  // Reads more of stdout; false at its end or when the deadline passed.
  bool ReadMore(std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  int stdout_ = -1;
  std::string buffer_;
  std::filesystem::path stderrFile_;
  int exitCode_ = -1;
};

// ranking-server as a child: started with `arguments`, its first line read for the port.
class ServerProcess : public ChildProcess {
 public:
  ServerProcess(std::vector<std::string> arguments, std::filesystem::path stderrFile);

  const std::string& firstLine() const { return firstLine_; }
  // The port of "ranking-server listening on http://HOST:PORT"; -1 without that line.
  int port() const { return port_; }

 private:
  std::string firstLine_;
  int port_ = -1;
};

}  // namespace server_test
