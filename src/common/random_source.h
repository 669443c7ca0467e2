#pragma once
// The program's one random source: uniform single-precision values in [0, 1). It starts from
// the same state at every program start, so the same presses repeat the same choices; a seed
// can be chosen where the user asks for one.

#include <cstdint>

namespace veltrin {

class RandomSource {
 public:
  static constexpr uint64_t kDefaultSeed = 0x5eed'7e11'0000'0001ULL;

  explicit RandomSource(uint64_t seed = kDefaultSeed) { Reseed(seed); }
  void Reseed(uint64_t seed);

  // Next value in [0, 1): a multiple of 2^-24, so it is exact in single precision.
  float Next();

  // Int(r * n) for a new r, kept within 0 .. n - 1.
  int NextIndex(int n);

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 0;
};

}  // namespace veltrin
