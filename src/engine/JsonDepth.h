// Reading JSON text that comes from outside the game (a file, a pipe, the network): its nesting
// is measured by a linear scan of the raw text before the parser runs, since what the parser
// builds is later copied, compared and written out recursively and a deep enough text would
// overflow the stack. Every reader of outside JSON parses through ParseWithinDepth.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper than any file or record the game writes (its deepest nest a handful of levels), far
// below what the recursive copy and dump could survive.
constexpr int kMaxJsonDepth = 64;

// True when no array or object of `text` opens deeper than `limit`, counting brackets outside
// strings. Linear and without recursion; a text that is not JSON is only measured, not judged.
bool NestsWithin(std::string_view text, int limit);

// `text` parsed as one JSON value; a discarded value when it nests deeper than `maxDepth` (the
// parser is not run at all then) or is not JSON.
template <class Json = nlohmann::json>
Json ParseWithinDepth(std::string_view text, int maxDepth = kMaxJsonDepth) {
  if (!NestsWithin(text, maxDepth)) return Json(Json::value_t::discarded);
  return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

}  // namespace engine
