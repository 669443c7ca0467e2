// Where an object came from, asked of the studio: object numbers as the walk counts them, the
// random source as each press found it, waits at i, and the refusals.

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace veltrin {
namespace {

struct WhereFrom : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;

  void Launch(const std::string& axiom, std::initializer_list<std::pair<int, const char*>> rulesA = {}) {
    s.grammar.TextAxioma = axiom;
    for (auto [k, rule] : rulesA) s.grammar.TextA[static_cast<size_t>(k)] = rule;
    ASSERT_TRUE(s.launchSystem().ok());
  }
  std::string Refusal(const Result<Studio::Explanation>& r) {
    EXPECT_FALSE(r.ok());
    return r.ok() ? std::string() : r.error();
  }
};

struct StopAtOnce : ProgressObserver {
  void Phase(std::string_view, uint64_t) override {}
  bool Continue(uint64_t) override { return false; }
};

TEST_F(WhereFrom, RefusedWithItsReason) {
  EXPECT_NE(Refusal(s.explainPosition(1)).find("Nothing has been pressed yet"), std::string::npos);
  EXPECT_NE(s.messages.LastLine().find("Nothing has been pressed yet"), std::string::npos);  // said in the strip too
  EXPECT_NE(Refusal(s.explainObject(0)).find("Nothing has been pressed yet"), std::string::npos);

  Launch("aFa", {{0, "ab"}});
  s.setIterationsBar(1);
  ASSERT_TRUE(s.pressDeterministic().ok());  // abFab
  EXPECT_NE(Refusal(s.explainPosition(6)).find("outside the string, which has 5 symbols"), std::string::npos);
  EXPECT_NE(Refusal(s.explainPosition(0)).find("outside the string"), std::string::npos);
  EXPECT_NE(Refusal(s.explainObject(4)).find("places 4 objects, numbered 0 to 3"), std::string::npos);
  EXPECT_NE(Refusal(s.explainObject(-1)).find("numbered from 0"), std::string::npos);

  // The intersection check turns close objects into F: the string is no longer the press's.
  Launch("[a]a", {{0, "a"}});
  ASSERT_TRUE(s.pressDeterministic().ok());
  ASSERT_TRUE(s.explainPosition(2).ok());
  ASSERT_TRUE(s.checkIntersections().ok());
  ASSERT_NE(s.LastExpandedString(), "[a]a");
  EXPECT_NE(Refusal(s.explainPosition(1)).find("no longer"), std::string::npos);

  // A cancelled press: the canvas holds no press's drawing, so no answer until the next press.
  StopAtOnce stop;
  s.watcher = &stop;
  EXPECT_FALSE(s.pressDeterministic().ok());
  s.watcher = nullptr;
  EXPECT_NE(Refusal(s.explainPosition(1)).find("cancelled"), std::string::npos);
  ASSERT_TRUE(s.pressDeterministic().ok());
  EXPECT_TRUE(s.explainPosition(1).ok());
}

TEST_F(WhereFrom, ObjectsAreNumberedAsTheWalkCountsThem) {
  // F places no object and the copy of a sub-system numbers none of its own: a, b and c are
  // objects 0, 1 and 2.
  s.state.Slot(SlotId::A).SubSystemString = "ab";
  Launch("aF[b]Ac");
  ASSERT_TRUE(s.pressDeterministic().ok());
  ASSERT_EQ(s.state.ObjectCounter, 3);
  const auto c = s.explainObject(2);
  ASSERT_TRUE(c.ok()) << c.error();
  EXPECT_EQ(c->position, 7u);
  EXPECT_EQ(c->object, 2);
  EXPECT_EQ(c->lines, (std::vector<std::string>{"object 2: c at 7 of 7", "axiom: c at 7"}));
  const auto a = s.explainPosition(6);
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a->lines.at(1), "it places the sub-system of slot A; the objects of the copy have no numbers of their own");
}

TEST_F(WhereFrom, EachPressIsReplayedFromTheRandomSourceItFound) {
  // The walk draws for @ too: the second press starts where the first press and its walk left
  // the random source, and its chain shows the draws of that second press.
  Launch("@a", {{0, "F"}});
  s.state.RulesA.StochasticRule.fill("G");
  s.setIterationsBar(1);
  ASSERT_TRUE(s.pressStochastic().ok());
  RandomSource before = s.random;
  ASSERT_TRUE(s.pressStochastic().ok());
  const float draw = before.Next();
  const auto e = s.explainPosition(2);
  ASSERT_TRUE(e.ok()) << e.error();
  ASSERT_EQ(e->chain.links.size(), 1u);
  EXPECT_EQ(e->chain.links[0].draw, draw);
  EXPECT_EQ(e->symbol, draw > 0.5f ? 'F' : 'G');
}

TEST_F(WhereFrom, AWaitAtIAnswersForTheStringItHasAndTheAnswerAfter) {
  Launch("aiFi", {{0, "ab"}});
  s.setIterationsBar(1);
  ASSERT_TRUE(s.pressDeterministic().ok());
  ASSERT_TRUE(s.Waiting());
  const auto waiting = s.explainPosition(4);  // abiFi: the F
  ASSERT_TRUE(waiting.ok()) << waiting.error();
  EXPECT_EQ(waiting->chain.axiomPosition, 3u);

  s.design.Text1 = "xy";
  ASSERT_TRUE(s.pressInput().ok());
  ASSERT_EQ(s.LastExpandedString(), "abxyFxy");
  const auto typed = s.explainPosition(7);
  ASSERT_TRUE(typed.ok()) << typed.error();
  EXPECT_EQ(typed->lines, (std::vector<std::string>{
                              "y at 7 of 7", "input: i at 5 \u2190 the text typed at the wait at i, symbol 2 of \"xy\"",
                              "pass 1: i at 4 \u2190 copied unchanged", "axiom: i at 4"}));
  const auto b = s.explainObject(1);
  ASSERT_TRUE(b.ok());
  EXPECT_EQ(b->lines.at(1), "pass 1: a at 1 \u2190 rule a, step 0, standard, symbol 2 of \"ab\"");
}

// A Ctrl+click on the canvas: the object drawn nearest the pointer (within 6 pixels) is marked
// and its chain listed; a click on nothing is said; the next walk forgets the mark.
TEST_F(WhereFrom, ACtrlClickOnTheCanvasPicksTheNearestObjectAndListsItsChain) {
  Launch("aFa", {{0, "ab"}});
  s.grammar.List1 = 1;  // spheres
  s.grammar.List2 = 1;
  ASSERT_TRUE(s.launchSystem().ok());
  s.setIterationsBar(1);
  ASSERT_TRUE(s.pressDeterministic().ok());  // abFab: objects 0..3
  std::vector<ScreenPoint> at;
  s.drawnSolids().ForEach([&](const SolidView& v) {
    at.push_back(ProjectPoint(s.view, s.state.ProjectionMode, {v.v[0], v.v[1], v.v[2]}));
  });
  ASSERT_EQ(at.size(), 4u);
  ASSERT_TRUE(s.pickOnCanvas(at[3].x + 3, at[3].y - 4).ok());  // 5 pixels off
  EXPECT_TRUE(s.whereFrom.Visible);
  const std::vector<std::string>& lines = s.whereFrom.Lines;
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Object 3");
  EXPECT_EQ(lines[1], "Symbol b");
  const std::string all = [&] {
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    return t;
  }();
  EXPECT_NE(all.find("object 3: b at 5 of 5\n"), std::string::npos) << all;
  EXPECT_NE(all.find("pass 1: a at 3 \u2190 rule a, step 0, standard, symbol 2 of \"ab\"\n"), std::string::npos) << all;
  ASSERT_TRUE(s.canvasMark().has_value());
  EXPECT_EQ(s.canvasMark()->x, at[3].x);

  const std::vector<std::string> before = s.whereFrom.Lines;
  EXPECT_FALSE(s.pickOnCanvas(at[3].x + 7, at[3].y).ok());  // 7 pixels: beyond the reach of a click
  EXPECT_FALSE(s.pickOnCanvas(at[0].x + 500, at[0].y + 300).ok());
  EXPECT_NE(s.messages.LastLine().find("No drawn object lies within 6 pixels of that point."), std::string::npos);
  EXPECT_EQ(s.whereFrom.Lines, before);

  ASSERT_TRUE(s.pressDeterministic().ok());
  EXPECT_FALSE(s.canvasMark().has_value());
}

}  // namespace
}  // namespace veltrin
