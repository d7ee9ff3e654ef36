// Writes a run's replay while it is played: each line is flushed as it is written, so a run that
// is killed leaves a file that reads up to its last whole line.
#pragma once

#include <cstdio>
#include <string>

#include "engine/Replay.h"

namespace engine {

class ReplayWriter {
 public:
  ReplayWriter() = default;
  ~ReplayWriter();
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  // Starts `path` afresh with the header; false, with the reason, when it cannot be written.
  bool Open(const std::string& path, const ReplayHeader& header, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

  void Write(const ReplayEvent& event);
  // Writes a "frames" line for `frame` unless the file already shows the run got that far.
  void Reached(long long frame);
  void Close();

 private:
  void WriteLine(const std::string& line);

  std::FILE* file_ = nullptr;
  std::string path_;
  long long reached_ = 0;  // the last frame the file shows stepped
};

}  // namespace engine
