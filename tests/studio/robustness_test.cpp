// Random designs, options and presses: nothing may crash, hang or let a number that is not
// finite into the turtle's frame or the cells. The sanitizer build runs this too.

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_support.h"

namespace veltrin {
namespace {

class Dice {
 public:
  explicit Dice(uint64_t seed) : r_(seed) {}
  int Below(int n) { return r_.NextIndex(n); }
  bool Coin() { return Below(2) == 1; }
  double Real(double lo, double hi) { return lo + (hi - lo) * r_.Next(); }
  std::string Text(const std::string& alphabet, int maxLength) {
    std::string t;
    const int n = Below(maxLength + 1);
    for (int i = 0; i < n; ++i) t += alphabet[static_cast<size_t>(Below(static_cast<int>(alphabet.size())))];
    return t;
  }

 private:
  RandomSource r_;
};

const std::string kSymbols =
    std::string("abcdepgFfXYZPTD+-<>/\\@!$:|#O[]=~)(MRSWwhAB*iGHC E") + std::string("\xe9\xff\x80\x01", 4);
const std::string kSubSymbols = "abpFXYZ$[]:@!*cdegfO";

TEST(Robustness, RandomDesignsAndPresses) {
  // Sixty trials, each seeded with 1000 plus its number, so a failing trial can be rerun on its
  // own by its seed.
  for (uint64_t trial = 0; trial < 60; ++trial) {
    Dice d(1000 + trial);
    test::StudioFixture f(20000);
    Studio& s = f.studio;
    // Answers the waits at i of a press: a few, then the walk stops.
    auto answer = [&](Status pressed) {
      // Answers while the studio waits at i: the first four answers press input with new random
      // text, then stopWaiting ends the walk, so a design that keeps waiting cannot hang the
      // trial.
      for (int answers = 0; s.Waiting(); ++answers) {
        s.design.Text1 = d.Text("abFi[]+P", 4);
        pressed = answers < 4 ? s.pressInput() : s.stopWaiting();
      }
      // The status handed back is that of the last answer, or the press's own status when the
      // press never waited.
      return pressed;
    };
    s.grammar.TextAxioma = d.Text(kSymbols, 60);
    for (auto& r : s.grammar.TextA) r = d.Text(kSymbols, 8);
    for (auto& r : s.grammar.TextB) r = d.Text(kSymbols, 8);
    for (auto& r : s.state.RulesA.StochasticRule) r = d.Text(kSymbols, 6);
    for (auto& step : s.state.RulesA.ContextRules)
      step[0] = {d.Text("[]ab*", 1), d.Text("[]ab*", 2), d.Text(kSymbols, 5)};
    s.state.RulesA.ContextEnabled[static_cast<size_t>(d.Below(7))] = true;
    s.grammar.MText = d.Text(kSymbols, 5);
    // Half the time a plain number; otherwise digits, signs, dots and e in any order, which may
    // not read as a number at all.
    s.grammar.TextNumR = d.Coin() ? "25" : d.Text("0123456789-.e", 4);
    s.grammar.TextR[0] = d.Text(kSymbols, 3);
    s.grammar.Check4 = d.Coin();
    // The list index starts one below zero, so a negative index is tried too.
    s.grammar.List1 = d.Below(27) - 1;
    s.grammar.List2 = d.Below(26);
    s.grammar.optionwa = d.Coin();
    s.grammar.wnumber = std::to_string(d.Below(9));
    s.grammar.Check1 = d.Coin();
    // Check2 is set only while Check1 is off, so the two are never both on.
    s.grammar.Check2 = !s.grammar.Check1 && d.Coin();
    // Kinds from -5 upward, so negative object kinds are tried.
    s.state.ObjectKindP = static_cast<int16_t>(d.Below(40) - 5);
    s.state.ObjectKindG = static_cast<int16_t>(d.Below(26));
    s.state.SpaceValue = d.Coin() ? 0 : d.Real(-1e6, 1e6);
    // Half the time an angle of 1e300, to push the turtle's turns to extremes.
    s.state.FixedAngle = d.Coin() ? 1e300 : d.Real(-720, 720);
    s.state.RandomAngle = d.Real(-100, 100);
    s.state.ParamRuleA = d.Text(kSubSymbols, 4);
    s.state.ParamRuleSubB = d.Text(kSubSymbols, 4);
    s.options.Check3 = d.Coin();
    // Each auto button is clicked right after its tick is drawn, so it sees the tick's new value.
    s.clickAutoSize();
    s.options.Check2 = d.Coin();
    s.clickAutoAngle();
    for (SlotId id : {SlotId::A, SlotId::B}) {
      SubSystemSlot& slot = s.state.Slot(id);
      slot.SubSystemString = d.Text(kSubSymbols, 40);
      slot.SubObjectKinds = {static_cast<int16_t>(d.Below(30)), static_cast<int16_t>(d.Below(30)), 0, 0, 0,
                             static_cast<int16_t>(d.Below(30))};
      slot.SubSize = d.Real(-20, 80);
    }
    s.setSizeBar(d.Below(200));
    s.setDecayBar(d.Below(100));
    s.setAngleBar(d.Below(200));
    s.setIterationsBar(d.Below(4));
    s.pressViewAxis("XYZ"[d.Below(3)]);
    if (d.Coin()) s.pressParallel();
    if (d.Coin()) s.pressAxisOn();
    s.setViewPointBar(d.Below(2000));
    if (d.Coin()) s.redrawOn();
    // Whatever the texts hold, launching must succeed; only its status is checked.
    ASSERT_TRUE(s.launchSystem().ok());
    s.display.Text4 = d.Coin() ? "All" : d.Text("0123456789", 3);
    const int mode = d.Below(3);
    s.chooseMode(mode == 0 ? RewritingMode::Standard : mode == 1 ? RewritingMode::Stochastic : RewritingMode::Context);
    // The press matches the chosen mode, and any waits it raises are answered.
    answer(mode == 0 ? s.pressDeterministic() : mode == 1 ? s.pressStochastic() : s.pressContext());

    // Only the cells the state records are checked, not the whole cell array.
    for (size_t i = 0; i < RecordedCells(s.state); ++i) {
      ASSERT_TRUE(std::isfinite(s.cells[i].x) && std::isfinite(s.cells[i].y) && std::isfinite(s.cells[i].z));
    }
    const TurtleFrame& fr = s.turtle.frame;
    for (const Vec3& c : fr.box) ASSERT_TRUE(IsFinite(c));
    ASSERT_TRUE(IsFinite(fr.position) && IsFinite(fr.tipX) && IsFinite(fr.axisY.tip));

    // The exports, lists and mark below are only run for crashes and hangs; their results are not
    // checked.
    s.saveStlCubes();
    s.saveRhinoLines();
    s.saveNodes();
    answer(s.checkIntersections());
    s.listIntersections();
    s.progress.Text1 = d.Text("-0123456789", 6);
    s.markNode();
    s.data.Text2 = d.Text("-0123456789", 3);
    s.data.Text3 = d.Text("0123456789", 3);
    s.listCells();
    s.tryR();
    s.releaseCanvasLabel(1 + d.Below(8), d.Coin());
    s.grammar.Text11 = "random.cad";
    // The grammar is loaded back only when both the save and the answer to the replace question
    // succeed.
    if (s.saveGrammar().ok() && s.answerReplaceGrammar(d.Coin()).ok()) {
      s.refreshFileLists();
      s.clickFile1(0);
      s.loadGrammar();
    }
    s.pressClear();
  }
}

}  // namespace
}  // namespace veltrin
