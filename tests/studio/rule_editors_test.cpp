// The stochastic rule editor and the context rule editor: what they show when opened and what
// each of their buttons stores.

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace veltrin {
namespace {

struct RuleEditors : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;
  // Starting in Context mode leaves the context buttons of the rule editor enabled when it opens.
  void SetUp() override { s.chooseMode(RewritingMode::Context); }
};

TEST_F(RuleEditors, OpeningShowsTheGrammarWindowsRulesAndTheStoredOnes) {
  // Typed in the Grammar window but never launched: the editor's Standard row must still show it.
  s.grammar.TextB[3] = "typed, not launched";
  s.state.RulesB.StochasticRule[4] = "bb";
  s.state.RulesB.ContextEnabled[2] = true;
  s.openRuleEditor('b');
  const RuleEditorWindow& e = s.ruleEditor;
  EXPECT_TRUE(e.Visible);
  EXPECT_FALSE(s.grammar.Enabled);
  EXPECT_EQ(e.Caption, "Edit rule b");
  EXPECT_EQ(s.state.EditedSymbol, "b");
  EXPECT_EQ(e.Standard[3], "typed, not launched");
  EXPECT_EQ(e.Stochastic[4], "bb");
  EXPECT_EQ(e.ContextOn, (std::array<bool, 7>{false, false, true, false, false, false, false}));
  // Opening for b enables only the Set b button.
  EXPECT_FALSE(e.SetAEnabled);
  EXPECT_TRUE(e.SetBEnabled);
  EXPECT_TRUE(e.ContextButtonsEnabled);
  s.chooseMode(RewritingMode::Stochastic);
  EXPECT_FALSE(s.ruleEditor.ContextButtonsEnabled);
  // Standard mode leaves the context buttons disabled, as Stochastic mode left them.
  s.chooseMode(RewritingMode::Standard);  // leaves them as they are
  EXPECT_FALSE(s.ruleEditor.ContextButtonsEnabled);
}

TEST_F(RuleEditors, ArrowsCopyAndSetRuleStoresEveryBoxHiddenOnesIncluded) {
  s.grammar.TextA = {"a0", "a1", "a2", "a3", "a4", "a5", "a6"};
  // Step 2 switched on hides its stochastic box, yet Set rule must still store it.
  s.state.RulesA.ContextEnabled[2] = true;  // row 3's box is hidden behind its label
  s.openRuleEditor('a');
  s.copyStandardToStochastic(2);
  EXPECT_EQ(s.ruleEditor.Stochastic[2], "a2");
  s.ruleEditor.Stochastic[0] = "first";
  s.copyFirstStochasticDown();
  EXPECT_EQ(s.ruleEditor.Stochastic, (std::array<std::string, 7>{"first", "first", "first", "first", "first",
                                                                  "first", "first"}));
  s.copyAllStandardToStochastic();
  // A hundred thousand characters: no length limit applies to a stored rule.
  s.ruleEditor.Stochastic[2] = std::string(100000, 'a');  // any length, stored as typed
  const StepTexts standard = s.state.RulesA.StandardRule;
  s.setStochasticRules('a');
  EXPECT_EQ(s.state.RulesA.StochasticRule[1], "a1");
  EXPECT_EQ(s.state.RulesA.StochasticRule[2].size(), 100000u);
  EXPECT_EQ(s.state.RulesA.StandardRule, standard);  // never written back
  EXPECT_FALSE(s.ruleEditor.Visible);
  EXPECT_TRUE(s.grammar.Enabled);
}

TEST_F(RuleEditors, TheContextEditorStoresPerButton) {
  // Set before opening, so the context editor must show the stored production.
  s.state.RulesB.ContextRules[2][4].Production = "fifth";
  s.openRuleEditor('b');
  s.openContextEditor(2);
  EXPECT_FALSE(s.ruleEditor.Enabled);
  EXPECT_EQ(s.contextEditor.Caption, "Context sensitive rule. Symbol: b Step: 2");
  EXPECT_EQ(s.contextEditor.Production[4], "fifth");
  EXPECT_EQ(s.contextEditor.CRuleS, s.grammar.TextB[2]);
  struct Case {
    const char* what;
    std::function<void(Studio&)> press;
    // -1 means no step may hold the new production.
    int changedStep;  // -1: none
    bool stepTwoOn;
    bool open;
  };
  const std::vector<Case> cases = {
      {"Copy to 3 while editing step 2 of b stores step 2", [](Studio& st) { st.copyContextRulesTo(2); }, 2, false,
       true},
      {"Copy to 6 stores step 5 only", [](Studio& st) { st.copyContextRulesTo(5); }, 5, false, true},
      {"Disable rules and Close stores nothing", [](Studio& st) { st.disableContextRules(); }, -1, false, false},
      {"Apply rules and Close stores and switches on", [](Studio& st) { st.applyContextRules(); }, 2, true, false},
  };
  for (const Case& c : cases) {
    // A fresh studio per case, so no press carries its effect into the next case.
    test::StudioFixture g;
    Studio& st = g.studio;
    st.chooseMode(RewritingMode::Context);
    st.openRuleEditor('b');
    st.openContextEditor(2);
    st.contextEditor.Production[0] = "new";
    // Taken after typing but before the press, to check that rule a stays untouched.
    const DesignState before = st.state;
    c.press(st);
    for (int step = 0; step < kSteps; ++step) {
      // Exactly one step, changedStep, holds "new"; every other step must not.
      EXPECT_EQ(st.state.RulesB.ContextRules[step][0].Production == "new", step == c.changedStep)
          << c.what << " step " << step;
    }
    EXPECT_EQ(st.state.RulesB.ContextEnabled[2], c.stepTwoOn) << c.what;
    EXPECT_EQ(st.ruleEditor.ContextOn[2], c.stepTwoOn) << c.what;
    EXPECT_EQ(st.contextEditor.Visible, c.open) << c.what;
    EXPECT_EQ(st.ruleEditor.Enabled, !c.open) << c.what;
    EXPECT_TRUE(st.state.RulesA == before.RulesA) << c.what;
  }
  // On the outer studio, step 2's fifth production "fifth" goes to every step.
  s.copyContextRulesToAll();
  for (int step = 0; step < kSteps; ++step) EXPECT_EQ(s.state.RulesB.ContextRules[step][4].Production, "fifth");
}

// Tokens typed with blanks around them fit no neighbour until "Reset rules" trims them.
TEST_F(RuleEditors, ResetRulesTrimsSoThatTheTokensFit) {
  s.grammar.TextAxioma = "[a]";
  for (auto& rule : s.grammar.TextA) rule = "a";
  ASSERT_TRUE(s.launchSystem().ok());
  s.openRuleEditor('a');
  s.openContextEditor(0);
  EXPECT_EQ(s.contextEditor.TokenLeft[0], "[");  // the stored start rule
  s.contextEditor.TokenLeft[0] = "  [";
  s.contextEditor.TokenRight[0] = "  ] ";
  s.contextEditor.Production[0] = " F ";
  s.contextEditor.TokenLeft[1] = "aa";  // a neighbour is one symbol: two never fit
  s.contextEditor.TokenRight[1] = "*";
  s.contextEditor.Production[1] = "X";
  s.applyContextRules();
  // Setting the rules closes the rule editor; the context rules were already stored by applying.
  s.setStochasticRules('a');
  // One pass is enough to see whether the start rule replaced the a inside the brackets.
  s.setIterationsBar(1);
  (void)s.pressContext();
  EXPECT_EQ(s.LastExpandedString(), "[a]");  // "  [" and "  ] " fit nothing
  s.openRuleEditor('a');
  s.openContextEditor(0);
  s.resetContextRules();
  EXPECT_EQ(s.contextEditor.TokenLeft[0], "[");
  EXPECT_EQ(s.contextEditor.TokenRight[0], "]");
  EXPECT_EQ(s.contextEditor.Production[0], "F");  // blanks inside would stay
  s.applyContextRules();
  s.setStochasticRules('a');
  (void)s.pressContext();
  EXPECT_EQ(s.LastExpandedString(), "[F]");
  // A fresh axiom with a's only: the rule whose left neighbour is "aa" still never fits, so no X
  // appears.
  s.grammar.TextAxioma = "aaa";
  ASSERT_TRUE(s.launchSystem().ok());
  (void)s.pressContext();
  EXPECT_EQ(s.LastExpandedString().find('X'), std::string::npos) << s.LastExpandedString();
}

}  // namespace
}  // namespace veltrin
