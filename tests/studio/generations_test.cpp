// Generations: the canvas after k passes of the last press is the picture a fresh press of k
// iterations gives (the same random draws), and the design, the strings and the files stay.

#include <gtest/gtest.h>

#include <functional>

#include "support/test_support.h"

namespace veltrin {
namespace {

const std::filesystem::path kGrammars = std::filesystem::path(VELTRIN_SOURCE_DIR) / "examples" / "grammars";

struct Grown {
  const char* name;
  RewritingMode mode;
  std::function<void(Studio&)> set;  // loads and launches the design
};

TEST(Generations, PassKIsTheCanvasOfAPressOfKIterationsAndNothingElseChanges) {
  const std::vector<Grown> designs = {
      {"tree", RewritingMode::Standard,
       [](Studio& s) {
         ASSERT_TRUE(s.loadGrammarFrom(kGrammars / "tree.cad").ok());
         ASSERT_TRUE(s.launchSystem().ok());
         s.display.TextCx = "420";
         s.display.TextcY = "600";
       }},
      {"seeded bush", RewritingMode::Stochastic,
       [](Studio& s) {
         ASSERT_TRUE(s.loadGrammarFrom(kGrammars / "stochastic-bush.cad").ok());
         ASSERT_TRUE(s.launchSystem().ok());
         ASSERT_TRUE(s.setSeed("7").ok());
       }},
  };
  for (const Grown& d : designs) {
    SCOPED_TRACE(d.name);
    test::StudioFixture f;
    Studio& s = f.studio;
    d.set(s);
    s.chooseMode(d.mode);
    s.setIterationsBar(3);
    ASSERT_TRUE(s.pressCurrentMode().ok());
    const std::string project = WriteProjectText(s.takeProject());
    const std::string string = s.LastExpandedString();
    const Raster last = s.surface.Visible();
    const size_t written = s.filesWritten.size();
    const std::string stl = test::ReadFile(s.home.Root() / "PruebaSTL.STL");
    RandomSource randomBefore = s.random;
    EXPECT_EQ(s.generations.Passes, 3);

    for (int k = 0; k <= 3; ++k) {
      SCOPED_TRACE(k);
      ASSERT_TRUE(s.showGeneration(k).ok()) << s.messages.Text();
      EXPECT_EQ(s.generations.Shown, k);
      EXPECT_EQ(s.generations.Passes, 3);
      test::StudioFixture fresh;
      d.set(fresh.studio);
      fresh.studio.chooseMode(d.mode);
      fresh.studio.setIterationsBar(k);
      ASSERT_TRUE(fresh.studio.pressCurrentMode().ok());
      EXPECT_TRUE(s.surface.Visible() == fresh.studio.surface.Visible());
    }
    EXPECT_TRUE(s.surface.Visible() == last);  // pass 3 is the press itself
    ASSERT_TRUE(s.showGeneration(1).ok());      // and a pass short of it leaves the random source too
    EXPECT_EQ(WriteProjectText(s.takeProject()), project);
    EXPECT_EQ(s.LastExpandedString(), string);
    EXPECT_EQ(s.filesWritten.size(), written);
    EXPECT_EQ(test::ReadFile(s.home.Root() / "PruebaSTL.STL"), stl);
    RandomSource randomAfter = s.random;  // the next press draws what it would have drawn
    for (int k = 0; k < 4; ++k) EXPECT_EQ(randomAfter.Next(), randomBefore.Next());
    // The next press is the one it would have been.
    s.pressClear();
    ASSERT_TRUE(s.pressCurrentMode().ok());
    EXPECT_EQ(s.generations.Shown, -1);
  }
}

TEST(Generations, AskedBeforeAPressOrPastItsPassesAreRefused) {
  test::StudioFixture f;
  Studio& s = f.studio;
  EXPECT_FALSE(s.showGeneration(0).ok());
  EXPECT_NE(s.messages.LastLine().find("press a rewriting button first"), std::string::npos);
  s.grammar.TextAxioma = "a";
  ASSERT_TRUE(s.launchSystem().ok());
  s.setIterationsBar(2);
  ASSERT_TRUE(s.pressDeterministic().ok());
  EXPECT_FALSE(s.showGeneration(3).ok());
  EXPECT_EQ(s.messages.LastLine(), " There is no generation 3: the last press made 0 to 2.");
  EXPECT_FALSE(s.showGeneration(-1).ok());
}

}  // namespace
}  // namespace veltrin
