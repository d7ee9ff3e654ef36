// ChildProcess: fork, exec, bounded reads of stdout and the wait for the end.
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

namespace server_test {

// Starts a program with its stdout on a pipe and its stderr in a file, then collects output and
// exit code under time limits. The read methods share buffer_, which ReadMore fills from the pipe.
// Signal ends in Wait, and a non-negative exitCode_ marks a child that is already reaped. A caller
// that expects much output must read it before Wait, since a child blocked on a full pipe cannot
// exit. ServerProcess adds the reading of the first line and takes the port from it.
ChildProcess::ChildProcess(const std::string& program, std::vector<std::string> arguments,
                           std::filesystem::path stderrFile)
    : stderrFile_(std::move(stderrFile)) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return;
  std::string path = program;
  // Built before fork, because the child of a threaded process may make only async-signal-safe
  // calls until exec, and allocating memory is not one.
  std::vector<char*> argv{path.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int err = open(stderrFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    if (err >= 0) dup2(err, STDERR_FILENO);
    execvp(path.c_str(), argv.data());
    // Reached only when exec failed; _exit skips the exit handlers and the buffered output that
    // fork copied from the parent.
    _exit(127);
  }
  // While the parent held this write end open, read would not see the end of stdout.
  close(out[1]);
  if (err >= 0) close(err);
  stdout_ = out[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && exitCode_ < 0) Signal(SIGKILL);
  if (stdout_ >= 0) close(stdout_);
}

bool ChildProcess::ReadMore(std::chrono::steady_clock::time_point deadline) {
  while (stdout_ >= 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{stdout_, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char chunk[65536];
    ssize_t n = read(stdout_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
  return false;
}

std::string ChildProcess::ReadLine() {
  auto deadline = std::chrono::steady_clock::now() + kChildPatience;
  while (buffer_.find('\n') == std::string::npos && ReadMore(deadline)) {
  }
  std::size_t end = buffer_.find('\n');
  // An unfinished last line is not returned but stays in buffer_, where ReadAll finds it.
  if (end == std::string::npos) return "";
  std::string line = buffer_.substr(0, end);
  buffer_.erase(0, end + 1);
  return line;
}

std::string ChildProcess::ReadAll() {
  auto deadline = std::chrono::steady_clock::now() + kChildPatience;
  while (ReadMore(deadline)) {
  }
  return std::exchange(buffer_, {});
}

int ChildProcess::Wait() {
  if (pid_ <= 0 || exitCode_ >= 0) return exitCode_;
  auto deadline = std::chrono::steady_clock::now() + kChildPatience;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) != pid_) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      // Marks the child as reaped, so that no later signal goes to a process id that may by then
      // belong to another process.
      exitCode_ = 255;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return exitCode_;
}

int ChildProcess::Signal(int signal) {
  if (pid_ > 0 && exitCode_ < 0) kill(pid_, signal);
  return Wait();
}

std::string ChildProcess::Stderr() const {
  std::ifstream in(stderrFile_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ServerProcess::ServerProcess(std::vector<std::string> arguments, std::filesystem::path stderrFile)
    : ChildProcess(RANKING_SERVER_PATH, std::move(arguments), std::move(stderrFile)),
      firstLine_(ReadLine()) {
  const std::string prefix = "ranking-server listening on ";
  std::size_t colon = firstLine_.rfind(':');
  if (firstLine_.starts_with(prefix) && colon != std::string::npos)
    port_ = std::atoi(firstLine_.c_str() + colon + 1);
}

}  // namespace server_test
