// The walk's STL cubes are written on a second thread. The file must hold the same bytes as
// cubes written one by one on the walk's own thread, a failing write must still fail the walk's
// files, and a cancel must leave the previous file as it was.

#include "export/walk_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "export/scene_writers.h"
#include "support/test_support.h"

namespace veltrin {
namespace {

struct StringSink : TextSink {
  std::string text;
  void Write(std::string_view bytes) override { text.append(bytes); }
};

// Files of megabytes: say where they part instead of printing them.
::testing::AssertionResult Same(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return ::testing::AssertionFailure() << got.size() << " bytes against " << want.size() << ", first apart at byte "
                                       << at << ": \"" << got.substr(at, 40) << "\" against \""
                                       << want.substr(at, 40) << "\"";
}

struct WalkStl : ::testing::Test {
  test::ScratchDir scratch;
  std::filesystem::path dir = scratch.path();
  std::filesystem::path target = dir / "PruebaSTL.STL";
  DesignState state;
  std::mt19937_64 rng{31};

  std::vector<TurtleBox> Boxes(size_t n) {
    std::uniform_real_distribution<double> d(-500, 500);
    std::vector<TurtleBox> boxes(n);
    for (TurtleBox& box : boxes) {
      const Vec3 c{d(rng), d(rng), d(rng)};
      box = AxisAlignedBox(c, std::abs(d(rng)) / 10);
      box[static_cast<size_t>(rng() % 8)].z += d(rng) / 100;  // not every cube a true cube
    }
    return boxes;
  }
  // The file as cubes written one by one on this thread would make it.
  static std::string Plain(const std::vector<TurtleBox>& boxes) {
    StringSink s;
    s.WriteLine("solid prueba");
    for (const TurtleBox& box : boxes) StlWalkCube(s, box);
    s.WriteLine("endsolid prueba");
    return s.text;
  }
  std::vector<std::string> Walk(WalkFiles& files, const std::vector<TurtleBox>& boxes) {
    std::vector<std::string> problems = files.Open(state, {target, {}, {}});
    for (const TurtleBox& box : boxes) files.AddStlCube(box);
    std::vector<WrittenFile> written;
    for (const std::string& p : files.Close(written)) problems.push_back(p);
    return problems;
  }
  size_t FilesInDir() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
  }
  ~WalkStl() override { SetWriteFaultInjector(nullptr); }
};

TEST_F(WalkStl, CubesWrittenOnTheSecondThreadAreThePlainFile) {
  WalkFiles files;  // one for every walk, as in the studio: the thread starts again each time
  const size_t counts[] = {0, 1, 511, 512, 513, 1024, 1025, 4097, 700 + rng() % 5000};
  for (size_t n : counts) {
    const std::vector<TurtleBox> boxes = Boxes(n);
    EXPECT_TRUE(Walk(files, boxes).empty()) << n;
    EXPECT_TRUE(Same(test::ReadFile(target), Plain(boxes))) << n << " cubes";
  }
}

// Fails the write step number failAt to the target (counting only Write steps).
struct FailingWrite : WriteFaultInjector {
  std::filesystem::path target;
  int failAt;
  int writes = 0;
  int Before(WriteStep step, const std::filesystem::path& t) override {
    if (step != WriteStep::Write || t != target) return 0;
    return writes++ == failAt ? ENOSPC : 0;
  }
};

TEST_F(WalkStl, AFailedWriteOnTheSecondThreadFailsTheFileAndKeepsThePreviousOne) {
  WalkFiles files;
  const std::vector<TurtleBox> before = Boxes(10);
  ASSERT_TRUE(Walk(files, before).empty());
  // 3000 cubes are some 5 MB: the file is written in several pieces, all on the second thread.
  for (int failAt : {0, 2}) {
    FailingWrite fault;
    fault.target = target;
    fault.failAt = failAt;
    SetWriteFaultInjector(&fault);
    const std::vector<std::string> problems = Walk(files, Boxes(3000));
    SetWriteFaultInjector(nullptr);
    ASSERT_EQ(problems.size(), 1u) << failAt;
    EXPECT_NE(problems[0].find(std::strerror(ENOSPC)), std::string::npos) << problems[0];
    EXPECT_TRUE(Same(test::ReadFile(target), Plain(before)));
    EXPECT_EQ(FilesInDir(), 1u);  // no temporary file left
  }
}

TEST_F(WalkStl, ACancelledWalkLeavesThePreviousFile) {
  WalkFiles files;
  const std::vector<TurtleBox> before = Boxes(600);
  ASSERT_TRUE(Walk(files, before).empty());
  for (size_t n : {100, 5000, 20000}) {
    files.Open(state, {target, {}, {}});
    for (const TurtleBox& box : Boxes(n)) files.AddStlCube(box);
    files.Abandon();
    EXPECT_TRUE(Same(test::ReadFile(target), Plain(before))) << n;
    EXPECT_EQ(FilesInDir(), 1u);
  }
  // A walk opened again while cubes of the last one were still queued starts clean.
  files.Open(state, {target, {}, {}});
  for (const TurtleBox& box : Boxes(5000)) files.AddStlCube(box);
  const std::vector<TurtleBox> after = Boxes(2000);
  EXPECT_TRUE(Walk(files, after).empty());
  EXPECT_TRUE(Same(test::ReadFile(target), Plain(after)));
}

}  // namespace
}  // namespace veltrin
