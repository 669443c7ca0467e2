// Undo and redo: each kind of change is one step, undone and redone exactly; typing in a box is
// one step; drawing is none; a step's memory follows what it changed, not the design's size.

#include <gtest/gtest.h>

#include <functional>

#include "support/test_support.h"

namespace veltrin {
namespace {

const std::filesystem::path kGrammars = std::filesystem::path(VELTRIN_SOURCE_DIR) / "examples" / "grammars";

struct Undo : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;
  // Runs an action as a front end does: the action, then the step.
  void Act(const std::function<void(Studio&)>& action) {
    action(s);
    s.recordUndoStep();
  }
  std::string Now() const { return WriteProjectText(s.takeProject()); }
};

TEST_F(Undo, EachKindOfChangeIsOneStepUndoneAndRedoneExactly) {
  struct Change {
    const char* what;
    std::function<void(Studio&)> action;
  };
  const std::vector<Change> changes = {
      {"a box typed key by key", [this](Studio& st) {
         for (const char* typed : {"a", "aF", "aFa"}) {
           st.grammar.TextAxioma = typed;
           st.recordUndoStep();
         }
       }},
      {"launch", [](Studio& st) { ASSERT_TRUE(st.launchSystem().ok()); }},
      {"a bar", [](Studio& st) { st.setAngleBar(45); }},
      {"the mode", [](Studio& st) { st.chooseMode(RewritingMode::Stochastic); }},
      {"an object kind", [](Studio& st) { st.clickList1(11); }},
      {"set rule a", [](Studio& st) {
         st.openRuleEditor('a');
         st.ruleEditor.Stochastic[2] = "a[+a]";
         st.setStochasticRules('a');
       }},
      {"context rules", [](Studio& st) {
         st.openRuleEditor('b');
         st.openContextEditor(3);
         st.contextEditor.Production[1] = "bb";
         st.applyContextRules();
       }},
      {"options", [](Studio& st) {
         st.openOptions();
         st.options.Text2 = "ab";
         ASSERT_TRUE(st.submitOptions().ok());
       }},
      {"a grammar load", [](Studio& st) { ASSERT_TRUE(st.loadGrammarFrom(kGrammars / "tree.cad").ok()); }},
      {"a sub-system load", [](Studio& st) {
         st.pressSubA();
         ASSERT_TRUE(st.loadSubSystemFrom(kGrammars / "flower.sub").ok());
       }},
  };
  std::vector<std::string> states = {Now()};
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const size_t before = s.undoHistory().Steps();
    Act(c.action);
    EXPECT_EQ(s.undoHistory().Steps(), before + 1);
    states.push_back(Now());
    EXPECT_NE(states.back(), states[states.size() - 2]);
  }
  // Back to the start, one step at a time, then forward again.
  for (size_t k = changes.size(); k-- > 0;) {
    SCOPED_TRACE(changes[k].what);
    Act([](Studio& st) { ASSERT_TRUE(st.undo().ok()); });
    EXPECT_EQ(Now(), states[k]);
  }
  EXPECT_FALSE(s.canUndo());
  EXPECT_FALSE(s.undo().ok());
  for (size_t k = 0; k < changes.size(); ++k) {
    SCOPED_TRACE(changes[k].what);
    Act([](Studio& st) { ASSERT_TRUE(st.redo().ok()); });
    EXPECT_EQ(Now(), states[k + 1]);
  }
  EXPECT_FALSE(s.canRedo());
  // A new change after an undo drops what could be redone.
  Act([](Studio& st) { ASSERT_TRUE(st.undo().ok()); });
  Act([](Studio& st) { st.setDecayBar(20); });
  EXPECT_FALSE(s.canRedo());
}

// Only typing merges: a tick clicked on and off again is two steps, not one that changes nothing.
TEST_F(Undo, ATickClickedTwiceIsTwoSteps) {
  Act([](Studio& st) { st.options.CheckARGB = true; });
  Act([](Studio& st) { st.options.CheckARGB = false; });
  EXPECT_EQ(s.undoHistory().Steps(), 2u);
  ASSERT_TRUE(s.undo().ok());
  EXPECT_TRUE(s.options.CheckARGB);
}

TEST_F(Undo, DrawingIsNotUndoneAndTheStringStays) {
  Act([](Studio& st) {
    st.grammar.TextAxioma = "aFa";
    ASSERT_TRUE(st.launchSystem().ok());
  });
  const size_t steps = s.undoHistory().Steps();
  Act([](Studio& st) { ASSERT_TRUE(st.pressDeterministic().ok()); });  // it sets TO
  EXPECT_EQ(s.undoHistory().Steps(), steps);
  Act([](Studio& st) { st.setAngleBar(60); });
  Act([](Studio& st) { ASSERT_TRUE(st.undo().ok()); });
  EXPECT_EQ(s.controls.HSAngle.Value, 30);
  EXPECT_EQ(s.state.SystemString, "aFa");  // the expanded string is not a step's to take away
  EXPECT_EQ(s.display.Text4, "3");         // nor the count the press put in TO
}

TEST_F(Undo, TwoHundredStepsOfABarCostLittleBesideALargeDesign) {
  // A long sub-system string: a step of the angle bar must not copy it.
  s.state.Slot(SlotId::A).SubSystemString = std::string(size_t{1} << 20, 'F');
  s.recordUndoStep();
  const size_t base = s.undoHistory().StepBytes();
  for (int k = 0; k < 250; ++k) Act([k](Studio& st) { st.setAngleBar(k % 2 ? 40 : 50); });
  const size_t perStep = (s.undoHistory().StepBytes() - base) / 250;
  EXPECT_LT(perStep, 1000u);
  for (int k = 0; k < 250; ++k) ASSERT_TRUE(s.undo().ok()) << k;
  EXPECT_EQ(s.controls.HSAngle.Value, 30);
}

// Auto redraw's side in the studio: which changes ask for a redraw, and TO that the last press
// set does not cut the redrawn design short, while a TO the user typed stays.
TEST_F(Undo, AutoRedrawIsAskedForByWhatAPressDrawsAndDrawsTheDesignWhole) {
  Act([](Studio& st) { st.grammar.TextAxioma = "a"; });
  EXPECT_FALSE(s.redrawWanted());  // a box of the Grammar window waits for the launch
  Act([](Studio& st) { ASSERT_TRUE(st.launchSystem().ok()); });
  EXPECT_TRUE(s.redrawWanted());
  Act([](Studio& st) { ASSERT_TRUE(st.autoRedraw().ok()); });
  EXPECT_FALSE(s.redrawWanted());  // its own drawing asks for nothing more
  EXPECT_EQ(s.display.Text4, "1");
  Act([](Studio& st) { st.setAngleBar(35); });
  EXPECT_TRUE(s.redrawWanted());

  // A design grown by a pass: without Auto redraw the press keeps TO at the last count (2) and
  // draws objects 0 to 2 of 4 ...
  Act([](Studio& st) {
    st.grammar.TextA[0] = "aa";
    st.grammar.TextA[1] = "aa";
    ASSERT_TRUE(st.launchSystem().ok());
    st.setIterationsBar(1);
  });
  Act([](Studio& st) { ASSERT_TRUE(st.pressDeterministic().ok()); });
  EXPECT_EQ(s.display.Text4, "2");
  Act([](Studio& st) { st.setIterationsBar(2); });
  Studio without = s;  // the same studio, pressing as before
  ASSERT_TRUE(without.pressDeterministic().ok());
  EXPECT_EQ(without.drawnSolids().Count(), 3u);
  // ... the redraw draws all four, and a TO the user typed is kept.
  Act([](Studio& st) { ASSERT_TRUE(st.autoRedraw().ok()); });
  EXPECT_EQ(s.drawnSolids().Count(), 4u);
  Act([](Studio& st) { st.display.Text4 = "2"; });
  EXPECT_TRUE(s.redrawWanted());
  Act([](Studio& st) { ASSERT_TRUE(st.autoRedraw().ok()); });
  EXPECT_EQ(s.drawnSolids().Count(), 3u);
  EXPECT_EQ(s.autoRedraws(), 3u);
}

}  // namespace
}  // namespace veltrin
