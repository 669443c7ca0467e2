/*
 * Tests the rewriter that expands an axiom through numbered passes. Each pass rewrites a and b by
 * the standard rule of its step, handles the protecting =, the fading ~ and the symbols g, h and
 * w, and runs a preprocess that expands the macro M and the random strings R, S and W. The fixture
 * keeps one design, settings boxes, random source and message strip; Expand or Make reads the
 * boxes into settings and builds a Rewriter on them. Further cases cover the stochastic and
 * context modes, the symbol limit, a plain reference table compared on random designs, and a hand
 * replay of the studio's stochastic draws.
 */
#include "grammar/rewrite.h"

#include <gtest/gtest.h>

#include <set>

#include "grammar/pass_engine.h"
#include "support/test_support.h"

namespace veltrin {
namespace {

// A design with a one-symbol rule alphabet, expanded through the rewriting runs.
struct Rewriting : ::testing::Test {
  // The design the rewriter reads and writes: tests set rules, axiom and macro here and read
  // LastRandomLength, LastRandomR and LastRandomS back after a run.
  DesignState state;
  // Boxes for the random strings, such as TextR and TextNumR, read by ReadRewriteSettings at each
  // Expand or Make.
  RandomSymbolSets sets;
  // Boxes choosing which standard rule the free symbol w takes: optionwa or optionwb picks a or b,
  // and wnumber picks the step.
  FreeSymbolChoice free;
  RandomSource random;
  MessageStrip strip;
  // Symbol limit handed to every Rewriter built here; StringsPastTheLimitStopTheRun lowers it to
  // 1000.
  size_t limit = kSymbolLimit;

  void RulesA(std::initializer_list<const char*> steps) { Fill(state.RulesA.StandardRule, steps); }
  void RulesB(std::initializer_list<const char*> steps) { Fill(state.RulesB.StandardRule, steps); }
  // Standard rules are a fixed-size array of step texts, so a short list is padded; {"ab", "aF"}
  // gives step 0 "ab" and every later step "aF".
  static void Fill(StepTexts& t, std::initializer_list<const char*> steps) {
    // Steps not given repeat the last one given.
    size_t i = 0;
    for (const char* s : steps) t[i++] = s;
    for (; i < t.size(); ++i) t[i] = t[i - 1];
  }
  // A count of passes becomes the last pass index, so 0 passes gives -1 and only the preprocess
  // runs; a failed run is already reported by the EXPECT and yields "<failed>".
  std::string Expand(const std::string& axiom, int passes, ExpansionMode mode = ExpansionMode::Deterministic) {
    state.Axiom = axiom;
    state.LastPassIndex = static_cast<int16_t>(passes - 1);
    const RewriteSettings settings = ReadRewriteSettings(sets, free);
    Rewriter rw(state, settings, random, strip, limit);
    auto r = rw.Expand(mode);
    EXPECT_TRUE(r.ok()) << r.error();
    return r.ok() ? *r : std::string("<failed>");
  }
  // The boxes as a press reads them; the rewriter keeps a reference, so they stay here.
  RewriteSettings settings;
  // Reading the boxes again on each call makes changes to sets or free after an earlier Make take
  // effect.
  Rewriter Make() {
    settings = ReadRewriteSettings(sets, free);
    return Rewriter(state, settings, random, strip, limit);
  }
};

// Pass 1 uses step 0, "a" to "ab"; pass 2 uses step 1 on both symbols, "a" to "aF" and "b" to
// "bb", giving "aFbb". An empty axiom stays empty.
TEST_F(Rewriting, DeterministicPassesUseTheRuleOfTheirStep) {
  RulesA({"ab", "aF"});
  RulesB({"b", "bb"});
  EXPECT_EQ(Expand("a", 1), "ab");
  EXPECT_EQ(Expand("a", 2), "aFbb");
  EXPECT_EQ(Expand("a", 0), "a");
  EXPECT_EQ(Expand("", 3), "");
}

// Six passes apply only the "a" steps; passes 7, 8 and 9 all use the "aX" step, and each X already
// written is copied, so three X follow.
TEST_F(Rewriting, PassesFromTheSeventhOnUseStepSix) {
  RulesA({"a", "a", "a", "a", "a", "a", "aX"});
  EXPECT_EQ(Expand("a", 6), "a");
  EXPECT_EQ(Expand("a", 9), "aXXX");
}

// Rows of the table: a symbol before = is kept and a lone = turns to ~, which is dropped in the
// next pass, freeing the symbol. So "a=" gives "a~" after one pass and "F" after two. g doubles
// each pass, h becomes one of the three empty-context texts by its right neighbour, w vanishes,
// and other bytes, including those above 127, are copied.
TEST_F(Rewriting, FixedRowsOfTheDeterministicTable) {
  RulesA({"F"});
  state.EmptyContextText = "e";
  state.EmptyContextTextA = "x";
  state.EmptyContextTextB = "y";
  const std::pair<std::pair<const char*, int>, const char*> cases[] = {{{"a=", 1}, "a~"},
                                                                       {{"a=", 2}, "F"},
                                                                       {{"a==", 1}, "a=~"},
                                                                       {{"a==", 2}, "a~"},
                                                                       {{"a==", 3}, "F"},
                                                                       {{"g", 2}, "gggg"},
                                                                       {{"g=", 1}, "g~"},
                                                                       {{"h", 1}, "e"},
                                                                       {{"hA", 1}, "xA"},
                                                                       {{"hBh", 1}, "yBe"},
                                                                       {{"h=", 1}, "h~"},
                                                                       {{"~~c", 1}, "c"},
                                                                       {{"GH(c)", 1}, "GH(c)"},
                                                                       {{" a ", 1}, " F "},
                                                                       {{"R)", 1}, ")"},
                                                                       {{"w", 1}, ""},
                                                                       {{"\xe9"
                                                                         "a\xff",
                                                                         1},
                                                                        "\xe9"
                                                                        "F\xff"}};
  // Each case names its axiom and pass count so a failing row can be found.
  for (auto [in, out] : cases) EXPECT_EQ(Expand(in.first, in.second), out) << in.first << " x" << in.second;
}

// With optionwa and wnumber "3", w takes step index 2 of a, "a2"; wnumber "8" gives an empty
// result.
TEST_F(Rewriting, FreeSymbolTakesTheChosenStandardRule) {
  RulesA({"a0", "a1", "a2", "a3"});
  RulesB({"b0", "b1"});
  free.optionwa = true;
  free.wnumber = "3";
  EXPECT_EQ(Expand("w", 1), "a2");
  // A w that a rule brings in at pass 2 still takes the step-2 rule of a in pass 3.
  RulesA({"Y", "Y", "X", "Y"});
  RulesB({"b", "b", "w"});
  // b keeps itself in passes 1 and 2 and becomes w by step index 2 in pass 3.
  EXPECT_EQ(Expand("b", 3), "w");
  // wnumber is still "3", so in pass 4 the w takes a's step index 2, "X", not the step-3 "Y".
  EXPECT_EQ(Expand("b", 4), "X");
  RulesA({"a0", "a1", "a2", "a3"});
  RulesB({"b0", "b1"});
  free.wnumber = "8";
  EXPECT_EQ(Expand("w", 1), "");
  free.optionwa = false;
  free.optionwb = true;
  free.wnumber = "2";
  // With optionwb the w takes b's step index 1; c has no rule and is copied.
  EXPECT_EQ(Expand("cw", 1), "cb1");
}

// All messages of the run land on one strip line, which ends with the final size: 4 symbols for
// "aFbb".
TEST_F(Rewriting, ReportsPassesAndSizeOnOneLine) {
  RulesA({"ab", "aF"});
  RulesB({"b", "bb"});
  Expand("a", 2);
  EXPECT_EQ(strip.Text(),
            "preCompiler... preCompiler...  0  preCompiler...  1  preCompiler...    String size:  4  tokens. ");
}

// Every R box is "x", so R's length shows directly as a count of x.
TEST_F(Rewriting, RandomStringsHaveTheBoxLengthInAPassAndOneMoreInPreprocess) {
  sets.TextR.fill("x");
  auto rw = Make();
  // The preprocess gives one more symbol than the recorded length: 5 symbols, length 4.
  EXPECT_EQ(rw.Preprocess("R")->size(), 5u);
  EXPECT_EQ(state.LastRandomLength, 4);
  // The macro MR brings an R in at the start of the pass, which the pass's own row then
  // replaces: 5 symbols from the pass's preprocess, 4 from the pass.
  state.MacroText = "MR";
  EXPECT_EQ(Expand("M", 1), "MR" + std::string(9, 'x'));
  // In the pass the string has the length itself, 3 recorded here.
  EXPECT_EQ(state.LastRandomLength, 3);
}

// A call with argument n gives n + 1 symbols without a drawn length; with AllowRandomLengthR, 400
// draws cover every size from 2 to n + 1.
TEST_F(Rewriting, RandomLengthDrawsWithinItsRange) {
  state.AllowRandomLengthR = true;
  std::set<size_t> viaPreprocess, viaPass;
  for (int i = 0; i < 400; ++i) {
    auto rw = Make();
    viaPreprocess.insert(rw.RandomStringR(4).size());
    viaPass.insert(rw.RandomStringR(3).size());
  }
  EXPECT_EQ(viaPreprocess, (std::set<size_t>{2, 3, 4, 5}));
  EXPECT_EQ(viaPass, (std::set<size_t>{2, 3, 4}));
}

// LastRandomLength keeps the argument of the last R or S, and W gives one more symbol: 3 then 4, 6
// then 7. In a preprocess "RW" both get 5 symbols.
TEST_F(Rewriting, WFollowsTheLastRandomStringLength) {
  auto rw = Make();
  rw.RandomStringR(3);
  EXPECT_EQ(rw.RandomStringW(state.LastRandomLength).size(), 4u);
  rw.RandomStringS(6);
  EXPECT_EQ(rw.RandomStringW(state.LastRandomLength).size(), 7u);
  EXPECT_EQ(Make().Preprocess("RW")->size(), 10u);
}

// Within one preprocess the second R repeats the first R's symbols, kept in LastRandomR, and the
// same holds for S; the dot and the bracket are copied.
TEST_F(Rewriting, RepeatedRandomStringReusesTheLastOne) {
  auto rw = Make();
  std::string out = *rw.Preprocess("R.R)S.S)");
  std::string r = state.LastRandomR, s = state.LastRandomS;
  EXPECT_EQ(out, r + "." + r + ")" + s + "." + s + ")");
}

// A length box of 50 is cut so the string has 21 symbols, and the cut is counted once; W is cut
// the same way even for 30000.
TEST_F(Rewriting, LengthAboveTwentyIsCutToTwentyOneEntries) {
  sets.TextNumR = "50";
  auto rw = Make();
  EXPECT_EQ(rw.Preprocess("R")->size(), 21u);
  EXPECT_EQ(rw.LengthCuts(), 1);
  EXPECT_EQ(rw.RandomStringW(30000).size(), 21u);
  sets.TextNumR = "99999999";  // beyond 16 bits: still a cut, never a wrap
  EXPECT_EQ(Make().Preprocess("R")->size(), 21u);
  sets.TextNumR = "-70000";
  // A negative length gives no symbols at all.
  EXPECT_EQ(Make().Preprocess("R")->size(), 0u);
}

TEST_F(Rewriting, EmptyOrTextLengthBoxesReadAsZero) {
  sets.TextNumR = "";
  // An empty box reads as 0, so the preprocess still gives 0 + 1 symbols.
  EXPECT_EQ(Make().Preprocess("R")->size(), 1u);
  sets.TextNumR = "abc";
  sets.TextR.fill("x");
  state.MacroText = "MR";
  EXPECT_EQ(Expand("M", 1), "MRx");  // one x from the preprocess, none from the pass
}

// Each pick copies a whole box, so empty boxes give nothing and length 1 with "xy" boxes gives two
// picks, "xyxy".
TEST_F(Rewriting, SymbolBoxesAreUsedWhole) {
  sets.TextR = {"", "", "", "", "", ""};
  EXPECT_EQ(*Make().Preprocess("R"), "");
  sets.TextR = {"xy", "xy", "xy", "xy", "xy", "xy"};
  sets.TextNumR = "1";
  EXPECT_EQ(*Make().Preprocess("R"), "xyxy");
}

TEST_F(Rewriting, MacroGrowsOneLevelPerPreprocess) {
  state.MacroText = "XFF";
  // Each M is replaced once by the macro text within one preprocess.
  EXPECT_EQ(*Make().Preprocess("aMa"), "aXFFa");
  state.MacroText = "FM";
  // A macro that holds M grows once per preprocess: M, then FM, then FFM.
  EXPECT_EQ(Expand("M", 0), "FFM");  // two preprocess runs: before the passes and after them
}

// Resetting the random source and the design to fresh values must reproduce the strings R, S and W
// exactly.
TEST_F(Rewriting, SameStartGivesTheSameStrings) {
  auto first = Make().Preprocess("RSWRS");
  RandomSource fresh;
  random = fresh;
  DesignState clean;
  state = clean;
  auto second = Make().Preprocess("RSWRS");
  EXPECT_EQ(*first, *second);
}

// A pass writes into memory kept from earlier passes and presses. Whatever that memory held,
// and however large it is, the strings are those of a press that starts with none.
TEST_F(Rewriting, KeptPassMemoryChangesNoString) {
  // A fixed seed makes the 150 random designs the same on each run.
  RandomSource pick(77);
  const std::string alphabet = "aaabb[]+-=~gFfhABMRSWxy)";
  auto text = [&](int most) {
    std::string t;
    for (int n = pick.NextIndex(most + 1); n > 0; --n) t += alphabet[static_cast<size_t>(pick.NextIndex(static_cast<int>(alphabet.size())))];
    return t;
  };
  const ExpansionMode modes[] = {ExpansionMode::Deterministic, ExpansionMode::Stochastic, ExpansionMode::Context};
  for (int trial = 0; trial < 150; ++trial) {
    DesignState design;
    for (auto& rule : design.RulesA.StandardRule) rule = text(6);
    for (auto& rule : design.RulesB.StandardRule) rule = text(4);
    for (auto& rule : design.RulesA.StochasticRule) rule = text(5);
    design.RulesA.ContextEnabled[1] = true;
    design.RulesA.ContextRules[1][0] = {"F", "*", text(4)};
    design.MacroText = text(3);
    const std::string axiom = text(8);
    const int passes = pick.NextIndex(6);
    const ExpansionMode mode = modes[pick.NextIndex(3)];
    auto press = [&](std::string spare) {
      // Memory kept for pass output is prefilled with junk of random size and capacity before a
      // press.
      pass::SpareOutput() = std::move(spare);
      state = design;
      // Each press of a trial restarts from the same seed, so all three draw the same sequence.
      random = RandomSource(static_cast<uint64_t>(trial));
      return Expand(axiom, passes, mode);
    };
    // The string of a press with nothing kept is the reference for the two presses after it.
    const std::string fresh = press({});
    std::string large(static_cast<size_t>(pick.NextIndex(200000)), 'Q');
    large.reserve(large.size() + static_cast<size_t>(pick.NextIndex(1000)));
    EXPECT_EQ(press(std::move(large)), fresh) << "trial " << trial;
    EXPECT_EQ(press(std::string(5, 'Q')), fresh) << "trial " << trial;
  }
  // Empties the kept memory so later tests start without it.
  pass::SpareOutput() = std::string();
}

// Each of the 60 a draws on its own, so both rules occur, and each rule is one symbol, keeping the
// length at 60.
TEST_F(Rewriting, StochasticChoosesPerOccurrence) {
  RulesA({"X"});
  state.RulesA.StochasticRule.fill("Y");
  std::string out =
      Expand("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 1, ExpansionMode::Stochastic);
  EXPECT_NE(out.find('X'), std::string::npos);
  EXPECT_NE(out.find('Y'), std::string::npos);
  EXPECT_EQ(out.size(), 60u);
}

// Both rules give "ab", so the string is fixed, yet the random source still advances: a copy taken
// before the run returns a different next value.
TEST_F(Rewriting, StochasticWithEqualRulesIsDeterministicButDraws) {
  RulesA({"ab"});
  state.RulesA.StochasticRule.fill("ab");
  RandomSource untouched = random;
  EXPECT_EQ(Expand("aw", 1, ExpansionMode::Stochastic), "abw");
  EXPECT_NE(untouched.Next(), random.Next());
  EXPECT_EQ(strip.Text(), "preCompiler... preCompiler...  0  preCompiler... String size:  3  tokens. ");
}

TEST_F(Rewriting, ContextRulesLookAtTheNeighbours) {
  state.RulesA.ContextEnabled[0] = true;
  RulesA({"Y"});
  state.RulesA.StochasticRule.fill("Z");
  // Context mode applies only to step 0 here; without a production set, the fitting rule writes a
  // back.
  EXPECT_EQ(Expand("[a]", 1, ExpansionMode::Context), "[a]");  // rule 1 fits: [ and ]
  EXPECT_EQ(strip.Text(), "Y  [ ] 0  preCompiler... String size:  3  tokens. ");
  state.RulesA.ContextRules[0][0].Production = "F";
  EXPECT_EQ(Expand("[a]", 1, ExpansionMode::Context), "[F]");
  state.RulesA.ContextRules[0][1].Production = "X";            // rule 2: a on both sides
  // Inside "aaa" the middle a has a on both sides and takes X; the end a find no fitting rule.
  EXPECT_EQ(Expand("aaa", 1, ExpansionMode::Context), "YXY");  // no rule fits at the ends: the standard rule
}

// A * token fits any neighbour in rules 0 and 1, and the first fitting rule wins; a token with a
// leading blank never fits.
TEST_F(Rewriting, ContextStarTokensAndRuleOrder) {
  auto& rules = state.RulesA.ContextRules[0];
  state.RulesA.ContextEnabled[0] = true;
  RulesA({"K"});
  rules[0] = {"*", "b", "X"};
  rules[1] = {"c", "*", "Q"};
  rules[2] = {"c", "b", "never reached"};
  rules[3] = {"*", "*", "V"};
  rules[4] = {" c", "b", "blank tokens never fit"};
  EXPECT_EQ(Expand("cab", 1, ExpansionMode::Context), "cXb");  // rules 1 and 2 fit: the first wins
  EXPECT_EQ(Expand("cad", 1, ExpansionMode::Context), "cQd");
  // With * as left neighbour, the rule of two stars fits; with d on both sides none does, and the
  // standard rule K is written.
  EXPECT_EQ(Expand("*ad", 1, ExpansionMode::Context), "*Vd");
  EXPECT_EQ(Expand("dad", 1, ExpansionMode::Context), "dKd");
  EXPECT_EQ(ChooseContextRule("else", "c", "b", rules), "X");
  // Empty neighbours fit no rule here, so the standard text passed in is returned.
  EXPECT_EQ(ChooseContextRule("else", "", "", rules), "else");
}

// Only step 1 has context rules on; pass 1 uses step 0, so it rewrites by random choice and writes
// no context message.
TEST_F(Rewriting, ContextStepsThatAreOffStayRandom) {
  state.RulesA.ContextEnabled[1] = true;
  RulesA({"a"});
  state.RulesA.StochasticRule.fill("a");
  Expand("a=", 1, ExpansionMode::Context);  // protected: no context message
  EXPECT_EQ(strip.Text(), "preCompiler... preCompiler...  0  preCompiler... String size:  2  tokens. ");
}

// "aa" doubles the string each pass, so from a single a it passes 1000 symbols at 1024, on the
// tenth pass, which the message names as pass 9.
TEST_F(Rewriting, StringsPastTheLimitStopTheRun) {
  limit = 1000;
  RulesA({"aa"});
  state.Axiom = "a";
  state.LastPassIndex = 20;
  auto rw = Make();
  auto r = rw.Expand(ExpansionMode::Deterministic);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("1000 symbols in pass 9"), std::string::npos);
  EXPECT_NE(strip.Text().find("Expansion stopped"), std::string::npos);
  // Two copies of a 600-symbol macro make 1200 symbols, so the preprocess alone fails the limit.
  state.MacroText = std::string(600, 'F');
  EXPECT_FALSE(Make().Preprocess("MM").ok());
}

}  // namespace
}  // namespace veltrin

namespace veltrin {
namespace {

// The deterministic rewriting table written out plainly, symbol by symbol.
std::string ReferencePass(const std::string& s, const DesignState& st, int pass) {
  std::string out;
  for (size_t p = 0; p < s.size(); ++p) {
    char c = s[p];
    // The end of the string counts as no neighbour, so a final symbol is never protected.
    char n = p + 1 < s.size() ? s[p + 1] : '\0';
    switch (c) {
      case '=':
        // "==" leaves one =, which protects in the next pass; a lone = becomes ~, dropped a pass
        // later.
        out += n == '=' ? "=" : "~";
        break;
      case '~':
        break;
      case 'a':
        out += n == '=' ? "a" : RuleForPass(st.RulesA.StandardRule, pass);
        break;
      case 'b':
        out += n == '=' ? "b" : RuleForPass(st.RulesB.StandardRule, pass);
        break;
      case 'h':
        // h before A or B takes the matching text, before = it stays, otherwise it takes
        // EmptyContextText.
        out += n == '=' ? "h" : n == 'A' ? st.EmptyContextTextA : n == 'B' ? st.EmptyContextTextB : st.EmptyContextText;
        break;
      case 'g':
        out += n == '=' ? "g" : "gg";
        break;
      case 'w':
        break;
      default:
        out += c;
    }
  }
  return out;
}

TEST(RewritingEngine, MatchesThePlainTableOnRandomDesigns) {
  const std::string alphabet = "ab=~ghABF[]+-cd";
  RandomSource pick(99);
  auto text = [&](int maxLength) {
    std::string t;
    int length = pick.NextIndex(maxLength + 1);
    for (int i = 0; i < length; ++i)
      t += alphabet[static_cast<size_t>(pick.NextIndex(static_cast<int>(alphabet.size())))];
    return t;
  };
  int compared = 0;
  // Rule lengths up to 20, 40, 70 and 150 exercise every width of the writing loop.
  for (int maxRule : {3, 20, 40, 70, 150}) {
    for (int trial = 0; trial < 40; ++trial) {
      DesignState st;
      for (auto& r : st.RulesA.StandardRule) r = text(maxRule);
      for (auto& r : st.RulesB.StandardRule) r = text(maxRule);
      st.EmptyContextText = text(5);
      st.EmptyContextTextA = text(5);
      st.EmptyContextTextB = text(80);
      // A trailing run of F gives long stretches of copied symbols.
      st.Axiom = text(60) + std::string(static_cast<size_t>(pick.NextIndex(40)), 'F');
      st.LastPassIndex = 2;
      std::string expected = st.Axiom;
      for (int pass = 0; pass < 3; ++pass) {
        expected = ReferencePass(expected, st, pass);
        // Designs growing past 200000 symbols are dropped and not compared.
        if (expected.size() > 200000) break;
      }
      if (expected.size() > 200000) continue;
      RewriteSettings settings;
      RandomSource random;
      MessageStrip strip;
      // Default settings and no limit argument: only the deterministic table is under test.
      Rewriter rw(st, settings, random, strip);
      auto got = rw.Expand(ExpansionMode::Deterministic);
      ASSERT_TRUE(got.ok());
      ASSERT_EQ(*got, expected) << "axiom " << st.Axiom;
      ++compared;
    }
  }
  // At least 150 of the 200 designs must stay small enough to be compared.
  EXPECT_GT(compared, 150);
}

}  // namespace
}  // namespace veltrin

namespace veltrin {
namespace {

TEST(StochasticReplay, EachOccurrenceTakesOneDrawInStringOrder) {
  // Replay the studio's random sequence by hand: one draw per a, left to right; above 0.5 the
  // standard rule ("X"), else the stochastic one ("Y"). A reversed choice, or a draw skipped or
  // shared, gives another string.
  test::StudioFixture f;
  Studio& s = f.studio;
  s.grammar.TextAxioma = std::string(24, 'a') + "b";
  s.grammar.TextA.fill("X");
  s.state.RulesA.StochasticRule.fill("Y");
  // Launching reads the grammar boxes, including the axiom of 24 a then b, into the design before
  // the press.
  ASSERT_TRUE(s.launchSystem().ok());
  s.setIterationsBar(1);
  s.chooseMode(RewritingMode::Stochastic);
  ASSERT_TRUE(s.pressStochastic().ok());

  RandomSource replay;  // the same fixed start as the studio's
  std::string expected;
  // 0.5 itself picks the stochastic rule.
  for (int k = 0; k < 24; ++k) expected += replay.Next() > 0.5f ? 'X' : 'Y';
  expected += replay.Next() > 0.5f ? "b" : "b";  // b has its own draw; both of its rules are "b"
  EXPECT_EQ(s.LastExpandedString(), expected);
  EXPECT_NE(expected.find('X'), std::string::npos);  // both choices occur in this sequence
  EXPECT_NE(expected.find('Y'), std::string::npos);
  // The next draw of the studio is the one after them.
  EXPECT_EQ(s.random.Next(), replay.Next());
}

}  // namespace
}  // namespace veltrin
