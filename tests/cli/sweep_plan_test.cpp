// Sweep plans: what a plan makes of its lines, and every refusal, said with the line and the
// reason before anything is written.

#include "cli/sweep_plan.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/sweep_run.h"
#include "support/test_support.h"

namespace veltrin {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Grammar names are appended straight onto this path, so it keeps its trailing slash. Tests copy a
// grammar from here into the scratch folder, so a plan can name it by a path relative to the
// plan's own folder.
const std::string kGrammars = std::string(VELTRIN_SOURCE_DIR) + "/examples/grammars/";

// Each test gets its own scratch folder. Plan and Sweep both reuse the one file p.plan and the one
// out folder, so a later call overwrites the plan and finds whatever an earlier sweep left in out.
struct SweepPlanTest : ::testing::Test {
  test::ScratchDir dir;
  fs::path Plan(const std::string& text) {
    WriteFile(dir / "p.plan", text);
    return dir / "p.plan";
  }
  // Runs the batch program in this process with --sweep and --out first; extra words such as
  // --quiet or --resume go after them.
  test::BatchRun Sweep(const std::string& text, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--sweep", Plan(text).string(), "--out", (dir / "out").string()};
    args.insert(args.end(), more.begin(), more.end());
    return test::RunBatchInProcess(args);
  }
};

TEST_F(SweepPlanTest, AxesMultiplyWithTheFirstVaryingSlowest) {
  fs::copy_file(kGrammars + "tree.cad", dir / "tree.cad");
  auto plan =
      ReadSweepPlan(Plan("# comment\r\n"
                         "\r\n"
                         "grammar tree.cad\r\n"
                         "set --iterations 3 --axiom 'a[+a] a'\r\n"
                         "vary --fixed-angle 10..20 step 2.5\r\n"
                         "vary --iterations=2 3\r\n"  // a flag=value word is no axis
                         ""));
  ASSERT_FALSE(plan.ok());
  // "--iterations=2" is read whole as one flag name, so it is refused as unknown rather than taken
  // as an axis named iterations with the value 2.
  EXPECT_EQ(plan.error(), (dir / "p.plan").string() + ":6: unknown flag --iterations=2");

  plan =
      ReadSweepPlan(Plan("grammar tree.cad\n"
                         "set --size 30 --axiom 'a[+a] a'\n"
                         "vary --fixed-angle 10..20 step 2.5\n"
                         "vary --object-a 0, 2,11\n"
                         "write canvas glb pov view\n"));
  ASSERT_TRUE(plan.ok()) << plan.error();
  // Five fixed-angle values (10 to 20 by 2.5) times three object values give 15 variants.
  ASSERT_EQ(plan->Count(), 15u);
  EXPECT_EQ(plan->axes[0].values, (std::vector<std::string>{"10", "12.5", "15", "17.5", "20"}));
  EXPECT_EQ(plan->axes[1].values, (std::vector<std::string>{"0", "2", "11"}));
  EXPECT_EQ(plan->axes[1].name, "object-a");
  // Each label begins with its value; the text after it does not come from the plan, which gives
  // only the numbers.
  EXPECT_EQ(plan->axes[1].labels, (std::vector<std::string>{"0 Line", "2 Sphere2 green", "11 Cube1 red"}));
  // The quoted axiom on the set line arrives as one word, without its quotes.
  EXPECT_EQ(plan->flags, (std::vector<std::string>{"--size", "30", "--axiom", "a[+a] a"}));
  // Variant 5 (index 4): fixed angle 12.5 (second value), object 2 (second value).
  const auto args = VariantArguments(*plan, 4, {{(dir / "tree.cad").string(), "inputs/tree.cad"}});
  // The order is home and report, then grammar, then the set flags, then the axis values in axis
  // order, then the outputs. "canvas" also brings a thumbnail, "glb" a mesh, and "pov view" become
  // --pov variant and --view-png, all inside the variant's folder.
  EXPECT_EQ(args, (std::vector<std::string>{"--home",
                                            "variants/0005",
                                            "--report",
                                            "variants/0005/report.txt",
                                            "--grammar",
                                            "inputs/tree.cad",
                                            "--size",
                                            "30",
                                            "--axiom",
                                            "a[+a] a",
                                            "--fixed-angle",
                                            "12.5",
                                            "--object-a",
                                            "2",
                                            "--no-walk-stl",
                                            "--canvas",
                                            "variants/0005/canvas.png",
                                            "--thumbnail",
                                            "variants/0005/thumb.png",
                                            "--mesh",
                                            "variants/0005/mesh.glb",
                                            "--pov",
                                            "variant",
                                            "--view-png",
                                            "variants/0005/view.png",
                                            "--save-project",
                                            "variants/0005/variant.vlt"}));
}

TEST_F(SweepPlanTest, RangesOfWholeNumbersStayExactPastADouble) {
  // These values lie above 2^53, where a double no longer holds every whole number; each expected
  // string still steps by exactly 2.
  auto plan = ReadSweepPlan(Plan("vary --seed 4611686018427387900..4611686018427387904 step 2\n"));
  ASSERT_TRUE(plan.ok()) << plan.error();
  EXPECT_EQ(plan->axes[0].values,
            (std::vector<std::string>{"4611686018427387900", "4611686018427387902", "4611686018427387904"}));
}

TEST_F(SweepPlanTest, JobWordsReachTheProgramUnchanged) {
  // Each word goes through a real shell and comes back as it was.
  for (const std::string word : {"plain-1.5", "a[+a] a", "it's", "$HOME", "*", "", "a\"b\\c", "x;y|z&"}) {
    const std::string echoed = dir / "echoed";
    // ShellWord must quote each word so that quotes, backslashes, $, *, ;, | and & reach printf
    // literally, and the empty word still arrives as one empty argument. printf %s adds no
    // newline, so the file equals the word.
    const std::string command = "printf %s " + ShellWord(word) + " > " + echoed;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadFile(echoed), word);
  }
}

TEST_F(SweepPlanTest, BadPlansAreRefusedWithTheLineAndNothingIsWritten) {
  fs::copy_file(kGrammars + "tree.cad", dir / "tree.cad");
  struct Case {
    std::string plan;
    std::string error;  // after "PLAN:"
  };
  // Each error reads like this: 170..200 step 10 fails at 190, so range values are checked one by
  // one against the flag's own limits. Grammar and project paths are resolved against the plan's
  // folder.
  const std::vector<Case> cases = {
      {"set --frobnicate 3\n", "1: unknown flag --frobnicate"},
      {"set --iterations 4\nvary --nope 1..3\n", "2: unknown flag --nope"},
      {"vary --parallel 1 2\n", "1: --parallel takes no value to vary"},
      {"sweep --seed 1..3\n", "1: unknown line \"sweep\": a line starts with project, grammar, set, vary or write"},
      {"vary --seed 5..1\n", "1: the range 5..1 with step 1 is empty"},
      {"vary --angle 10..20 step -5\n", "1: the range 10..20 with step -5 is empty"},
      {"vary --angle 10..20 step 0\n", "1: a step of 0 never reaches the end of the range"},
      {"vary --angle 10..x\n", "1: a range reads FROM..TO with two numbers, not 10..x"},
      {"vary --seed 1..5000\n", "1: the range 1..5000 alone makes more than 1000 variants"},
      {"vary --seed 1..40\nvary --angle 0..30\n", "2: the axes make more than 1000 variants, the most a sweep takes"},
      {"grammar nowhere.cad\n", "1: no grammar file " + (dir / "nowhere.cad").string()},
      {"vary grammar tree.cad gone.cad\n", "1: no grammar file " + (dir / "gone.cad").string()},
      {"grammar tree.cad\ngrammar tree.cad\n", "2: the grammar is named twice"},
      {"project nowhere.vlt\n", "1: no project file " + (dir / "nowhere.vlt").string()},
      {"vary project tree.cad\nproject tree.cad\n", "2: the project is an axis already (line 1)"},
      {"set --save-project v.vlt\n", "1: --save-project is not for a plan: each variant saves its own project"},
      {"set --render r.png\n", "1: --render is not for a plan: every variant would render into the same file"},
      {"vary --angle 170..200 step 10\n", "1: bad value for --angle: \"190\" (expected a whole number from 0 to 180)"},
      {"vary --iterations 3 3\n", "1: the value 3 comes twice"},
      {"vary --seed 1 2\nvary --seed 3\n", "2: --seed is an axis already (line 1)"},
      {"set --angle 20\nvary --angle 10 30\n", "2: --angle is set on line 1 already"},
      {"set --home elsewhere\n", "1: --home is not for a plan: each variant has its own home folder"},
      {"set --canvas c.png\n", "1: --canvas is not for a plan: the sweep names each variant's canvas picture"},
      {"set --iterations\n", "1: --iterations needs a value: N"},
      {"set --axiom 'a\n", "1: a quote is not closed"},
      {"write canvas gif\n", "1: cannot write gif: the choices are canvas, glb, obj, stl, pov and view"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    auto run = Sweep(c.plan);
    EXPECT_EQ(run.status, 2);
    // Every message is prefixed with the program name, the plan's path and a colon; the cases hold
    // only the rest.
    EXPECT_EQ(run.err, "veltrin-batch: " + (dir / "p.plan").string() + ":" + c.error + "\n");
    EXPECT_EQ(run.out, "");
    // Status 2, empty standard output and no out folder show that each refusal comes before
    // anything is written.
    EXPECT_FALSE(fs::exists(dir / "out"));
  }
}

TEST_F(SweepPlanTest, AnOutFolderHoldingAnotherSweepIsRefusedUnlessResumed) {
  // Without --run the sweep only writes its jobs. jobs.txt is kept so it can be compared after a
  // later refused resume.
  ASSERT_EQ(Sweep("set --axiom aFa\nvary --size 40 60\n", {"--quiet"}).status, 0);
  const std::string jobs = ReadFile(dir / "out/jobs.txt");
  // Jobs written and not run yet may be written again (and run) without --resume...
  EXPECT_EQ(Sweep("set --axiom aFa\nvary --size 40 60\n", {"--quiet"}).status, 0);
  // Another plan over jobs not yet run is refused, even though nothing has run.
  EXPECT_EQ(Sweep("set --axiom aFa\nvary --size 40 70\n").status, 2);
  // ...but not once a variant has run.
  fs::create_directories(dir / "out/variants/0001");
  // A report.txt in a variant's folder is enough for the out folder to count as a started sweep.
  WriteFile(dir / "out/variants/0001/report.txt", "2 objects ramas:  0  OK!\r\n");

  auto again = Sweep("set --axiom aFa\nvary --size 40 60\n");
  EXPECT_EQ(again.status, 2);
  EXPECT_EQ(again.err, "veltrin-batch: " + (dir / "out").string() +
                           " holds a sweep already: --resume continues it, or choose another --out\n");
  // Resuming the same sweep is fine; resuming with other jobs would mix two sweeps.
  EXPECT_EQ(Sweep("set --axiom aFa\nvary --size 40 60\n", {"--resume", "--quiet"}).status, 0);
  // Resuming with a different size axis would mix two job lists, so it is refused.
  auto other = Sweep("set --axiom aFa\nvary --size 40 70\n", {"--resume"});
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.err.find("holds another sweep"), std::string::npos) << other.err;
  // The refused resume left the first sweep's job list as it was.
  EXPECT_EQ(ReadFile(dir / "out/jobs.txt"), jobs);

  // A grammar file changed since the sweep began would give the variants still to run another
  // design.
  WriteFile(dir / "g.cad", ReadFile(kGrammars + "tree.cad"));
  const std::string withGrammar = "grammar g.cad\nvary --size 40 60\n";
  ASSERT_EQ(
      test::RunBatchInProcess({"--sweep", Plan(withGrammar).string(), "--out", (dir / "g").string(), "--quiet"}).status,
      0);
  // Giving g.cad another grammar's content between the start and the resume.
  WriteFile(dir / "g.cad", ReadFile(kGrammars + "spiral.cad"));
  auto changed =
      test::RunBatchInProcess({"--sweep", Plan(withGrammar).string(), "--out", (dir / "g").string(), "--resume"});
  EXPECT_EQ(changed.status, 2);
  EXPECT_EQ(changed.err, "veltrin-batch: " + (dir / "g.cad").string() + " has changed since the sweep in " +
                             (dir / "g").string() + " began: choose another --out, or put the file back\n");
  // The kept copy still holds the grammar the sweep began with.
  EXPECT_EQ(ReadFile(dir / "g/inputs/g.cad"), ReadFile(kGrammars + "tree.cad"));

  // A folder of something else is left alone.
  fs::create_directory(dir / "mine");
  WriteFile(dir / "mine/notes.txt", "mine");
  // p.plan now holds the plan from the g sweep, since Plan rewrote it.
  auto run =
      test::RunBatchInProcess({"--sweep", (dir / "p.plan").string(), "--out", (dir / "mine").string(), "--resume"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("is not empty and holds no sweep"), std::string::npos) << run.err;
  // The first entry listed is still notes.txt; the refusal added nothing before it.
  EXPECT_EQ(fs::directory_iterator(dir / "mine")->path().filename(), "notes.txt");
}

TEST_F(SweepPlanTest, SweepRequestsAreChecked) {
  // Only the plan's path is needed here; each case below is refused before the plan's content
  // matters, except the unreadable plan.
  const std::string plan = Plan("vary --size 40 60\n").string();
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--sweep", plan}, "--sweep needs --out DIR, the folder its variants go to"},
      {{"--out", (dir / "o").string(), "--run"}, "--out, --run, -j, --resume and --sshloginfile go with --sweep PLAN"},
      {{"--sweep", plan, "--out", (dir / "o").string(), "--axiom", "a"},
       "--sweep takes no design flags: the plan holds them (see --help)"},
      {{"--sweep", plan, "--out", (dir / "o").string(), "-j", "2"}, "-j and --sshloginfile go with --run"},
      {{"--sweep", plan, "--out", (dir / "o").string(), "--run", "-j", "0"},
       "bad value for -j: \"0\" (expected a whole number from 1 to 4096)"},
      {{"--sweep", (dir / "none.plan").string(), "--out", (dir / "o").string()}, "cannot read the plan"},
  };
  for (const auto& [args, error] : cases) {
    auto run = test::RunBatchInProcess(args);
    EXPECT_EQ(run.status, 2) << error;
    // The check uses starts_with because a message may go on past the part checked here.
    EXPECT_TRUE(run.err.starts_with("veltrin-batch: " + error)) << run.err;
    // No refused request creates its out folder.
    EXPECT_FALSE(fs::exists(dir / "o"));
  }
}

}  // namespace
}  // namespace veltrin
