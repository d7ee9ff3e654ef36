// Runs quillavo-sim as a child process and talks JSON Lines with it, as a tool or bot would.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace e2e {

struct SimOptions {
  std::string program = QUILLAVO_SIM_PATH;
  // Where the driver's standard error goes (a sanitizer's report, say); inherited when empty.
  std::string stderrPath;
  // How long an answer may take before the driver is taken for hung; 0 waits for ever.
  int answerTimeoutMs = 0;
};

class SimProcess {
 public:
  explicit SimProcess(SimOptions options = {});
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // Sends one raw line and returns the answer line parsed (discarded JSON on a broken answer,
  // on an answer that does not come in time and when the driver has ended).
  nlohmann::ordered_json SendLine(const std::string& line);
  nlohmann::ordered_json Send(const nlohmann::ordered_json& command) {
    return SendLine(command.dump());
  }
  // True once an answer has not come within the options' timeout.
  bool timedOut() const { return timedOut_; }
  // Closes the driver's input and waits for it; returns its exit status.
  int Close();
  // Ends the driver at once with SIGKILL, as a phone ends an application, and waits for it;
  // nothing of the game's own shutdown runs.
  void Kill();
  // Starts a fresh driver in place of this one, which is ended first if it still runs.
  void Restart();

 private:
  void Spawn();
  SimOptions options_;
  int toChild_ = -1;
  int fromChild_ = -1;
  int pid_ = -1;
  bool timedOut_ = false;
  std::string buffer_;
};

}  // namespace e2e
