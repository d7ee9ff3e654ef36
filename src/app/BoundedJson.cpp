// Bounded reading of outside JSON text.
#include "app/BoundedJson.h"

#include "engine/JsonDepth.h"
#include "engine/JsonNumber.h"

namespace quillavo {

// Turns outside text into a JSON object or into nothing: the size is tested before parsing, then
// nesting and syntax, then the kind of value, so a caller has one optional to check.
std::optional<nlohmann::ordered_json> ParseBoundedObject(const std::string& text,
                                                         std::size_t maxBytes, int maxDepth) {
  if (text.size() > maxBytes) return std::nullopt;
  nlohmann::ordered_json value = engine::ParseWithinDepth<nlohmann::ordered_json>(text, maxDepth);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

std::optional<int> AsInt(const nlohmann::ordered_json& v) {
  return engine::WholeNumberIn<int>(v);
}

}  // namespace quillavo
