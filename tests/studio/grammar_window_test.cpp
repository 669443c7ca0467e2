/*
 * Tests the grammar window side of Studio, each test on its own StudioFixture. The usual order is
 * to edit the window, launch, and then press a rewriting button. Launching copies the window's
 * texts and choices into the design state, resets part of the cell buffer, and resets the range
 * boxes. The rewriting buttons then read those boxes and the iterations bar. Further tests cover
 * the Try samples, the check boxes that enable the W boxes, the mode buttons, the expansion limit,
 * and the help labels that fill the help box.
 */
#include <gtest/gtest.h>

#include "studio/grammar_help.h"
#include "support/test_support.h"

namespace veltrin {
namespace {

struct GrammarWindowTest : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;
};

// These defaults are what later steps rely on, such as LastPassIndex -1, which the bar also gives
// for zero iterations.
TEST_F(GrammarWindowTest, StartsFreshWithTheGreeting) {
  EXPECT_EQ(s.messages.Text(), "Open Grammar window to begin. (Abrir la ventana Grammar para comenzar).");
  EXPECT_EQ(s.state.Decay, 5);
  EXPECT_EQ(s.state.LastPassIndex, -1);
  EXPECT_EQ(s.state.ObjectKindG, 0);
  EXPECT_EQ(s.state.RulesA.ObjectKind, 1);
  EXPECT_EQ(s.grammar.MText, "");
  EXPECT_EQ(s.state.RulesB.StochasticRule[6], "b");
  EXPECT_EQ(s.state.RulesB.ContextRules[3][0].Production, "b");
  EXPECT_EQ(s.state.RulesA.ContextRules[6][4].LeftToken, "p");
  EXPECT_EQ(s.canvas.MarkerLeft, 387);
}

TEST_F(GrammarWindowTest, LaunchCopiesTheWindowAndClearsCells) {
  s.grammar.TextAxioma = "aXb";
  s.grammar.TextA[3] = "a[+a]";
  s.grammar.TextB[6] = "";
  s.grammar.MText = "FF";
  s.grammar.List2 = 13;
  s.grammar.Check1 = s.grammar.Check4 = true;
  // Two cells are set by hand. Launch resets cell 10's x and mark but keeps its stringPosition,
  // and leaves cell 50000 alone, so the reset covers only part of the buffer.
  s.cells[10] = {1, 2, 3, 1, 77};
  s.cells[50000] = {4, 5, 6, 1, 88};
  s.grammar.Visible = s.grammar.Enabled = true;
  s.display.Text4 = "12";
  ASSERT_TRUE(s.launchSystem().ok());
  EXPECT_EQ(s.state.Axiom, "aXb");
  EXPECT_EQ(s.state.RulesA.StandardRule[3], "a[+a]");
  EXPECT_EQ(s.state.RulesB.StandardRule[6], "");
  EXPECT_EQ(s.state.MacroText, "FF");
  EXPECT_EQ(s.state.RulesA.ObjectKind, 1);  // no row selected: kept
  EXPECT_EQ(s.state.RulesB.ObjectKind, 13);
  EXPECT_TRUE(s.state.ExportPov);
  EXPECT_TRUE(s.state.AllowRandomLengthR);
  EXPECT_FALSE(s.state.AllowRandomLengthS);
  EXPECT_EQ(s.cells[10].x, 0);
  EXPECT_EQ(s.cells[10].mark, 0);
  EXPECT_EQ(s.cells[10].stringPosition, 77);
  EXPECT_EQ(s.cells[50000].x, 4);
  EXPECT_FALSE(s.grammar.Visible);
  // Launch also resets the range boxes: FROM to "0" and TO to "All".
  EXPECT_EQ(s.display.Text2, "0");
  EXPECT_EQ(s.display.Text4, "All");
  EXPECT_EQ(s.messages.Text(),
            " Cells' buffer initialized. Init controls and press Dol, Random or Parametric LSystems in the Design "
            "Palette.");
}

TEST_F(GrammarWindowTest, LaunchRefusesASubSystemWithoutName) {
  // With the sub-system box ticked, an empty name refuses the launch: nothing is copied, it beeps
  // once, and the window stays open.
  s.grammar.Check3 = true;
  s.grammar.SubNameText = "";
  s.grammar.TextAxioma = "changed";
  s.grammar.Visible = true;
  Status st = s.launchSystem();
  EXPECT_FALSE(st.ok());
  EXPECT_EQ(s.state.Axiom, "");
  EXPECT_FALSE(s.state.SaveSubSystem);
  EXPECT_TRUE(s.grammar.Visible);
  EXPECT_EQ(s.messages.Beeps(), 1);
  EXPECT_EQ(s.messages.Text(),
            " Please set a filename for subsystem... Remember that SubSystems do not parse rotations...");
  // Naming the file is enough for the same launch to succeed.
  s.grammar.SubNameText = "x.sub";
  EXPECT_TRUE(s.launchSystem().ok());
}

TEST_F(GrammarWindowTest, TryShowsASampleWithoutTouchingTheDesign) {
  // With every R box "q" and a count of 4, the sample is four q's, and the design's last random
  // draw is left untouched.
  s.grammar.TextNumR = "4";
  s.grammar.TextR.fill("q");
  s.tryR();
  EXPECT_EQ(s.grammar.TextPro, "qqqq");
  EXPECT_EQ(s.state.LastRandomR, "");
  EXPECT_EQ(s.state.LastRandomLength, 0);
  // A count of 30 is cut to 20 and the cut is reported; the sample box then holds 21 characters.
  s.grammar.TextNumS = "30";
  s.tryS();
  EXPECT_EQ(s.grammar.TextPro2.size(), 21u);
  EXPECT_NE(s.messages.Text().find("cut to 20"), std::string::npos);
}

TEST_F(GrammarWindowTest, RandomLengthBoxesSwitchTheWBoxes) {
  EXPECT_FALSE(s.grammar.TextWEnabled);
  s.grammar.Check4 = true;
  // Each click handler reads its box as already set, so the test sets the value first, as a user's
  // click would.
  s.clickCheck4();
  EXPECT_TRUE(s.grammar.TextWEnabled);
  s.grammar.Check5 = true;
  s.clickCheck5();
  s.grammar.Check5 = false;
  s.clickCheck5();
  EXPECT_FALSE(s.grammar.TextWEnabled);  // unticking either box disables them
}

// With every a-rule "aa", three passes double "a" to 8 characters. TO holds "All" after the
// launch, which gives DrawTo 10000; the press then writes the length 8 into TO.
TEST_F(GrammarWindowTest, RewritingButtonsReadTheRangeAndReport) {
  s.grammar.TextAxioma = "a";
  s.grammar.TextA.fill("aa");
  ASSERT_TRUE(s.launchSystem().ok());
  s.setIterationsBar(3);
  ASSERT_TRUE(s.pressDeterministic().ok());
  EXPECT_EQ(s.state.DrawTo, 10000);
  EXPECT_EQ(s.state.SystemString, "aaaaaaaa");
  EXPECT_EQ(s.display.Text4, "8");
  EXPECT_EQ(s.canvas.Text1, "aaaaaaaa");
  s.display.Text2 = "2";
  ASSERT_TRUE(s.pressDeterministic().ok());
  EXPECT_EQ(s.state.DrawFrom, 2);
  EXPECT_EQ(s.state.DrawTo, 8);  // the TO box now holds the last length
  // A non-number in TO gives DrawTo 0.
  s.display.Text4 = "abc";
  s.chooseMode(RewritingMode::Stochastic);
  ASSERT_TRUE(s.pressStochastic().ok());
  EXPECT_EQ(s.state.DrawTo, 0);
  EXPECT_EQ(s.state.SystemString, "aaaaaaaa");  // only the deterministic run writes it
}

TEST_F(GrammarWindowTest, OnlyStringsBelowFiftyThousandReachTheInfoBox) {
  // 49,999 characters still reach the info box. At 50,000 the box keeps its previous text, while
  // TO still shows the new length.
  s.grammar.TextAxioma = std::string(49999, 'F');
  s.launchSystem();
  s.pressDeterministic();
  EXPECT_EQ(s.canvas.Text1.size(), 49999u);
  s.grammar.TextAxioma = std::string(50000, 'c');
  s.launchSystem();
  s.pressDeterministic();
  EXPECT_EQ(s.canvas.Text1.size(), 49999u);
  EXPECT_EQ(s.display.Text4, "50000");
}

// A bar value n becomes LastPassIndex n - 1, so 4 gives 3 and 0 gives -1. A value of 12 set from
// code is clamped to 10 and reported.
TEST_F(GrammarWindowTest, IterationsBarSetsThePassesAndClampsCodeValues) {
  s.setIterationsBar(4);
  EXPECT_EQ(s.state.LastPassIndex, 3);
  EXPECT_EQ(s.controls.TextCiclos, "Iterations: 4");
  s.setIterationsBar(0);
  EXPECT_EQ(s.state.LastPassIndex, -1);
  EXPECT_EQ(s.controls.TextCiclos, "Iterations: 0");
  s.setIterationsBar(12);
  EXPECT_EQ(s.controls.HSCiclos.Value, 10);
  EXPECT_NE(s.messages.Text().find("Iterations 12 is outside 0 to 10; set to 10."), std::string::npos);
}

TEST_F(GrammarWindowTest, ModesEnableOneRewritingButton) {
  // Context mode enables Command1 and the expand buttons; Standard mode enables Command4 and
  // disables the expand buttons.
  s.chooseMode(RewritingMode::Context);
  EXPECT_FALSE(s.design.Command4Enabled);
  EXPECT_FALSE(s.design.Command2Enabled);
  EXPECT_TRUE(s.design.Command1Enabled);
  EXPECT_TRUE(s.grammar.ExpandButtonsEnabled);
  s.chooseMode(RewritingMode::Standard);
  EXPECT_TRUE(s.design.Command4Enabled);
  EXPECT_FALSE(s.grammar.ExpandButtonsEnabled);
}

TEST(StudioLimits, AnExpansionPastTheLimitLeavesTheDesignAsItWas) {
  // "a" becomes "a[+a]a", so three passes give 6, 21, then 66 characters, while ten passes go past
  // the limit this fixture was built with. The failed press must keep the string and the object
  // counter, and a smaller press afterwards must succeed.
  test::StudioFixture f(5000);
  Studio& s = f.studio;
  s.grammar.TextAxioma = "a";
  s.grammar.TextA.fill("a[+a]a");
  s.launchSystem();
  s.setIterationsBar(3);
  ASSERT_TRUE(s.pressDeterministic().ok());
  const std::string before = s.state.SystemString;
  s.state.ObjectCounter = 7;
  s.setIterationsBar(10);
  Status st = s.pressDeterministic();
  EXPECT_FALSE(st.ok());
  EXPECT_EQ(s.state.SystemString, before);
  EXPECT_EQ(s.state.ObjectCounter, 7);
  EXPECT_NE(s.messages.Text().find("Expansion stopped"), std::string::npos);
  s.setIterationsBar(2);
  EXPECT_TRUE(s.pressDeterministic().ok());  // and the studio goes on working
}

}  // namespace
}  // namespace veltrin

namespace veltrin {
namespace {

TEST(GrammarHelp, EachLabelPrintsItsLinesIntoAClearedBox) {
  test::StudioFixture f;
  Studio& s = f.studio;
  const auto& labels = GrammarHelpLabels();
  ASSERT_EQ(std::string(labels[0].caption), "a,e");
  ASSERT_EQ(std::string(labels[14].caption), ")");
  s.clickHelpLabel(12);  // "A,B", whose third line keeps its trailing blank
  ASSERT_EQ(s.grammar.Ayuda.size(), 4u);
  EXPECT_EQ(s.grammar.Ayuda[2],
            " Use the * symbol to create intelligent subsystems, that reacts to the context. Subsystems do not "
            "support rotations. ");
  s.clickHelpLabel(8);  // "$ !"
  s.clickHelpLabel(8);  // a second click prints the same lines, never below the old ones
  EXPECT_EQ(s.grammar.Ayuda, (std::vector<std::string>{
                                 " $ inverts the direction of the turtle. Default is left right and bottom up.",
                                 " ! changes angle from cloclwise to counterclockwise and viceversa"}));
  // The line count across all labels is fixed at 59, so any label gaining or losing a line fails
  // here.
  size_t total = 0;
  for (const HelpLabel& label : labels) total += label.lines.size();
  EXPECT_EQ(total, 59u);
}

}  // namespace
}  // namespace veltrin
