// Deterministic expansion speed against a plain copy of the same number of bytes.
//   ./build/bench/expand_bench
// Compare Expand/* with CopyString/* of the same size: the ratio of their times is the cost of
// rewriting over just producing the bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "grammar/rewrite.h"

namespace veltrin {
namespace {

struct Grammar {
  const char* name;
  std::string axiom;
  std::string ruleA;
  int passes;
};

// Both reach about 100 million symbols.
Grammar Doubling() {
  return {"a[+a]a", std::string(680, 'a'), "a[+a]a", 10};
}
Grammar LongRules() {
  return {"long rules", std::string(3, 'a'), "a[+FFFFFFFFFFFFFFFFFFFFFFFF]X[-ffffffffffffffff]a", 20};
}

// A watcher that never cancels: what a front end's progress bar costs the rewriting.
struct QuietWatcher : ProgressObserver {
  void Phase(std::string_view, uint64_t) override {}
  bool Continue(uint64_t) override { return true; }
};

std::string ExpandOnce(const Grammar& g, MessageStrip& strip, ProgressObserver* watcher = nullptr) {
  DesignState state;
  state.Axiom = g.axiom;
  state.RulesA.StandardRule.fill(g.ruleA);
  state.LastPassIndex = static_cast<int16_t>(g.passes - 1);
  RewriteSettings settings;
  RandomSource random;
  Rewriter rw(state, settings, random, strip);
  rw.WatchWith(watcher);
  return *rw.Expand(ExpansionMode::Deterministic);
}

size_t ResultSize(const Grammar& g) {
  MessageStrip strip;
  return ExpandOnce(g, strip).size();
}

void Expand(benchmark::State& st, Grammar g, bool watched = false) {
  QuietWatcher watcher;
  size_t symbols = 0;
  for (auto _ : st) {
    MessageStrip strip;
    std::string out = ExpandOnce(g, strip, watched ? &watcher : nullptr);
    symbols = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["symbols"] = static_cast<double>(symbols);
  st.counters["symbols/s"] =
      benchmark::Counter(static_cast<double>(symbols), benchmark::Counter::kIsIterationInvariantRate);
}

// A new string holding a copy of the same number of bytes: what any producer of the result
// must at least do.
void CopyString(benchmark::State& st, Grammar g) {
  const std::string source(ResultSize(g), 'a');
  for (auto _ : st) {
    std::string copy = source;
    benchmark::DoNotOptimize(copy.data());
  }
  st.counters["symbols/s"] =
      benchmark::Counter(static_cast<double>(source.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// memcpy into a buffer that is already mapped: the floor of the machine.
void MemcpyWarm(benchmark::State& st, Grammar g) {
  const std::string source(ResultSize(g), 'a');
  std::string target(source.size(), 'b');
  for (auto _ : st) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::ClobberMemory();
  }
  st.counters["symbols/s"] =
      benchmark::Counter(static_cast<double>(source.size()), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(Expand, doubling, Doubling())->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(Expand, doubling_watched, Doubling(), true)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(CopyString, doubling, Doubling())->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(MemcpyWarm, doubling, Doubling())->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(Expand, long_rules, LongRules())->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(CopyString, long_rules, LongRules())->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(MemcpyWarm, long_rules, LongRules())->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace veltrin
