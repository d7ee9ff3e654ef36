// The driver's record and replay. A boot with "record": "/path/run.jsonl" writes the session's run
// from that boot on, each line flushed as it is written; "replay" plays such a file (or one the
// window wrote) headless, to its end or to frame "until", and answers the state it ends in.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/RunRecorder.h"

namespace quillavo {

class GameSession;

class SimReplay {
 public:
  using json = nlohmann::ordered_json;

  // Why a boot's "record" does not suit; empty when it does (or is not given).
  static std::string CheckBoot(const json& boot);
  // Between making the booted session and starting it: the save records it starts from.
  void BeforeStart(const json& boot, GameSession& session);
  // Once the boot has started the session: records into the boot's "record" file, if it names
  // one. Why it cannot, or empty.
  std::string AfterBoot(const json& boot, GameSession& session);
  // After a command that was answered: a call or set that was taken is recorded, and the frames
  // the command stepped.
  void AfterCommand(const json& command, const json& answer);
  // Ends the recording: its session goes.
  void Stop() { recorder_.reset(); }

  // {"cmd":"replay","path":...,"only":[sections],"until":frame,"every":n}: the file's run in a
  // new session, which becomes `session`; answers {"ok":true,"frame":N,...the state report...},
  // with "states": the reports at every n-th frame on the way, when asked.
  json Replay(const json& command, std::unique_ptr<GameSession>& session);

 private:
  std::unique_ptr<RunRecorder> recorder_;
  std::map<std::string, std::string> saveAtStart_;
};

}  // namespace quillavo
