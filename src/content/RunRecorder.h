// Records a session's run into replay files while it plays: the start it was made from, then
// what the game takes from outside, as it takes it (the input sampled each frame, text typed,
// the application pausing, each network outcome at the frame it arrives), and a driver's calls
// and sets. Every line is flushed as it is written.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/RunStart.h"
#include "engine/Input.h"
#include "engine/ReplayWriter.h"

namespace quillavo {

class GameSession;

class RunRecorder final : public engine::InputObserver {
 public:
  // Hooks into `session`, which must outlive the recorder; "window" or "driver" in `source`.
  RunRecorder(GameSession& session, const RunStart& start, std::string source);
  ~RunRecorder() override;
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // Starts one more file with the header; false, with the reason, when it cannot be written.
  bool AddFile(const std::string& path, std::string& error);
  // The files still being written (a disk that fails ends its file).
  std::vector<std::string> paths() const;

  // A driver's call of an operation and its set of fields, taken at once, before the next frame.
  void Called(const std::string& op, int index, const nlohmann::json& args);
  void SetOne(const std::string& field, const nlohmann::ordered_json& value);
  void SetMany(const nlohmann::ordered_json& fields);
  // Notes that the run has stepped up to the engine's frame.
  void Reached();
  // Notes it only once `every` frames have passed since the file last showed the run's frame.
  void ReachedEvery(long long every);

  void Sampled(long long frame, const std::vector<engine::PointerEvent>& pointer,
               bool back) override;
  void Typed(const engine::TextEvent& event) override;
  void Paused(bool paused) override;

 private:
  // The frame that takes what is done now, between frames.
  long long NextFrame() const;
  void Write(const engine::ReplayEvent& event);

  GameSession& session_;
  engine::ReplayHeader header_;
  std::vector<std::unique_ptr<engine::ReplayWriter>> files_;
  long long reached_ = 0;
};

}  // namespace quillavo
