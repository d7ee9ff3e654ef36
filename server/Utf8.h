// Utf8: checks and counts of UTF-8 text that arrives from the network.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace ranking_server {

// The code points of `text`, or nothing when it is not valid UTF-8 (overlong forms, surrogates
// and values past U+10FFFF are invalid).
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text);

bool IsValidUtf8(std::string_view text);

// C0 and C1 controls and DEL.
bool IsControlCharacter(char32_t codePoint);

}  // namespace ranking_server
