// veltrin-batch --explain and --explain-at through the real binary: the chain on stdout, the
// walk's report on stderr, a refusal with its reason and status 1.

#include <gtest/gtest.h>

#include <charconv>

#include "common/random_source.h"
#include "support/test_support.h"

namespace veltrin {
namespace {

TEST(BatchExplain, PrintsTheChainWithTheDrawsOfTheSeededPress) {
  test::ScratchDir dir;
  const std::vector<std::string> design = {
      "--home",     (dir / "home").string(), "--axiom", "a",      "--rule-a", "0=F", "--stochastic-a", "0=G", "--mode",
      "stochastic", "--iterations",          "1",       "--seed", "42"};
  auto args = design;
  args.insert(args.end(), {"--explain-at", "1"});
  const test::BatchRun run = test::RunBatchBinary(args);
  ASSERT_EQ(run.status, 0) << run.err;

  // The press is the first user of the random source started from seed 42: one draw, for a.
  RandomSource seeded(42);
  const float draw = seeded.Next();
  char text[32];
  const std::string drawText(text, std::to_chars(text, text + sizeof text, draw).ptr);
  const std::string chosen =
      draw > 0.5f
          ? std::string("F at 1 of 1\npass 1: a at 1 \u2190 rule a, step 0, standard (draw ") + drawText + " > 50 %)\n"
          : std::string("G at 1 of 1\npass 1: a at 1 \u2190 rule a, step 0, stochastic (draw ") + drawText +
                " < 50 %)\n";
  EXPECT_EQ(run.out, chosen + "axiom: a at 1\n");
  EXPECT_NE(run.err.find("OK!"), std::string::npos) << "the walk's report goes to stderr";

  args = design;
  args.insert(args.end(), {"--explain-at", "2"});
  const test::BatchRun outside = test::RunBatchBinary(args);
  EXPECT_EQ(outside.status, 1);
  EXPECT_EQ(outside.out, "");
  EXPECT_NE(outside.err.find("veltrin-batch: Position 2 is outside the string, which has 1 symbol (positions 1 to 1)."),
            std::string::npos)
      << outside.err;

  args = design;
  args.insert(args.end(), {"--explain", "-1"});
  EXPECT_EQ(test::RunBatchBinary(args).status, 2);  // not an object number
}

}  // namespace
}  // namespace veltrin
