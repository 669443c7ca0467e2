/*
 * Drives the batch command through its flags, mostly in process with `RunBatchInProcess` and in
 * places through the built binary. Each fixture's `Run` puts `--home` in front of the arguments so
 * grammars, scenes and pictures go under a scratch folder for that test. The tests cover the
 * rewritten strings, flag parsing and help, walk output (cells, canvas BMP/PNG, exports compared
 * with golden files), grammar and sub-system files, and the exit status convention: 0 for success,
 * 1 for a failed action, 2 for bad usage with a one-line message and nothing run.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "cli/batch_plan.h"
#include "image/png.h"
#include "support/test_support.h"

namespace veltrin {
namespace {

using test::RunBatchInProcess;

// Runs the batch in this process; the arguments are taken by value, so adding `--home` never
// changes a test's own vector.
struct Batch : ::testing::Test {
  test::ScratchDir dir;
  test::BatchRun Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--home", (dir / "home").string()});
    return RunBatchInProcess(args);
  }
};

// Each case runs with `--print-string` and compares stdout with the expected string. In the first
// case, a becomes ab on the first pass, then a becomes aF and b becomes bb on the second, giving
// aFbb: the numbered rule follows the pass.
TEST_F(Batch, ReproducesTheRewritingExamples) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{"--axiom", "a", "--rule-a", "0=ab", "--rule-a", "1=aF", "--rule-b", "0=b", "--rule-b", "1=bb", "--iterations",
        "2"},
       "aFbb"},
      {{"--axiom", "a=", "--rule-a", "0=F", "--rule-a", "1=F", "--iterations", "1"}, "a~"},
      {{"--axiom", "a=", "--rule-a", "0=F", "--rule-a", "1=F", "--iterations", "2"}, "F"},
      {{"--axiom", "g", "--iterations", "2"}, "gggg"},
      {{"--axiom", "hAh", "--empty-context", "E", "--empty-context-a", "X", "--iterations", "1"}, "XAE"},
      {{"--axiom", "R)"}, ")"},
      {{"--axiom", "w", "--w-rule", "a:3", "--rule-a", "2=step2", "--iterations", "1"}, "step2"},
      {{"--axiom", "aw", "--rule-a", "0=ab", "--stochastic-a", "0=ab", "--mode", "stochastic", "--iterations", "1"},
       "abw"},
      {{"--axiom", "[a]", "--mode", "context", "--context-on-a", "0", "--context-a", "0:1=[,],F", "--iterations", "1"},
       "[F]"},
      {{"--axiom", "cab", "--mode", "context", "--context-on-a", "0", "--context-a", "0:1=*,b,X", "--iterations", "1"},
       "cXb"},
      {{"--axiom", "cab", "--mode", "context", "--context-on-a", "0", "--context-a", "0:1=*,b,", "--iterations", "1"},
       "cb"},
      {{"--axiom", "RRR", "--r-length", "0", "--r-symbols", "x,x,x,x,x,x"}, "xxx"},
      {{"--axiom", "M", "--macro", "XFF"}, "XFF"},
  };
  for (const Case& c : cases) {
    auto args = c.args;
    args.push_back("--print-string");
    auto run = Run(args);
    EXPECT_EQ(run.status, 0) << run.err;
    // `args[1]` is the axiom, since every case starts with `--axiom`, so a failure names the case.
    EXPECT_EQ(run.out, c.expected + "\n") << args[1];
  }
}

// The same flags in two orders must give the same string.
TEST_F(Batch, FlagOrderDoesNotMatter) {
  auto a = Run({"--iterations", "3", "--rule-a", "0=a[+a]", "--axiom", "a", "--print-string", "--messages"});
  auto b = Run({"--messages", "--axiom", "a", "--print-string", "--rule-a", "0=a[+a]", "--iterations", "3"});
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
}

// Each case is a flag with no value, an unknown value, or a value out of range, such as 11
// iterations or a seed of -1.
TEST_F(Batch, BadUsageExitsWithTwoAndRunsNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frobnicate"},          {"--axiom"},
      {"--rule-a", "7=a"},       {"--rule-a", "x"},
      {"--iterations", "11"},    {"--iterations", "two"},
      {"--mode", "fast"},        {"--context-a", "0:6=a,b,c"},
      {"--context-a", "0:1=ab"}, {"--r-symbols", "a,b,c"},
      {"--w-rule", "c:1"},       {"--r-length", "four"},
      {"--seed", "-1"},          {"--context-on-b", "9"},
  };
  for (const auto& args : cases) {
    auto run = Run(args);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.out, "");
    // Exactly one newline on stderr means the refusal is a single line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// The head is a newline, two spaces, the flag name and its argument name if any, so each flag must
// begin its own indented line of the help text.
TEST_F(Batch, HelpListsEveryFlag) {
  auto run = Run({"--help"});
  EXPECT_EQ(run.status, 0);
  // Every flag the parser knows starts a line of the list, with its value and its help.
  for (const FlagEntry& flag : BatchFlags()) {
    std::string head = std::string("\n  ") + flag.name + (flag.argument ? std::string(" ") + flag.argument : "");
    EXPECT_NE(run.out.find(head), std::string::npos) << flag.name;
    EXPECT_NE(run.out.find(flag.help), std::string::npos) << flag.name;
  }
}

// Seven rules of 64 `a` over six passes would reach 64^6 = 68,719,476,736 characters. The
// expansion stops with exit 1 and prints no string even though `--print-string` was given.
TEST_F(Batch, AFailedActionStopsWithItsMessage) {
  std::vector<std::string> args = {"--axiom", "a", "--iterations", "6", "--print-string"};
  for (int k = 0; k < 7; ++k) args.insert(args.end(), {"--rule-a", std::to_string(k) + "=" + std::string(64, 'a')});
  auto run = Run(args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("Expansion stopped"), std::string::npos);
}

// Two runs without `--seed` print the same random choices, and seed 42 gives another sequence.
TEST_F(Batch, SeedChoosesAnotherRandomSequence) {
  auto a = Run({"--axiom", "RRRR", "--print-string"});
  auto b = Run({"--axiom", "RRRR", "--print-string"});
  auto c = Run({"--axiom", "RRRR", "--print-string", "--seed", "42"});
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, c.out);
}

// Also checks the exact stderr of the built binary for an unknown flag, with the hint to use
// `--help`.
TEST_F(Batch, TheRealBinaryRuns) {
  auto run = test::RunBatchBinary(
      {"--home", (dir / "home").string(), "--axiom", "a", "--rule-a", "0=ab", "--iterations", "1", "--print-string"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "ab\n");
  auto bad = test::RunBatchBinary({"--nope"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "veltrin-batch: unknown flag: --nope (see --help)\n");
}

// The batch opens the 3D view's library beside it only for --view-png: a copy of the program
// without it runs, and refuses the picture with the reason.
TEST_F(Batch, WithoutItsViewLibraryTheBatchRunsAndRefusesOnlyTheViewPicture) {
  // `VELTRIN_BATCH_BINARY` is the built program. The test is skipped when no view library sits
  // beside it, since then there is nothing to take away.
  const std::filesystem::path real = VELTRIN_BATCH_BINARY;
  if (!std::filesystem::exists(real.parent_path() / "veltrin-view.so")) GTEST_SKIP() << "built without the 3D view";
  const auto alone = dir / "alone" / "veltrin-batch";
  std::filesystem::create_directories(alone.parent_path());
  std::filesystem::copy_file(real, alone);
  // Paths are single-quoted for the shell that `std::system` starts.
  const std::string run = "'" + alone.string() + "' --home '" + (dir / "home").string() + "' --axiom a";
  EXPECT_EQ(std::system((run + " --quiet").c_str()), 0);
  const int status = std::system((run + " --view-png '" + (dir / "v.png").string() + "' 2>'" +
                                  (dir / "err").string() + "'").c_str());
  // `std::system` returns a wait status, so the exit code is read through `WIFEXITED` and
  // `WEXITSTATUS`.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  // The refusal names the library path next to the copied program, and no picture is written.
  EXPECT_NE(test::ReadFile(dir / "err").find("the 3D view's library " + (alone.parent_path() / "veltrin-view.so").string() +
                                             " cannot be loaded"),
            std::string::npos)
      << test::ReadFile(dir / "err");
  EXPECT_FALSE(std::filesystem::exists(dir / "v.png"));
}

}  // namespace
}  // namespace veltrin

namespace veltrin {
namespace {

// Same in-process runner for the tests of the turtle walk.
struct BatchWalk : ::testing::Test {
  test::ScratchDir dir;
  test::BatchRun Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--home", (dir / "home").string()});
    return test::RunBatchInProcess(args);
  }
};

// Each cells line is tab-separated and starts with the object's index and its x. In the first run
// the two `a` objects sit at x 50 and 150.
TEST_F(BatchWalk, CellsListThePlacedObjects) {
  auto run = Run({"--axiom", "aFa", "--cells"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "0\t50\t0\t0\t0\t1\n1\t150\t0\t0\t0\t3\n");
  run = Run({"--axiom", "P+T+a", "--cells"});
  EXPECT_EQ(run.out.substr(0, 9), "0\t37.5000");
  run = Run({"--axiom", "a:a", "--size", "100", "--decay-bar", "30", "--cells"});  // decay 10
  EXPECT_EQ(run.out, "0\t100\t0\t0\t0\t1\n1\t195\t0\t0\t0\t3\n");
  run = Run({"--axiom", "afa", "--space", "10", "--cells"});
  EXPECT_EQ(run.out, "0\t50\t0\t0\t0\t1\n1\t110\t0\t0\t0\t3\n");
  run = Run({"--axiom", "a[a]", "--auto-size", "-", "--cells"});
  EXPECT_EQ(run.out, "0\t50\t0\t0\t0\t1\n1\t93.75\t0\t0\t0\t3\n");
}

// The first `i` is answered with "bib", whose own `i` takes the next input "c", so the walked
// string is a, b, c, b, a, printed as "abcba".
TEST_F(BatchWalk, InputsAnswerTheInteractiveSymbolInOrder) {
  auto run = Run({"--axiom", "aia", "--input", "bib", "--input", "c", "--print-string", "--cells"});
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_GE(run.out.size(), 6u);
  EXPECT_EQ(run.out.substr(run.out.size() - 6), "abcba\n");
  // The cells lines come before the printed string; the first of them is 13 characters.
  EXPECT_EQ(run.out.substr(0, 13), "0\t50\t0\t0\t0\t1\n");
  // With no inputs the walk stops with exit 1, and the position is counted from one: the `i` of
  // "aia" is position 2.
  auto stopped = Run({"--axiom", "aia", "--cells"});
  EXPECT_EQ(stopped.status, 1);
  EXPECT_TRUE(stopped.err.ends_with(
      "\nveltrin-batch: The walk stopped at the interactive symbol i (position 2): no input was given.\n"))
      << stopped.err;
}

TEST_F(BatchWalk, FromAndToComeAfterTheLaunch) {
  // Objects 0..3 at x = 50, 100, 150, 200: FROM 1 and TO 2 draw and export the middle two. Set
  // before the launch, which resets FROM and TO, they would have drawn all four.
  auto run = Run({"--axiom", "aaaa", "--object-a", "1", "--pov", "range", "--from", "1", "--to", "2", "--messages"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("4 objects ramas:  0  OK!"), std::string::npos);
  const std::string pov = test::ReadFile(dir / "home/Objects/range.pov");
  EXPECT_EQ(pov, test::CrLf({"#include \"Mylib2.Inc\"", "", "sphere", "{", "  <100,0,0>,25", "  texture {MyTexture1}",
                             "}", "", "sphere", "{", "  <150,0,0>,25", "  texture {MyTexture1}", "}"}));
  // With TO 2, object 3 is the one left out, so the note counts 1.
  EXPECT_NE(run.out.find(" 1 objects after number 2 were not drawn"), std::string::npos) << run.out;
}

TEST_F(BatchWalk, CanvasIsWrittenAsBitmap) {
  auto path = (dir / "c.bmp").string();
  auto run = Run({"--axiom", "Ya[+a]a", "--view", "Y", "--parallel", "--axes", "--viewpoint", "800", "--center",
                  "200,300", "--canvas", path});
  EXPECT_EQ(run.status, 0) << run.err;
  std::string bmp = test::ReadFile(path);
  // 54 header bytes plus 840 × 680 × 3 = 1,713,600 pixel bytes, which makes 1,713,654. Rows of 840
  // × 3 = 2520 bytes are already a multiple of 4, so rows carry no padding.
  ASSERT_EQ(bmp.size(), 54u + 840 * 680 * 3);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // The same canvas as PNG: libpng reads back every pixel the BMP holds (bottom-up, BGR).
  auto png = (dir / "c.png").string();
  ASSERT_EQ(Run({"--axiom", "Ya[+a]a", "--view", "Y", "--parallel", "--axes", "--viewpoint", "800", "--center",
                 "200,300", "--canvas", png, "--quiet"})
                .status,
            0);
  Result<Raster> picture = DecodePng(test::ReadFile(png));
  ASSERT_TRUE(picture.ok()) << picture.error();
  ASSERT_EQ(picture.value().width(), 840);
  ASSERT_EQ(picture.value().height(), 680);
  size_t same = 0;
  for (int y = 0; y < 680; ++y) {
    for (int x = 0; x < 840; ++x) {
      // BMP rows run from the bottom, so picture row y is BMP row 679 − y, and each pixel is
      // stored as blue, green, red.
      const size_t at = 54 + (static_cast<size_t>(679 - y) * 840 + static_cast<size_t>(x)) * 3;
      const Rgb p = picture.value().at(x, y);
      same += p.b == static_cast<uint8_t>(bmp[at]) && p.g == static_cast<uint8_t>(bmp[at + 1]) &&
              p.r == static_cast<uint8_t>(bmp[at + 2]);
    }
  }
  EXPECT_EQ(same, 840u * 680u);
  // The extra check runs only when the `identify` command is on the PATH.
  if (std::system("command -v identify >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("identify " + png + " >/dev/null 2>&1").c_str()), 0);  // ImageMagick opens it
  }
}

// Each value is out of range, unknown or not a number, and must be refused as bad usage with exit
// 2.
TEST_F(BatchWalk, RefusesBadDrawingValues) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--size", "0"},
                                                                {"--size", "171"},
                                                                {"--angle", "x"},
                                                                {"--decay-bar", "91"},
                                                                {"--view", "W"},
                                                                {"--viewpoint", "49"},
                                                                {"--center", "1"},
                                                                {"--to", "Some"},
                                                                {"--auto-size", "*"},
                                                                {"--space", "1e999"}}) {
    EXPECT_EQ(Run(args).status, 2) << args[0] << " " << args[1];
  }
}

}  // namespace
}  // namespace veltrin

namespace veltrin {
namespace {

// The real binary, end to end: flags in, files out.
struct BatchFiles : ::testing::Test {
  test::ScratchDir dir;
  std::string Home() const { return (dir / "home").string(); }
  test::BatchRun Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--home", Home()});
    return test::RunBatchBinary(args);
  }
  // Reads a file the run wrote, relative to the scratch home.
  std::string File(const std::string& relative) { return test::ReadFile(dir / ("home/" + relative)); }
};

TEST_F(BatchFiles, ScenesAndCellExportsMatchTheirGoldenFiles) {
  auto run = Run({"--axiom", "abgp", "--object-a", "6", "--object-b", "1", "--object-g", "11", "--object-p", "16",
                  "--pov", "scene"});
  ASSERT_EQ(run.status, 0) << run.err;
  // `CompareWithGolden` returns an empty string when the file matches the golden one.
  EXPECT_EQ(test::CompareWithGolden(File("Objects/scene.pov"), "walk_blob_sphere_cube_ladder.pov"), "");
  run = Run({"--axiom", "abgp", "--object-a", "2", "--object-b", "12", "--object-g", "18", "--object-p", "21",
             "--maxscript", "max"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::CompareWithGolden(File("MaxScripts/max.ms"), "walk_sphere_mesh_ladder_box.ms"), "");
  // With no export flag the run still writes `PruebaSTL.STL`.
  run = Run({"--axiom", "a"});
  EXPECT_EQ(test::CompareWithGolden(File("PruebaSTL.STL"), "walk_a.stl"), "");
  run = Run({"--axiom", "aFa", "--save-rhino-points", "--save-rhino-lines", "--save-nodes", "--messages"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::CompareWithGolden(File("PruebaRhinoPoints.rvb"), "rhino_points_aFa.rvb"), "");
  EXPECT_EQ(test::CompareWithGolden(File("PruebaRhinoLines.rvb"), "rhino_lines_aFa.rvb"), "");
  EXPECT_EQ(test::CompareWithGolden(File("Prueba.buf"), "nodes_aFa.buf"), "");
  // --messages gives every line the strip showed, the greeting and the rewriting report included.
  EXPECT_EQ(run.out,
            "Open Grammar window to begin. (Abrir la ventana Grammar para comenzar).\n"
            " Cells' buffer initialized. Init controls and press Dol, Random or Parametric LSystems in the Design "
            "Palette.\n"
            "preCompiler... preCompiler...    String size:  3  tokens. \n"
            "2 objects ramas:  0  OK!\nRhinoScript Points saved!!!\nRhinoScript Lines saved!!!\n");
}

// The listings, the check and the marking run in the order the flags give, and the output lines
// are CR LF terminated. The TGA and BMP sizes show the canvas pictures were written in full.
TEST_F(BatchFiles, AfterWalkActionsRunInTheOrderGiven) {
  auto run = Run({"--axiom", "aaOa", "--list-cells", "0,1", "--check-intersections", "--list-cells", "0,0",
                  "--mark-node", "0", "--save-canvas", "--save-tga", (dir / "o.tga").string(), "--save-bmp",
                  (dir / "o.bmp").string(), "--save-stl-cubes"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, test::CrLf({"0 (1) ----------------------------0", "     50", "       0", "       0",
                                 "1 (2) ----------------------------0", "   100", "       0", "       0",
                                 "0 (2) ----------------------------1", "   100", "       0", "       0"}));
  EXPECT_EQ(test::ReadFile(dir / "o.tga").size(), 1774818u);
  EXPECT_EQ(File("Canvas.bmp").size(), 54u + 840 * 680 * 3);
}

// Actions that fail while running exit 1. An object number the parser refuses (26) exits 2, the
// bad usage code.
TEST_F(BatchFiles, RefusalsOfTheFileActions) {
  auto run = Run({"--axiom", "a", "--save-bmp", (dir / "o.jpg").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "veltrin-batch: Wrong name or extension...\n");
  run = Run({"--axiom", "a", "--zbuffer"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("disabled until an image is loaded"), std::string::npos);
  run = Run({"--axiom", "a", "--image", (dir / "none.tga").string()});
  EXPECT_EQ(run.status, 1);
  run = Run({"--axiom", "p", "--object-p", "40000"});
  EXPECT_EQ(run.status, 1);
  run = Run({"--axiom", "a", "--mark-node", "90001"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Run({"--object-a", "26"}).status, 2);
}

TEST_F(BatchFiles, AnImageLiftsTheExportedObjects) {
  // 4 x 4 white pixels, top-left origin: the canvas origin must fall inside, so centre at 2, 2.
  std::string tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 24, 32};
  tga += std::string(48, '\xff');
  test::WriteFile(dir / "white.tga", tga);
  // Unlike the report test, this run asks for `--affect-zbuffer` explicitly.
  auto run = Run({"--axiom", "b", "--object-b", "1", "--pov", "lift", "--image", (dir / "white.tga").string(),
                  "--zbuffer", "--affect-zbuffer", "--center", "2,2", "--size", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The sphere at (1, 0, 0) samples the white pixel: z 0 + 765 / 11.
  EXPECT_NE(File("Objects/lift.pov").find("<1,0,69.5454545454545>,0.5"), std::string::npos) << File("Objects/lift.pov");
}

}  // namespace
}  // namespace veltrin

namespace veltrin {
namespace {

struct BatchGrammars : ::testing::Test {
  test::ScratchDir dir;
  // `dir` is declared first and so built first, which makes it ready when `home` is initialised
  // from it.
  std::string home = (dir / "home").string();
  test::BatchRun Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--home", home});
    return test::RunBatchInProcess(args);
  }
  static std::string Example(const std::string& name) {
    return std::string(VELTRIN_SOURCE_DIR) + "/examples/grammars/" + name;
  }
};

// Grammar files load before the other flags apply, wherever `--grammar` appears. So an earlier
// `--axiom ba` still replaces the saved axiom, and one pass gives "baa". Loaded by full path with
// no `--iterations`, the string printed is the axiom unchanged.
TEST_F(BatchGrammars, GrammarFilesGoFirstAndFlagsOverrideThem) {
  auto saved = Run({"--axiom", "ab", "--rule-a", "0=aa", "--save-grammar", "mine.cad"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  auto byName = Run({"--iterations", "1", "--print-string", "--grammar", "mine.cad"});
  EXPECT_EQ(byName.out, "aab\n");
  auto overridden = Run({"--axiom", "ba", "--grammar", "mine.cad", "--iterations", "1", "--print-string"});
  EXPECT_EQ(overridden.out, "baa\n");
  auto byPath = Run({"--grammar", home + "/Grammars/mine.cad", "--print-string"});
  EXPECT_EQ(byPath.out, "ab\n");
  auto missing = Run({"--grammar", "none.cad"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Nothing was changed."), std::string::npos);
}

TEST_F(BatchGrammars, SubSystemsSaveLoadAndPlace) {
  // The first file holds "aaa" and the second "a*a" with `a` drawn as object 2. `--star-a F` then
  // fills the star, as the "aFa" listing shows.
  ASSERT_EQ(Run({"--axiom", "aaa", "--save-sub", "three.sub"}).status, 0);
  ASSERT_EQ(Run({"--axiom", "a*a", "--save-sub", "star.sub", "--object-a", "2"}).status, 0);
  auto run = Run({"--axiom", "aAaBa", "--load-sub", "A:three.sub", "--load-sub", "B:star.sub", "--star-a", "F",
                  "--sub-size", "A:20", "--cells", "--messages"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find("Open Grammar")),
            "0\t50\t0\t0\t0\t1\n1\t160\t0\t0\t0\t3\n2\t360\t0\t0\t0\t5\n");
  // The sub-system listings clear the strip; the transcript keeps each of them.
  EXPECT_NE(run.out.find("\nSubSystem= aaa \nSubSystem= aFa 3 objects ramas:  0  OK!\n"), std::string::npos);
  EXPECT_NE(run.out.find("Loading subgrammar A: "), std::string::npos);
  // Sizing a sub-system that was never loaded is a failed action (exit 1); a slot letter the
  // parser refuses is bad usage (exit 2).
  auto refused = Run({"--axiom", "a", "--sub-size", "B:20"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("disabled until a sub-system is loaded"), std::string::npos);
  auto invalid = Run({"--axiom", "a", "--load-sub", "C:three.sub"});
  EXPECT_EQ(invalid.status, 2);
}

// The string file holds the axiom followed by CR LF.
TEST_F(BatchGrammars, TheStringFile) {
  auto run = Run({"--axiom", "abc", "--save-string", "s.lsy"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::ReadFile(dir / "home/Grammars/s.lsy"), "abc\r\n");
}

// Each example must exit 0, and its report line must match a count taken from the printed string.
TEST_F(BatchGrammars, EveryExampleLoadsExpandsAndWalks) {
  const std::string e = std::string(VELTRIN_SOURCE_DIR) + "/examples/grammars/";
  const std::vector<std::vector<std::string>> examples = {
      {"--grammar", e + "tree.cad", "--iterations", "4"},
      {"--grammar", e + "spiral.cad", "--iterations", "3", "--object-a", "3"},
      {"--grammar", e + "cube-of-cubes.cad", "--iterations", "2", "--object-a", "11", "--pov", "cubes"},
      {"--grammar", e + "stochastic-bush.cad", "--mode", "stochastic", "--iterations", "5"},
      {"--grammar", e + "context-fork.cad", "--mode", "context", "--context-on-a", "0", "--context-on-a", "1",
       "--context-on-a", "2", "--context-on-a", "3", "--iterations", "4"},
      {"--grammar", e + "garden.cad", "--load-sub", "A:" + e + "flower.sub", "--load-sub", "B:" + e + "branch.sub",
       "--star-a", "bbb", "--pov", "garden"},
  };
  for (size_t k = 0; k < examples.size(); ++k) {
    auto args = examples[k];
    args.push_back("--print-string");
    args.push_back("--messages");
    auto run = Run(args);
    EXPECT_EQ(run.status, 0) << args[1] << ": " << run.err;
    // The object count is that of the object symbols of the string walked, the branch count
    // that of its [. The garden places sub-systems (written as its own line, worked out from
    // flower.sub and branch.sub): the sub-systems' objects and branches count apart.
    const std::string walked = run.out.substr(0, run.out.find('\n'));
    std::string result;
    if (walked.find_first_of("AB") != std::string::npos) {
      result = "6 objects ramas:  0  OK!\n";
    } else {
      // Objects are the characters a, b, c, d, e, p and g; branches are the `[` characters.
      const auto objects = std::count_if(walked.begin(), walked.end(), [](char c) {
        return std::string_view("abcdepg").find(c) != std::string_view::npos;
      });
      const auto branches = std::count(walked.begin(), walked.end(), '[');
      EXPECT_GT(objects, 0) << args[1];
      result = "\n" + std::to_string(objects) + " objects ramas:  " + std::to_string(branches) + "  OK!\n";
    }
    EXPECT_NE(run.out.find(result), std::string::npos) << args[1] << "\n" << run.out.substr(run.out.find('\n'));
  }
}

}  // namespace
}  // namespace veltrin
