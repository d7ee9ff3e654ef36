// UrlText: percent-encoding of path segments and the hiding of query values in what is logged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ranking_server {

// "%2E%2E/a%20b" -> "../a b". Nothing when a "%" is not followed by two hex digits. "+" stays
// a plus: paths are not form data.
std::optional<std::string> PercentDecode(std::string_view text);

// Every byte but letters, digits and "-._~" as %XX: safe in a path segment and in HTML.
std::string PercentEncode(std::string_view text);

// "/.json?auth=secret&x=1" -> "/.json?auth=***&x=***": a request target fit for a log.
std::string WithQueryValuesHidden(std::string_view target);

}  // namespace ranking_server
