// Runs quillavo-sim as a child process and talks JSON Lines with it, as a tool or bot would.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace e2e {

class SimProcess {
 public:
  SimProcess();
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // Sends one raw line and returns the answer line parsed (discarded JSON on a broken answer).
  nlohmann::ordered_json SendLine(const std::string& line);
  nlohmann::ordered_json Send(const nlohmann::ordered_json& command) {
    return SendLine(command.dump());
  }
  // Closes the driver's input and waits for it; returns its exit status.
  int Close();
  // Ends the driver at once with SIGKILL, as a phone ends an application, and waits for it;
  // nothing of the game's own shutdown runs.
  void Kill();
  // Starts a fresh driver in place of this one, which is ended first if it still runs.
  void Restart();

 private:
  void Spawn();
  int toChild_ = -1;
  int fromChild_ = -1;
  int pid_ = -1;
  std::string buffer_;
};

}  // namespace e2e
