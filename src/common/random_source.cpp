/*
 * Advances a 64-bit congruential state and mixes each old state into 32 bits by an xorshift and a
 * rotation set by its top five bits; Next keeps the top 24 of those bits.
 */
#include "common/random_source.h"

namespace veltrin {

// PCG32 (O'Neill): small, fast and well distributed.
void RandomSource::Reseed(uint64_t seed) {
  state_ = 0;
  increment_ = (seed << 1u) | 1u;
  Next();
  state_ += seed;
  Next();
}

float RandomSource::Next() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  uint32_t out = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  return static_cast<float>(out >> 8) * (1.0f / 16777216.0f);
}

int RandomSource::NextIndex(int n) {
  float product = Next() * static_cast<float>(n);
  int k = static_cast<int>(product);
  // Float rounding of r times a large n can reach n itself.
  return k >= n ? n - 1 : k;
}

}  // namespace veltrin
