#include <gtest/gtest.h>

#include "support/test_support.h"

namespace veltrin {
namespace {

using test::RunBatchInProcess;

struct Batch : ::testing::Test {
  test::ScratchDir dir;
  test::BatchRun Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--home", (dir / "home").string()});
    return RunBatchInProcess(args);
  }
};

TEST_F(Batch, ReproducesTheRewritingExamples) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{"--axiom", "a", "--rule-a", "0=ab", "--rule-a", "1=aF", "--rule-b", "0=b", "--rule-b", "1=bb", "--iterations", "2"},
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
    EXPECT_EQ(run.out, c.expected + "\n") << args[1];
  }
}

TEST_F(Batch, FlagOrderDoesNotMatter) {
  auto a = Run({"--iterations", "3", "--rule-a", "0=a[+a]", "--axiom", "a", "--print-string", "--messages"});
  auto b = Run({"--messages", "--axiom", "a", "--print-string", "--rule-a", "0=a[+a]", "--iterations", "3"});
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
}

TEST_F(Batch, BadUsageExitsWithTwoAndRunsNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frobnicate"},          {"--axiom"},                 {"--rule-a", "7=a"},   {"--rule-a", "x"},
      {"--iterations", "11"},    {"--iterations", "two"},     {"--mode", "fast"},    {"--context-a", "0:6=a,b,c"},
      {"--context-a", "0:1=ab"}, {"--r-symbols", "a,b,c"},    {"--w-rule", "c:1"},   {"--r-length", "four"},
      {"--seed", "-1"},          {"--context-on-b", "9"},
  };
  for (const auto& args : cases) {
    auto run = Run(args);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST_F(Batch, HelpListsEveryFlag) {
  auto run = Run({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* flag : {"--axiom", "--rule-b", "--stochastic-a", "--context-b", "--context-on-a", "--macro",
                           "--empty-context-b", "--r-length", "--s-symbols", "--w-symbols", "--random-length-s",
                           "--w-rule", "--iterations", "--mode", "--seed", "--home", "--print-string", "--messages"}) {
    EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
  }
}

TEST_F(Batch, AFailedActionStopsWithItsMessage) {
  std::vector<std::string> args = {"--axiom", "a", "--iterations", "6", "--print-string"};
  for (int k = 0; k < 7; ++k) args.insert(args.end(), {"--rule-a", std::to_string(k) + "=" + std::string(64, 'a')});
  auto run = Run(args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("Expansion stopped"), std::string::npos);
}

TEST_F(Batch, SeedChoosesAnotherRandomSequence) {
  auto a = Run({"--axiom", "RRRR", "--print-string"});
  auto b = Run({"--axiom", "RRRR", "--print-string"});
  auto c = Run({"--axiom", "RRRR", "--print-string", "--seed", "42"});
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, c.out);
}

TEST_F(Batch, TheRealBinaryRuns) {
  auto run = test::RunBatchBinary({"--home", (dir / "home").string(), "--axiom", "a", "--rule-a", "0=ab",
                                   "--iterations", "1", "--print-string"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "ab\n");
  auto bad = test::RunBatchBinary({"--nope"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "veltrin-batch: unknown flag: --nope (see --help)\n");
}

}  // namespace
}  // namespace veltrin

namespace veltrin {
namespace {

struct BatchWalk : ::testing::Test {
  test::ScratchDir dir;
  test::BatchRun Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--home", (dir / "home").string()});
    return test::RunBatchInProcess(args);
  }
};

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

TEST_F(BatchWalk, InputsAnswerTheInteractiveSymbolInOrder) {
  auto run = Run({"--axiom", "aia", "--input", "bib", "--input", "c", "--print-string", "--cells"});
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_GE(run.out.size(), 6u);
  EXPECT_EQ(run.out.substr(run.out.size() - 6), "abcba\n");
  EXPECT_EQ(run.out.substr(0, 13), "0\t50\t0\t0\t0\t1\n");
  auto stopped = Run({"--axiom", "aia", "--cells"});
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(stopped.err, "veltrin-batch: The walk stopped at the interactive symbol i (position 2): no input was given.\n");
}

TEST_F(BatchWalk, FromAndToComeAfterTheLaunch) {
  auto run = Run({"--axiom", "aaaa", "--from", "1", "--to", "2", "--info", "--messages"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("4 objects ramas:  0  OK!"), std::string::npos);
}

TEST_F(BatchWalk, CanvasIsWrittenAsBitmap) {
  auto path = (dir / "c.bmp").string();
  auto run = Run({"--axiom", "Ya[+a]a", "--view", "Y", "--parallel", "--axes", "--viewpoint", "800", "--center",
                  "200,300", "--canvas", path});
  EXPECT_EQ(run.status, 0) << run.err;
  std::string bmp = test::ReadFile(path);
  ASSERT_EQ(bmp.size(), 54u + 840 * 680 * 3);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
}

TEST_F(BatchWalk, RefusesBadDrawingValues) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--size", "0"},      {"--size", "171"},
                                                                 {"--angle", "x"},    {"--decay-bar", "91"},
                                                                 {"--view", "W"},     {"--viewpoint", "49"},
                                                                 {"--center", "1"},   {"--to", "Some"},
                                                                 {"--auto-size", "*"}, {"--space", "1e999"}}) {
    EXPECT_EQ(Run(args).status, 2) << args[0] << " " << args[1];
  }
}

}  // namespace
}  // namespace veltrin
