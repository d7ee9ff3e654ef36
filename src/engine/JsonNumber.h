// Numbers taken from outside JSON as checked values: a whole number is refused unless the JSON
// holds an integer (not 3.0, not true, not "3") within the range asked for, compared in 64 bits
// before it is narrowed, so that 4294967297 is never taken as 1 nor -1 as a huge unsigned value;
// a coordinate is refused unless it is finite as the float the game will hold.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace engine {

template <class Int, class Json>
std::optional<Int> WholeNumberIn(const Json& value, Int low = std::numeric_limits<Int>::min(),
                                 Int high = std::numeric_limits<Int>::max()) {
  auto within = [&](auto n) -> std::optional<Int> {
    if (std::cmp_less(n, low) || std::cmp_greater(n, high)) return std::nullopt;
    return static_cast<Int>(n);
  };
  if (value.is_number_unsigned()) return within(value.template get<std::uint64_t>());
  if (value.is_number_integer()) return within(value.template get<std::int64_t>());
  return std::nullopt;
}

// A number (whole or not) whose float is finite and within [-limit, limit].
template <class Json>
std::optional<float> FiniteFloatWithin(const Json& value, float limit) {
  if (!value.is_number()) return std::nullopt;
  const double wide = value.template get<double>();
  if (!std::isfinite(wide) || std::fabs(wide) > static_cast<double>(limit)) return std::nullopt;
  const float narrow = static_cast<float>(wide);
  if (!std::isfinite(narrow)) return std::nullopt;
  return narrow;
}

}  // namespace engine
