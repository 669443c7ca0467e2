// Node check and scene export speeds.
//   ./build/bench/exports_bench
// Intersections: the grid check on n cells against the plain pairwise loop; compare the times
// per cell. Exports: a walk of 100 000 objects with each output on, in objects per second,
// beside a plain write of the same bytes; TMPDIR=/dev/shm puts the files on tmpfs.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "common/random_source.h"
#include "nodes/node_tools.h"
#include "studio/studio.h"

namespace veltrin {
namespace {

// Cells spread as a design spreads them: about one object per size step, some overlapping.
void FillCells(CellBuffer& cells, size_t n) {
  RandomSource r(11);
  const double side = 50 * std::cbrt(static_cast<double>(n));
  for (size_t i = 0; i < n; ++i) {
    cells[i] = {std::floor(r.Next() * side), std::floor(r.Next() * side), std::floor(r.Next() * side), 0,
                static_cast<int32_t>(i + 1)};
  }
}

void GridCheck(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  CellBuffer cells;
  FillCells(cells, n);
  for (auto _ : st) benchmark::DoNotOptimize(FindIntersections(cells, n, 50).count);
  st.counters["cells/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

void PairwiseCheck(benchmark::State& st) {
  const auto n = static_cast<size_t>(st.range(0));
  CellBuffer cells;
  FillCells(cells, n);
  const double g = 50.0 / 3;
  for (auto _ : st) {
    uint64_t count = 0;
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) {
        count += i != j && std::fabs(cells[i].x - cells[j].x) < g && std::fabs(cells[i].y - cells[j].y) < g &&
                 std::fabs(cells[i].z - cells[j].z) < g;
      }
    }
    benchmark::DoNotOptimize(count);
  }
  st.counters["cells/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

// Number text of values as a walk places them, by the writers' road and by the plain general
// conversion alone.
template <void (*Append)(std::string&, double)>
void NumberTextOf(benchmark::State& st) {
  RandomSource r(5);
  std::vector<double> values(4096);
  double x = 0;
  for (double& v : values) {
    x += 30 * std::cos(std::floor(r.Next() * 360) * 3.1415926535 / 180);
    v = r.Next() < 0.25 ? std::floor(x) : x;
  }
  std::string out;
  for (auto _ : st) {
    out.clear();
    for (double v : values) Append(out, v);
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["numbers/s"] =
      benchmark::Counter(static_cast<double>(values.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// The walk's outputs one at a time, in objects per second of real time (the walk's STL file is
// written on a second thread): a walk of 100 000 cubes with the POV-Ray scene, the MaxScript
// scene or only the walk's own STL file, and with none of them (the walk and the canvas alone,
// which every figure includes). The home folder is under TMPDIR: on tmpfs (TMPDIR=/dev/shm)
// the figures are the writers' own, on a disk they include its speed.
enum class Output { Pov, MaxScript, WalkStl, None };

std::filesystem::path BenchHome(const char* name) { return std::filesystem::temp_directory_path() / name; }

// The file an output writes, relative to the home folder.
std::filesystem::path OutputFile(Output output) {
  return output == Output::Pov ? "Objects/bench.pov" : output == Output::MaxScript ? "MaxScripts/bench.ms" : "PruebaSTL.STL";
}

// A studio in home whose walks write only the output, every object drawn.
void Prepare(Studio& studio, Output output) {
  studio.home.Prepare();
  studio.grammar.List1 = 11;  // cubes: the longest object text
  studio.grammar.Check1 = output == Output::Pov;
  studio.grammar.Check2 = output == Output::MaxScript;
  studio.grammar.ExportNameText = studio.grammar.ExportNameText2 = "bench";
  studio.writeWalkStl = output == Output::WalkStl;
  studio.keepMesh = false;
  studio.launchSystem();
  studio.state.DrawFrom = 0;
  studio.state.DrawTo = 1e9;
  studio.pressViewAxis('Z');
}

const std::string kDesign = "P" + std::string(100000, 'a');

void ExportWalk(benchmark::State& st, Output output) {
  const auto home = BenchHome("veltrin-export-bench");
  StudioOptions options;
  options.home = home;
  Studio studio(options);
  Prepare(studio, output);
  for (auto _ : st) studio.walk(kDesign);
  st.counters["objects/s"] = benchmark::Counter(100000, benchmark::Counter::kIsIterationInvariantRate);
  if (output != Output::None) {
    st.counters["MB"] = static_cast<double>(std::filesystem::file_size(home / OutputFile(output))) / 1e6;
  }
  std::filesystem::remove_all(home);
}

// The same bytes written by a plain buffered stream into the same folder, without and with the
// fsync that the walk's atomic files do before they are renamed into place.
void PlainWrite(benchmark::State& st, Output output, bool sync) {
  const auto home = BenchHome("veltrin-export-bench-plain");
  std::string bytes;
  {
    StudioOptions options;
    options.home = home;
    Studio studio(options);
    Prepare(studio, output);
    studio.walk(kDesign);
    std::ifstream in(home / OutputFile(output), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto file = home / "plain.out";
  for (auto _ : st) {
    FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    if (sync) ::fsync(fileno(f));
    std::fclose(f);
  }
  st.counters["objects/s"] = benchmark::Counter(100000, benchmark::Counter::kIsIterationInvariantRate);
  std::filesystem::remove_all(home);
}

BENCHMARK(PairwiseCheck)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(GridCheck)->Arg(5000)->Arg(90001)->Unit(benchmark::kMillisecond);
BENCHMARK(NumberTextOf<AppendNumberText>)->Name("NumberText");
BENCHMARK(NumberTextOf<AppendNumberTextPlain>)->Name("NumberTextPlain");
BENCHMARK_CAPTURE(ExportWalk, Pov, Output::Pov)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ExportWalk, MaxScript, Output::MaxScript)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ExportWalk, WalkStl, Output::WalkStl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ExportWalk, Nothing, Output::None)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PlainWrite, Pov, Output::Pov, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PlainWrite, PovSynced, Output::Pov, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PlainWrite, MaxScript, Output::MaxScript, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PlainWrite, MaxScriptSynced, Output::MaxScript, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PlainWrite, WalkStl, Output::WalkStl, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PlainWrite, WalkStlSynced, Output::WalkStl, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace veltrin
