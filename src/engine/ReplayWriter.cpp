// The replay file, written line by line.
#include "engine/ReplayWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

// Writes replay events to one file as flushed lines, with Open putting the header first and Write
// or Reached adding the rest. A null file_ is the shared off state: a failed write closes the
// file, and later events are dropped silently.
ReplayWriter::~ReplayWriter() {
  Close();
}

bool ReplayWriter::Open(const std::string& path, const ReplayHeader& header, std::string& error) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = "the replay cannot be written to " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  path_ = path;
  reached_ = 0;
  WriteLine(ReplayHeaderLine(header));
  // WriteLine returns nothing; it signals failure by closing the file, so null here means the
  // header was not written.
  if (!file_) {
    error = "the replay cannot be written to " + path;
    return false;
  }
  return true;
}

void ReplayWriter::Write(const ReplayEvent& event) {
  if (!file_) return;
  if (event.kind == ReplayEventKind::Frames || event.kind == ReplayEventKind::Pointer ||
      event.kind == ReplayEventKind::Back)
    reached_ = std::max(reached_, event.frame);
  WriteLine(ReplayLine(event));
}

void ReplayWriter::Reached(long long frame) {
  // After a pointer event in frame 7, Reached(7) adds nothing, while Reached(8) writes a frames
  // line.
  if (!file_ || frame <= reached_) return;
  ReplayEvent event;
  event.frame = frame;
  event.kind = ReplayEventKind::Frames;
  Write(event);
}

void ReplayWriter::WriteLine(const std::string& line) {
  // A disk that fails ends the recording; the game plays on.
  const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                       std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
  if (!written) Close();
}

void ReplayWriter::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace engine
