// Child-process plumbing for the end-to-end tests and the soak bot.
#include "SimProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace e2e {

SimProcess::SimProcess(SimOptions options) : options_(std::move(options)) {
  Spawn();
}

void SimProcess::Restart() {
  Close();
  buffer_.clear();
  timedOut_ = false;
  Spawn();
}

void SimProcess::Spawn() {
  int in[2], out[2];
  // Close-on-exec, so that a driver started beside this one (another thread's) holds no end of
  // these pipes and this driver sees its input end when it is closed.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // A group of its own: a Ctrl-C meant for the bot that runs it does not end it mid-answer.
    setpgid(0, 0);
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    if (!options_.stderrPath.empty()) {
      int err = open(options_.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (err >= 0) dup2(err, STDERR_FILENO);
    }
    const char* program = options_.program.c_str();
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  toChild_ = in[1];
  fromChild_ = out[0];
  signal(SIGPIPE, SIG_IGN);
}

SimProcess::~SimProcess() {
  if (pid_ > 0) {
    Close();
  }
}

nlohmann::ordered_json SimProcess::SendLine(const std::string& line) {
  std::string data = line + "\n";
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = write(toChild_, p, left);
    if (n <= 0) return nlohmann::ordered_json::value_t::discarded;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  for (;;) {
    auto eol = buffer_.find('\n');
    if (eol != std::string::npos) {
      std::string answer = buffer_.substr(0, eol);
      buffer_.erase(0, eol + 1);
      return nlohmann::ordered_json::parse(answer, nullptr, false);
    }
    if (options_.answerTimeoutMs > 0) {
      pollfd ready{fromChild_, POLLIN, 0};
      if (poll(&ready, 1, options_.answerTimeoutMs) == 0) {
        timedOut_ = true;
        return nlohmann::ordered_json::value_t::discarded;
      }
    }
    char chunk[65536];
    ssize_t n = read(fromChild_, chunk, sizeof chunk);
    if (n <= 0) return nlohmann::ordered_json::value_t::discarded;
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

void SimProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  Close();
}

int SimProcess::Close() {
  if (pid_ <= 0) return -1;
  if (toChild_ >= 0) close(toChild_);
  toChild_ = -1;
  int status = 0;
  waitpid(pid_, &status, 0);
  if (fromChild_ >= 0) close(fromChild_);
  fromChild_ = -1;
  pid_ = -1;
  return status;
}

}  // namespace e2e
