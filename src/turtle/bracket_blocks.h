#pragma once
// Counting the brackets of a block of symbols at once: the walk's way through long runs of
// symbols that act on nothing.

#include <algorithm>
#include <array>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrin {

// What a symbol does to a walk that has changed nothing since its start: [ and ] open and close
// branches that all save the same frame; the turn symbols, with no stage open, store turns of
// zero where zeros are; every other byte the walk ignores. The rest move, turn, draw, change a
// size or a stage, draw a random number or end the walk.
inline constexpr unsigned char kOpens = 1, kCloses = 2, kActs = 4;
inline constexpr std::array<unsigned char, 256> kSymbolClass = [] {
  std::array<unsigned char, 256> table{};
  table['['] = kOpens;
  table[']'] = kCloses;
  for (const char* c = "abcdepgFfXYZ$PTD@O:|#ABi"; *c; ++c) table[static_cast<unsigned char>(*c)] = kActs;
  return table;
}();

// The run of symbols counted at once.
inline constexpr size_t kBracketBlock = 64;

struct BracketBlock {
  int depth = 0;    // the change of depth from the block's start to its end
  int lowest = 0;   // the lowest and highest depth on the way, from 0 at its start
  int highest = 0;
  unsigned opens = 0;
  bool acts = false;  // whether a symbol that acts is in it
};

// Symbol by symbol.
inline BracketBlock CountBracketsPlainly(const unsigned char* p) {
  BracketBlock b;
  unsigned kinds = 0;
  for (size_t k = 0; k < kBracketBlock; ++k) {
    const unsigned kind = kSymbolClass[p[k]];
    b.opens += kind & kOpens;
    b.depth += static_cast<int>(kind & kOpens) - static_cast<int>((kind & kCloses) >> 1);
    b.lowest = std::min(b.lowest, b.depth);
    b.highest = std::max(b.highest, b.depth);
    kinds |= kind;
  }
  b.acts = (kinds & kActs) != 0;
  return b;
}

// Whether a symbol that acts is among the 64 from p. One table look-up per symbol: GCC would
// otherwise gather the look-ups into vectors through the stack, several times slower.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-vectorize")))
#endif
inline bool ActsIn(const unsigned char* p) {
  unsigned kinds = 0;
  for (size_t k = 0; k < kBracketBlock; ++k) kinds |= kSymbolClass[p[k]];
  return (kinds & kActs) != 0;
}

#if defined(__SSE2__)
// Sixteen symbols at a time: the depths are running sums of +1 and -1 within each sixteen,
// carried over from the sixteen before; their extremes are kept with 128 added, as unsigned
// bytes. A block's depths stay within -64..64, so every sum fits a byte.
// Bytes that may act: a few ranges that hold every symbol that acts (and some that do not,
// which the table then clears). Bytes from 128 are negative as signed and fall outside them.
inline __m128i MayAct(__m128i v) {
  auto within = [v](char from, char to) {
    return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(from - 1))),
                         _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(to + 1)), v));
  };
  const __m128i some = _mm_or_si128(within('#', '$'), within('@', 'Z'));  // # $ @ A..Z
  const __m128i more = _mm_or_si128(within('a', 'p'), _mm_cmpeq_epi8(v, _mm_set1_epi8(':')));
  return _mm_or_si128(_mm_or_si128(some, more), _mm_cmpeq_epi8(v, _mm_set1_epi8('|')));
}

inline BracketBlock CountBracketsSse2(const unsigned char* p) {
  BracketBlock b;
  __m128i maybe = _mm_setzero_si128();
  for (size_t k = 0; k < kBracketBlock; k += 16)
    maybe = _mm_or_si128(maybe, MayAct(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k))));
  if (_mm_movemask_epi8(maybe) != 0 && (b.acts = ActsIn(p))) return b;
  const __m128i open = _mm_set1_epi8('['), close = _mm_set1_epi8(']'), bias = _mm_set1_epi8(-128);
  __m128i low = _mm_set1_epi8(-128), high = low;  // 0 with the bias: the start of the block
  __m128i openCounts = _mm_setzero_si128();        // the [ of each byte lane
  int carried = 0;
  for (size_t k = 0; k < kBracketBlock; k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const __m128i opens = _mm_cmpeq_epi8(v, open);
    __m128i d = _mm_sub_epi8(_mm_cmpeq_epi8(v, close), opens);  // +1 at [, -1 at ]
    d = _mm_add_epi8(d, _mm_slli_si128(d, 1));
    d = _mm_add_epi8(d, _mm_slli_si128(d, 2));
    d = _mm_add_epi8(d, _mm_slli_si128(d, 4));
    d = _mm_add_epi8(d, _mm_slli_si128(d, 8));
    d = _mm_add_epi8(d, _mm_set1_epi8(static_cast<char>(carried)));
    const __m128i biased = _mm_xor_si128(d, bias);
    low = _mm_min_epu8(low, biased);
    high = _mm_max_epu8(high, biased);
    carried = static_cast<signed char>(_mm_extract_epi16(d, 7) >> 8);
    openCounts = _mm_sub_epi8(openCounts, opens);
  }
  const __m128i sums = _mm_sad_epu8(openCounts, _mm_setzero_si128());
  b.opens = static_cast<unsigned>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  low = _mm_min_epu8(low, _mm_srli_si128(low, 8));
  low = _mm_min_epu8(low, _mm_srli_si128(low, 4));
  low = _mm_min_epu8(low, _mm_srli_si128(low, 2));
  low = _mm_min_epu8(low, _mm_srli_si128(low, 1));
  high = _mm_max_epu8(high, _mm_srli_si128(high, 8));
  high = _mm_max_epu8(high, _mm_srli_si128(high, 4));
  high = _mm_max_epu8(high, _mm_srli_si128(high, 2));
  high = _mm_max_epu8(high, _mm_srli_si128(high, 1));
  b.depth = carried;
  b.lowest = (_mm_cvtsi128_si32(low) & 0xff) - 128;
  b.highest = (_mm_cvtsi128_si32(high) & 0xff) - 128;
  return b;
}
#endif

// The counts of the 64 symbols from p; when a symbol acts, only that is certain.
inline BracketBlock CountBrackets(const unsigned char* p) {
#if defined(__SSE2__)
  return CountBracketsSse2(p);
#else
  return CountBracketsPlainly(p);
#endif
}

}  // namespace veltrin
