// A seeded random stream: PCG32 with our own unbiased ranged draws, so the same seed gives the
// same numbers with every standard library. The engine keeps two from one seed: the rule
// stream and the look stream (seeded from LookSeed of the same seed).
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
  void Seed(std::uint64_t seed);
  // The look stream's seed for a game seed: a fixed mix, so both streams follow from the one
  // seed and neither repeats the other's numbers.
  static std::uint64_t LookSeed(std::uint64_t seed);

  std::uint32_t NextU32();
  // A whole number from lo to hi, both ends included; lo when hi < lo.
  int Int(int lo, int hi);
  // A whole number from lo up to but excluding hi; lo when hi <= lo.
  int IntExclusive(int lo, int hi) { return hi <= lo ? lo : Int(lo, hi - 1); }
  // A value in [0, 1], both ends included.
  float Float01();
  // A value in [lo, hi], both ends included.
  float Float(float lo, float hi);

 private:
  std::uint32_t Below(std::uint32_t bound);  // [0, bound), bound > 0
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace engine
