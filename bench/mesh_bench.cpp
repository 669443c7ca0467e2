// Writing the mesh of 100,000 turned cubes: the encoders alone, the whole atomic write, and a
// plain atomic write of a buffer of the same size in the same run (what the disk costs anyway).
// Counters give objects per second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "common/text_file.h"
#include "export/mesh.h"
#include "turtle/geometry.h"

namespace veltrin {
namespace {

constexpr size_t kCubes = 100000;

const MeshSolids& Cubes() {
  static const MeshSolids mesh = [] {
    MeshSolids m;
    const AxisLine z{{0, 0, 0}, {0, 0, 1}};
    const AxisLine x{{0, 0, 0}, {1, 0, 0}};
    for (size_t i = 0; i < kCubes; ++i) {
      const Vec3 c{static_cast<double>(i % 100) * 12, static_cast<double>(i / 100 % 100) * 12,
                   static_cast<double>(i / 10000) * 12};
      TurtleBox box = AxisAlignedBox({0, 0, 0}, 10);
      RotateBox(z, box, static_cast<double>(i % 37) * 7.3);
      RotateBox(x, box, static_cast<double>(i % 11) * 13.1);
      for (Vec3& p : box) p = p + c;
      const uint8_t k = static_cast<uint8_t>(i % 5);
      m.AddBox(SolidPart::Cube, Rgb{static_cast<uint8_t>(50 * k), 255, static_cast<uint8_t>(255 - 50 * k)}, box);
    }
    return m;
  }();
  return mesh;
}

std::filesystem::path Target(const char* name) {
  return std::filesystem::temp_directory_path() / name;
}

void Count(benchmark::State& st) {
  st.counters["objects/s"] = benchmark::Counter(static_cast<double>(kCubes), benchmark::Counter::kIsIterationInvariantRate);
}

void EncodeStlCubes(benchmark::State& st) {
  const MeshSolids& m = Cubes();
  for (auto _ : st) benchmark::DoNotOptimize(EncodeStl(m));
  Count(st);
}
void EncodeGlbCubes(benchmark::State& st) {
  const MeshSolids& m = Cubes();
  for (auto _ : st) benchmark::DoNotOptimize(EncodeGlb(m));
  Count(st);
}
void EncodeObjCubes(benchmark::State& st) {
  const MeshSolids& m = Cubes();
  for (auto _ : st) benchmark::DoNotOptimize(EncodeObj(m, "m.mtl"));
  Count(st);
}

// The whole export: encode, write beside the target, sync, rename.
void WriteMeshCubes(benchmark::State& st, const char* name) {
  const MeshSolids& m = Cubes();
  const auto path = Target(name);
  for (auto _ : st) {
    std::vector<WrittenFile> written;
    if (!WriteMesh(path, m, written).ok()) st.SkipWithError("write failed");
  }
  Count(st);
  std::filesystem::remove(path);
}

// The same number of bytes, already in memory, through the same atomic write.
void PlainWrite(benchmark::State& st, const char* name) {
  const auto path = Target(name);
  const std::string bytes(std::string(name).ends_with(".stl") ? EncodeStl(Cubes()).size() : EncodeGlb(Cubes()).size(), 'x');
  for (auto _ : st) {
    if (!WriteFileAtomically(path, bytes).ok()) st.SkipWithError("write failed");
  }
  Count(st);
  std::filesystem::remove(path);
}

BENCHMARK(EncodeStlCubes)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeGlbCubes)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeObjCubes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteMeshCubes, stl, "veltrin-bench-mesh.stl")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PlainWrite, stl, "veltrin-bench-plain.stl")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WriteMeshCubes, glb, "veltrin-bench-mesh.glb")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PlainWrite, glb, "veltrin-bench-plain.glb")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace veltrin
