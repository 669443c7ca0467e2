// What veltrin-batch says about a run, and the flags a new user trips over: failed writes,
// the list of files written, names without extensions, the canvas format, the image ticks.

#include <gtest/gtest.h>

#include <csignal>

#include "support/test_support.h"

namespace veltrin {
namespace {

// Tests what the batch binary reports about a run and how it treats the flags new users get wrong.
// Each test starts the real binary through `Run`, which puts `--home` in front of the arguments so
// every file lands under the scratch folder. `Run` can also pass a file size limit so that a write
// fails part way. `File` reads a result back from that home. The tests check the exit status (0
// for success, 1 for a failed action, 2 for a refused flag value), the exact stdout and stderr
// text, and that a failed or interrupted run keeps the earlier files and leaves no temporary ones.
struct BatchReport : ::testing::Test {
  test::ScratchDir dir;
  std::filesystem::path Home() const { return dir / "home"; }
  test::BatchRun Run(std::vector<std::string> args, uint64_t fileSizeLimit = 0) {
    args.insert(args.begin(), {"--home", Home().string()});
    return test::RunBatchBinary(args, fileSizeLimit);
  }
  std::string File(const std::string& relative) { return test::ReadFile(Home() / relative); }
};

// Each case writes a known "previous" file first, then runs with a 64 KB limit. The run must exit
// 1, say it cannot write, keep the old bytes, print no "wrote" line for that path and leave no
// temporary files behind.
TEST_F(BatchReport, AWalkFileThatCannotBeWrittenFailsTheRunAndKeepsThePreviousFile) {
  // Each design writes far more than 64 KB: the limit cuts the file as a full disk would.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* file;
  };
  const std::vector<Case> cases = {
      {"STL of a line design", {"--axiom", std::string(3000, 'a')}, "PruebaSTL.STL"},
      {"POV-Ray scene of spheres",
       {"--axiom", std::string(3000, 'a'), "--object-a", "1", "--pov", "s"},
       "Objects/s.pov"},
      {"POV-Ray scene with a blob block",
       {"--axiom", std::string(3000, 'b') + "a", "--object-a", "6", "--object-b", "1", "--pov", "s"},
       "Objects/s.pov"},
      {"MaxScript", {"--axiom", std::string(3000, 'a'), "--object-a", "12", "--maxscript", "m"}, "MaxScripts/m.ms"},
  };
  for (const Case& c : cases) {
    // Both folders are made inside the loop, and `create_directories` is a no-op when they already
    // exist, so every case can write its previous file whatever folder it needs.
    std::filesystem::create_directories(Home() / "Objects");
    std::filesystem::create_directories(Home() / "MaxScripts");
    test::WriteFile(Home() / c.file, "previous\r\n");
    // 64 << 10 is 65536 bytes, far below what a 3000-object design writes.
    auto run = Run(c.args, 64 << 10);
    EXPECT_EQ(run.status, 1) << c.what << "\n" << run.out << run.err;
    EXPECT_NE(run.err.find("veltrin-batch: Cannot write"), std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(File(c.file), "previous\r\n") << c.what;
    EXPECT_EQ(run.out.find("wrote " + (Home() / c.file).string()), std::string::npos) << c.what;
    // The empty name checks the home folder itself, where the STL case writes.
    for (const char* folder : {"", "Objects", "MaxScripts"}) {
      EXPECT_TRUE(test::LeftoverTempFiles(Home() / folder).empty()) << c.what << " in " << folder;
    }
  }
}

// The report lists its result line first, then one "wrote" line per file with what the file is.
// The STL is listed even though no flag asked for it, and stderr must stay empty.
TEST_F(BatchReport, TheRunSaysItsResultAndEveryFileItWrote) {
  auto run = Run({"--axiom", "aa", "--pov", "two", "--save-nodes", "--canvas", (dir / "c.bmp").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string home = Home().string();
  EXPECT_EQ(run.out,
            "2 objects ramas:  0  OK!\n"
            "wrote " +
                home +
                "/Objects/two.pov: POV-Ray scene\n"
                "wrote " +
                home +
                "/PruebaSTL.STL: STL, one cube per object of the walk\n"
                "wrote " +
                home +
                "/Prueba.buf: node list of the recorded cells\n"
                "wrote " +
                (dir / "c.bmp").string() + ": BMP picture of the visible canvas\n");
  EXPECT_EQ(run.err, "");

  // With `--quiet` a successful run prints nothing at all on either stream.
  auto quiet = Run({"--axiom", "aa", "--quiet"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, "");

  // When stdout carries data, the report moves to stderr so the data stays clean.
  auto data = Run({"--axiom", "ab", "--print-string"});
  // `--print-string` owns stdout, so only the string appears there and the result and "wrote"
  // lines show up on stderr instead.
  EXPECT_EQ(data.out, "ab\n");
  EXPECT_EQ(data.err,
            "2 objects ramas:  0  OK!\nwrote " + home + "/PruebaSTL.STL: STL, one cube per object of the walk\n");
}

// Objects are numbered 0 to 10004, so with the default range ending at 10000 the four objects
// 10001 to 10004 are left out. The message names 10004 as the TO that would take them in.
// `--messages` still prints the result line and the note even with `--quiet`.
TEST_F(BatchReport, ObjectsPastTheDrawingRangeAreSaid) {
  auto run = Run({"--axiom", std::string(10005, 'a'), "--object-a", "1", "--pov", "all", "--quiet", "--messages"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("10005 objects ramas:  0  OK!\n"
                         " 4 objects after number 10000 were not drawn or exported; set TO to 10004 or more to draw "
                         "them.\n"),
            std::string::npos)
      << run.out;
  // With `--to 10004` every object is inside the range, so the note is gone.
  auto wider = Run({"--axiom", std::string(10005, 'a'), "--to", "10004"});
  EXPECT_EQ(wider.out.find("not drawn"), std::string::npos) << wider.out;
}

// The saved canvas is encoded like a blank background. The same size shows the same dimensions,
// and different bytes show that the walk drew on it.
TEST_F(BatchReport, SaveCanvasHoldsTheDrawing) {
  auto run = Run({"--axiom", "aaa", "--save-canvas", "--quiet"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<uint8_t> grid = EncodeBmp(DrawingSurface::Background());
  const std::string saved = File("Canvas.bmp");
  ASSERT_EQ(saved.size(), grid.size());
  EXPECT_NE(saved, std::string(grid.begin(), grid.end()));  // the walk's drawing is in it
}

// Saving under the bare name writes `mytree.cad` and no file without an extension. Loading works
// by either name: one pass of rule 0=aa turns "ab" into "aab".
TEST_F(BatchReport, ABareGrammarNameGetsItsExtensionAndIsFoundAgain) {
  ASSERT_EQ(Run({"--axiom", "ab", "--rule-a", "0=aa", "--save-grammar", "mytree", "--quiet"}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(Home() / "Grammars/mytree.cad"));
  EXPECT_FALSE(std::filesystem::exists(Home() / "Grammars/mytree"));
  for (const char* name : {"mytree", "mytree.cad"}) {
    auto run = Run({"--grammar", name, "--iterations", "1", "--print-string", "--quiet"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "aab\n") << name;
  }
}

// The first run relies on the default and gets the lifted z. Adding `--no-affect-zbuffer` to the
// same flags leaves the sphere at z 0.
TEST_F(BatchReport, AffectZBufferStartsTickedAsTheOptionsWindowDoes) {
  // 4 x 4 white pixels, top-left origin; the sphere at (1, 0, 0) samples white: 765 / 11.
  std::string tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 24, 32};
  tga += std::string(48, '\xff');
  test::WriteFile(dir / "white.tga", tga);
  const std::vector<std::string> common = {
      "--axiom",   "b",        "--object-b", "1",      "--pov", "lift",   "--image", (dir / "white.tga").string(),
      "--zbuffer", "--center", "2,2",        "--size", "1",     "--quiet"};
  auto lifted = Run(common);
  ASSERT_EQ(lifted.status, 0) << lifted.err;
  EXPECT_NE(File("Objects/lift.pov").find("<1,0,69.5454545454545>,0.5"), std::string::npos);
  auto args = common;
  args.push_back("--no-affect-zbuffer");
  auto flat = Run(args);
  ASSERT_EQ(flat.status, 0) << flat.err;
  EXPECT_NE(File("Objects/lift.pov").find("<1,0,0>,0.5"), std::string::npos) << File("Objects/lift.pov");
}

// A saved grammar file is refused as a sub-system with exit 1, and the message gives its line
// count against the seven a sub-system file has.
TEST_F(BatchReport, AGrammarFileIsNotASubSystem) {
  ASSERT_EQ(Run({"--axiom", "aa", "--save-grammar", "tree.cad", "--quiet"}).status, 0);
  auto run = Run({"--axiom", "aA", "--load-sub", "A:" + (Home() / "Grammars/tree.cad").string(), "--quiet"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("it has 273 lines; a sub-system file has 7"), std::string::npos) << run.err;
  // A sub-system file with empty lines after its seven still loads.
  test::WriteFile(Home() / "Grammars/padded.sub",
                  test::CrLf({"aa", " 1 ", " 0 ", " 0 ", " 20 ", " 5 ", " 30 ", "", ""}));
  // The padded file, written into Grammars, loads by its bare name even with two empty lines after
  // its seven.
  auto padded = Run({"--axiom", "aA", "--load-sub", "A:padded.sub", "--quiet"});
  EXPECT_EQ(padded.status, 0) << padded.err;
}

// A name with no extension, a foreign one, or `.png` followed by more text is refused as a bad
// flag value (exit 2) before anything is written.
TEST_F(BatchReport, TheCanvasIsWrittenOnlyUnderANameOfItsFormat) {
  for (const char* name : {"x", "x.jpg", "x.png.txt"}) {
    auto run = Run({"--axiom", "a", "--canvas", (dir / name).string()});
    EXPECT_EQ(run.status, 2) << name;
    EXPECT_NE(run.err.find(".png or .bmp"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  }
  // The extension check ignores case, so `.BMP` and `.PNG` are accepted.
  EXPECT_EQ(Run({"--axiom", "a", "--canvas", (dir / "x.BMP").string(), "--quiet"}).status, 0);
  EXPECT_EQ(Run({"--axiom", "a", "--canvas", (dir / "x.PNG").string(), "--quiet"}).status, 0);
  // A folder that is not there: the run fails and leaves nothing behind.
  auto unwritable = Run({"--axiom", "a", "--canvas", (dir / "no/such/x.png").string()});
  // A failed canvas write exits 1 and does not create the missing folders.
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

}  // namespace
}  // namespace veltrin

namespace veltrin {
namespace {

// Each signal comes 700 ms into a walk that takes seconds. The exit status is 128 plus the signal
// number: 143 for SIGTERM (15) and 130 for SIGINT (2). Both earlier files must keep their
// "previous" contents.
TEST_F(BatchReport, ASignalStopsTheRunAndLeavesThePreviousFiles) {
  // 4 x 6^9 = 40 million objects: the walk runs for seconds, so the signal finds it at work.
  std::vector<std::string> args = {"--home", Home().string(), "--axiom", "aaaa", "--iterations", "9", "--pov", "big"};
  // Rules 0 through 6 for `a` all rewrite it as six `a`, so each of the nine passes multiplies the
  // string by six.
  for (int k = 0; k < 7; ++k) {
    args.push_back("--rule-a");
    args.push_back(std::to_string(k) + "=aaaaaa");
  }
  std::filesystem::create_directories(Home() / "Objects");
  for (const auto& [signal, status] : std::vector<std::pair<int, int>>{{SIGTERM, 143}, {SIGINT, 130}}) {
    test::WriteFile(Home() / "PruebaSTL.STL", "previous\r\n");
    test::WriteFile(Home() / "Objects/big.pov", "previous\r\n");
    auto run = test::RunBatchBinaryAndSignal(args, signal, 700);
    EXPECT_EQ(run.status, status) << run.err;
    EXPECT_NE(run.err.find("stopped by signal"), std::string::npos) << run.err;
    EXPECT_EQ(File("PruebaSTL.STL"), "previous\r\n");
    EXPECT_EQ(File("Objects/big.pov"), "previous\r\n");
    EXPECT_TRUE(test::LeftoverTempFiles(Home()).empty());
    EXPECT_TRUE(test::LeftoverTempFiles(Home() / "Objects").empty());
  }
}

// The progress line starts with a carriage return and the erase-line sequence, and the run ends
// with the same pair so no stale text stays on the terminal. The report itself still goes to
// stdout.
TEST_F(BatchReport, TheProgressLineIsShownWhenAskedAndClearedAfter) {
  auto run = Run({"--axiom", "aa", "--progress"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("\r\033[KWalking"), std::string::npos) << run.err;
  EXPECT_TRUE(run.err.ends_with("\r\033[K")) << run.err;  // the line is taken away again
  EXPECT_EQ(run.out, "2 objects ramas:  0  OK!\nwrote " + (Home() / "PruebaSTL.STL").string() +
                         ": STL, one cube per object of the walk\n");
  // `--quiet` turns off the progress line too, and without `--progress` nothing is written to
  // stderr.
  EXPECT_EQ(Run({"--axiom", "aa", "--progress", "--quiet"}).err, "");
  EXPECT_EQ(Run({"--axiom", "aa"}).err, "");  // not a terminal
}

}  // namespace
}  // namespace veltrin
