// A recorded run: what it started from and everything from outside that the game took, frame by
// frame, as JSON Lines (docs/replay.md). ReadReplay reads the text of a file and touches nothing
// else; ReplayLine and ReplayHeaderLine write the lines it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Input.h"
#include "engine/Math.h"

namespace engine {

constexpr int kReplayVersion = 1;
// The largest line read: a service answer is capped at 1 MiB, escaping may double it.
constexpr std::size_t kMaxReplayLineBytes = std::size_t{4} << 20;
// How deeply a line's JSON may nest (a call's arguments, a set's value).
constexpr int kMaxReplayDepth = 64;
// Frames and positions beyond these are no run's.
constexpr long long kMaxReplayFrame = 1'000'000'000'000LL;
constexpr float kMaxReplayCoordinate = 1'000'000.0f;

struct ReplayHeader {
  int version = kReplayVersion;
  std::uint64_t seed = 1;
  // "window" or "driver": what recorded the run.
  std::string source;
  // How the game was started: an object the game reads (device language, settings, scene, the
  // save record it found); the format only carries it.
  nlohmann::ordered_json start = nlohmann::ordered_json::object();
};

// The outcome of one network request, the n-th the run started, as the game took it.
struct ServiceOutcome {
  std::uint64_t request = 0;
  bool done = false;  // else failed
  long status = 0;
  std::string body;
  std::string error;
};

enum class ReplayEventKind {
  Pointer,  // pointer down, move or up at a reference-pixel position
  Back,     // the back key
  Text,     // text typed into the focused field
  Pause,    // the application sent to the background or brought back
  Call,     // a driver's call of a bound operation
  Set,      // a driver's set of a field
  Service,  // a network request settled
  Frames,   // the run has stepped up to and including `frame`
};

struct ReplayEvent {
  // The frame that takes the event: pointer and back key are sampled at its start; text, pause,
  // calls, sets and service outcomes are applied before it steps.
  long long frame = 1;
  ReplayEventKind kind = ReplayEventKind::Frames;
  PointerEvent pointer{PointerAction::Down, {}};
  TextEvent text;
  bool paused = false;
  // Call: the operation, which of its controls, its arguments (null when none).
  std::string op;
  int index = 0;
  nlohmann::json args;
  // Set: one field and its value, or (when `fields` is an object) several saved fields at once.
  std::string field;
  nlohmann::ordered_json value;
  nlohmann::ordered_json fields;
  ServiceOutcome service;
};

struct Replay {
  ReplayHeader header;
  std::vector<ReplayEvent> events;  // in file order, frames never going back
  // The last frame the run is known to have stepped: the largest frame of a "frames" line, or
  // the frame of the last sampled pointer or back key (sampling is stepping).
  long long lastFrame = 0;
  // The last line was cut short (no line end, not whole JSON) and was left out.
  bool cutShort = false;
};

struct ReplayReading {
  std::optional<Replay> replay;
  std::string error;  // why there is none: "line 3: ..." or what the header lacks
};

// Reads a replay's text. A last line cut short (the recorder was killed while writing it) is
// left out; any other line that is not a known event is refused with its number.
ReplayReading ReadReplay(std::string_view text);

// One line of the format, without its line end.
std::string ReplayHeaderLine(const ReplayHeader& header);
std::string ReplayLine(const ReplayEvent& event);

}  // namespace engine
