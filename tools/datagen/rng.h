// The generator's own random numbers: a fixed-seed SplitMix64 stream, so that every build writes
// the same bytes.
#pragma once

#include <cstdint>

namespace zx::datagen {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform integer 0 .. n - 1 (n > 0).
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  // Uniform integer lo .. hi inclusive.
  int range(int lo, int hi) { return lo + below(hi - lo + 1); }
  // Uniform value in [0, 1), from 53 random bits.
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double between(double lo, double hi) { return lo + (hi - lo) * unit(); }

 private:
  uint64_t state_;
};

// A hash of integer coordinates to 0 .. 2^32 - 1, for lattice noise.
inline uint32_t hash3(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = seed * 0x27D4EB2DU;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6BU;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE35U;
  h *= 0x165667B1U;
  h ^= h >> 15;
  h *= 0x85EBCA77U;
  h ^= h >> 13;
  return h;
}

}  // namespace zx::datagen
