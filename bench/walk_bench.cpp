// Walk speed of a branching design, in objects per second, against a bare loop that does the
// same frame arithmetic (steps, branch saves, turns) without drawing, listing or recording.
//   ./build/bench/walk_bench
// Two string sizes show that the walk stays linear in the string length.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "grammar/rewrite.h"
#include "studio/studio.h"

namespace veltrin {
namespace {

// "Pa" with a -> a[+a]a[-a]a: about 4.4 million symbols after 9 passes, 22 million after 10.
std::string Design(int passes) {
  DesignState state;
  state.Axiom = "Pa";
  state.RulesA.StandardRule.fill("a[+a]a[-a]a");
  state.LastPassIndex = static_cast<int16_t>(passes - 1);
  RewriteSettings settings;
  RandomSource random;
  MessageStrip strip;
  return *Rewriter(state, settings, random, strip).Expand(ExpansionMode::Deterministic);
}

const std::string& CachedDesign(int passes) {
  static std::string nine = Design(9), ten = Design(10);
  return passes == 9 ? nine : ten;
}

double Objects(const std::string& s) {
  return static_cast<double>(std::count(s.begin(), s.end(), 'a'));
}

// A watcher that never cancels: what a front end's progress bar costs the walk.
struct QuietWatcher : ProgressObserver {
  void Phase(std::string_view, uint64_t) override {}
  bool Continue(uint64_t) override { return true; }
};

void WalkStudio(benchmark::State& st, bool drawRange, bool watched = false) {
  const std::string& design = CachedDesign(static_cast<int>(st.range(0)));
  auto home = std::filesystem::temp_directory_path() / "veltrin-walk-bench";
  StudioOptions options;
  options.home = home;
  Studio studio(options);
  studio.home.Prepare();
  studio.grammar.List1 = 0;  // "Line"
  studio.launchSystem();
  studio.state.DrawFrom = drawRange ? 0 : -2;
  studio.state.DrawTo = drawRange ? 10000 : -1;
  QuietWatcher watcher;
  if (watched) studio.watcher = &watcher;
  for (auto _ : st) {
    std::string text = design;
    studio.walk(text);
  }
  st.counters["symbols"] = static_cast<double>(design.size());
  st.counters["objects/s"] = benchmark::Counter(Objects(design), benchmark::Counter::kIsIterationInvariantRate);
  std::filesystem::remove_all(home);
}

void WalkDrawing(benchmark::State& st) {
  WalkStudio(st, true);
}
void WalkOutsideRange(benchmark::State& st) {
  WalkStudio(st, false);
}
void WalkOutsideRangeWatched(benchmark::State& st) {
  WalkStudio(st, false, true);
}

// The same steps, turns and branch saves as the walk, and nothing else.
void BareFrameLoop(benchmark::State& st) {
  const std::string& design = CachedDesign(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    TurtleFrame f;
    HomeFrame(f, 50);
    StageTable stages;
    stages[0] = {'n', 0, 0, 0};
    TurnValues values;
    double turnZ = 0;
    std::vector<std::pair<TurtleFrame, double>> stack;
    for (size_t i = 1; i <= design.size(); ++i) {
      const char c = design[i - 1];
      switch (c) {
        case 'a':
          TakeStep(f, 50, stages, FrameTurnBefore(design, i, values));
          EndStep(f);
          break;
        case 'P':
          f.stageCount = 1;
          stages[1] = {'P', 0, 0, 0};
          turnZ = 0;
          break;
        case '+':
        case '-':
          turnZ += c == '+' ? 30 : -30;
          stages[f.stageCount].turnZ = turnZ;
          break;
        case '[':
          stack.emplace_back(f, turnZ);
          break;
        case ']':
          f = stack.back().first;
          turnZ = stack.back().second;
          stack.pop_back();
          break;
        default:
          break;
      }
    }
    benchmark::DoNotOptimize(f.position);
  }
  st.counters["objects/s"] = benchmark::Counter(Objects(design), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BareFrameLoop)->Arg(9)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkOutsideRange)->Arg(9)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkOutsideRangeWatched)->Arg(9)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkDrawing)->Arg(9)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrin
