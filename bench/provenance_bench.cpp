// Where a symbol came from, on a design of some ten million symbols, against the press itself.
//   ./build/bench/provenance_bench
// Trace/* is one query (replay of the press, then the way back); Press is the rewriting run that
// made the string, the baseline. The counter peak_MB is the most heap the query held at once
// beyond what was allocated before it (the design's string among it): every allocation of the
// program goes through the counting operator new below.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "grammar/provenance.h"

namespace {

// Heap in use and its high-water mark. Each block carries its size in a header.
std::atomic<size_t> inUse{0};
std::atomic<size_t> peak{0};
constexpr size_t kHeader = alignof(std::max_align_t);

void* Take(size_t n) {
  auto* p = static_cast<char*>(std::malloc(n + kHeader));
  if (!p) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(p) = n;
  const size_t now = inUse.fetch_add(n) + n;
  size_t seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return p + kHeader;
}

void Give(void* q) {
  if (!q) return;
  char* p = static_cast<char*>(q) - kHeader;
  inUse.fetch_sub(*reinterpret_cast<size_t*>(p));
  std::free(p);
}

}  // namespace

void* operator new(size_t n) {
  return Take(n);
}
void* operator new[](size_t n) {
  return Take(n);
}
void operator delete(void* p) noexcept {
  Give(p);
}
void operator delete[](void* p) noexcept {
  Give(p);
}
void operator delete(void* p, size_t) noexcept {
  Give(p);
}
void operator delete[](void* p, size_t) noexcept {
  Give(p);
}

namespace veltrin {
namespace {

// A stochastic design pressed with seed 42, and what the press started from.
struct Design {
  DesignState state;
  RewriteSettings settings;
  PressRecord press;
  std::string made;

  void Press() {
    state.LastPassIndex = 9;
    RandomSource random(42);
    press = RecordPress(ExpansionMode::Stochastic, state, settings, random);
    MessageStrip strip;
    Rewriter rw(state, settings, random, strip);
    made = *rw.Expand(ExpansionMode::Stochastic);
  }
};

// Each a becomes one of two branching rules with four a, ten passes from "aaa": some 10.5
// million symbols, and 1 million draws.
Design& TheDesign() {
  static Design d = [] {
    Design g;
    g.state.Axiom = "aaa";
    g.state.RulesA.StandardRule.fill("aF[+a]a[-a]");
    g.state.RulesA.StochasticRule.fill("aF[-a]a[+a]");
    g.Press();
    return g;
  }();
  return d;
}

Design Flat(bool swapping) {
  Design f;
  const char* grow = "a[+a]a[-a]";
  f.state.RulesA.StandardRule = {grow, grow, grow, grow, grow, swapping ? "b" : "a", swapping ? "b" : "a"};
  f.state.RulesA.StochasticRule = f.state.RulesA.StandardRule;
  f.state.RulesB.StandardRule.fill(swapping ? "a" : "b");
  f.state.RulesB.StochasticRule.fill(swapping ? "a" : "b");
  f.state.Axiom = std::string(3300, 'a');
  f.Press();
  return f;
}

// The string reaches ten million symbols in the sixth pass and keeps that size for the last
// five. With `swapping` those passes turn every a into b and back, so each makes a new string
// and only three of them fit in what is kept: the hardest shape for the way back. Without,
// they keep every symbol.
Design& FlatDesign(bool swapping) {
  static Design designs[2] = {Flat(false), Flat(true)};
  return designs[swapping ? 1 : 0];
}

void Press(benchmark::State& st) {
  Design& d = TheDesign();
  for (auto _ : st) {
    DesignState state = d.state;
    RandomSource random(42);
    MessageStrip strip;
    Rewriter rw(state, d.settings, random, strip);
    benchmark::DoNotOptimize(rw.Expand(ExpansionMode::Stochastic));
  }
  st.counters["symbols"] = static_cast<double>(d.made.size());
}

enum class Shape { Growing, FlatKeeping, FlatSwapping };

void Trace(benchmark::State& st, double where, size_t keptBytes, Shape shape = Shape::Growing) {
  Design& d = shape == Shape::Growing ? TheDesign() : FlatDesign(shape == Shape::FlatSwapping);
  const size_t position = 1 + static_cast<size_t>(where * static_cast<double>(d.made.size() - 1));
  size_t most = 0;
  for (auto _ : st) {
    const size_t before = inUse.load();
    peak.store(before);
    auto r = TracePosition(d.press, d.made, position, TraceLimits{keptBytes});
    if (!r.ok()) st.SkipWithError(r.error().c_str());
    most = std::max(most, peak.load() - before);
    benchmark::DoNotOptimize(r);
  }
  st.counters["symbols"] = static_cast<double>(d.made.size());
  st.counters["peak_MB"] = static_cast<double>(most) / (1 << 20);
}

BENCHMARK(Press)->Unit(benchmark::kMillisecond);
// The default: earlier strings kept while they fit in 32 MB.
BENCHMARK_CAPTURE(Trace, first_symbol, 0.0, size_t{32} << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Trace, middle, 0.5, size_t{32} << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Trace, last_symbol, 1.0, size_t{32} << 20)->Unit(benchmark::kMillisecond);
// Nothing kept: every pass's string made again from the axiom, the slowest way back.
BENCHMARK_CAPTURE(Trace, middle_nothing_kept, 0.5, size_t{0})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Trace, flat_keeping_middle, 0.5, size_t{32} << 20, Shape::FlatKeeping)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Trace, flat_swapping_middle, 0.5, size_t{32} << 20, Shape::FlatSwapping)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrin
