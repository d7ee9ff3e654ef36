// PCG32 (XSH RR) and Lemire-style rejection for unbiased bounded draws.
#include "engine/Random.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed ^ 0x9e3779b97f4a7c15ULL;
  NextU32();
}

std::uint64_t Random::LookSeed(std::uint64_t seed) {
  // SplitMix64's finalizer over the seed moved by a fixed odd constant.
  std::uint64_t z = seed + 0x6a09e667f3bcc909ULL;
  z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27u)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31u);
}

std::uint32_t Random::NextU32() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint32_t Random::Below(std::uint32_t bound) {
  // Rejects the low remainder so every value is equally likely.
  std::uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    std::uint32_t r = NextU32();
    if (r >= threshold) return r % bound;
  }
}

int Random::Int(int lo, int hi) {
  if (hi <= lo) return lo;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  if (span > 0xffffffffULL) return static_cast<int>(lo + static_cast<std::int64_t>(NextU32()));
  return static_cast<int>(lo + static_cast<std::int64_t>(Below(static_cast<std::uint32_t>(span))));
}

float Random::Float01() {
  // 24 bits of mantissa over [0, 2^24], so both 0 and 1 can come out.
  return static_cast<float>(Below((1u << 24) + 1)) / static_cast<float>(1u << 24);
}

float Random::Float(float lo, float hi) {
  return lo + (hi - lo) * Float01();
}

}  // namespace engine
