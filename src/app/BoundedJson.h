// Reading JSON text that comes from outside the game (the disk, the network) within limits:
// size and nesting are checked before the parser runs (engine/JsonDepth.h), and numbers are
// taken as int only when they fit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace quillavo {

// `text` as one JSON object, members in the order they stand; nothing when the text is larger
// than `maxBytes`, nests deeper than `maxDepth`, is not JSON or is another value (null too).
std::optional<nlohmann::ordered_json> ParseBoundedObject(const std::string& text,
                                                         std::size_t maxBytes, int maxDepth);

// The value as an int: an integer within int's range, else nothing (floats and booleans too).
std::optional<int> AsInt(const nlohmann::ordered_json& value);

}  // namespace quillavo
