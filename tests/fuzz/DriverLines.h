// The driver's command lines as the fuzz targets hand them over: one input is a run of lines,
// and a line whose command would reach past the session (booting with its folders, writing a
// screenshot, reading or writing a replay file) or take long (loading a scene, more frames than
// the input has left, the whole state report, a board rebuild beyond the session's allowance)
// is passed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_support {

// Frames one input may run, so that it stays quick.
inline constexpr int kFramesPerInput = 4;

// The lines of `input`, split at line feeds.
std::vector<std::string> LinesOf(std::string_view input);

// What a line may still spend: frames for this input, and board rebuilds (a new game on the
// stage, as costly as a scene load) for the session.
struct Allowance {
  int frames = kFramesPerInput;
  int boardRebuilds = 1;
};

// False for a line that names a command past the session's bounds (see above); a "frames" line
// or a board rebuild that is let through is taken from `allowance`.
bool StaysInSession(const std::string& line, Allowance& allowance);

// The driver answered with one line holding one JSON object whose "ok" is true or false.
bool IsOneAnswerLine(const std::string& answer);

}  // namespace fuzz_support
