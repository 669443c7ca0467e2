#include "grammar/provenance.h"

#include <gtest/gtest.h>

#include <random>

#include "support/test_support.h"

namespace veltrin {
namespace {

// A design pressed through the real rewriter, with what the press started from recorded.
struct Provenances : ::testing::Test {
  DesignState state;
  RandomSymbolSets sets;
  FreeSymbolChoice free;
  RandomSource random{1234};
  MessageStrip strip;
  PressRecord press;
  std::string made;

  static void Fill(StepTexts& t, std::initializer_list<const char*> steps) {
    // Steps not given repeat the last one given.
    size_t i = 0;
    for (const char* s : steps) t[i++] = s;
    for (; i < t.size(); ++i) t[i] = t[i - 1];
  }
  const std::string& Press(const std::string& axiom, int passes, ExpansionMode mode = ExpansionMode::Deterministic) {
    state.Axiom = axiom;
    state.LastPassIndex = static_cast<int16_t>(passes - 1);
    const RewriteSettings settings = ReadRewriteSettings(sets, free);
    press = RecordPress(mode, state, settings, random);
    Rewriter rw(state, settings, random, strip);
    auto r = rw.Expand(mode);
    EXPECT_TRUE(r.ok()) << r.error();
    made = r.ok() ? *r : std::string();
    return made;
  }
  Provenance Trace(size_t position, const TraceLimits& limits = {}) {
    auto r = TracePosition(press, made, position, limits);
    EXPECT_TRUE(r.ok()) << r.error();
    return r.ok() ? *r : Provenance{};
  }
  std::vector<std::string> Lines(size_t position) { return ExplainLines(Trace(position)); }
};

// The positions a chain passes through, last stage first, then the axiom's.
std::vector<size_t> Positions(const Provenance& p) {
  std::vector<size_t> out;
  for (const ChainLink& l : p.links) out.push_back(l.position);
  out.push_back(p.axiomPosition);
  return out;
}

TEST_F(Provenances, DeterministicChainsWorkedOutByHand) {
  // a: ab, aF, ba; b: b, bb, Fb. Pass 1: a -> ab; pass 2: ab -> aFbb; pass 3: aFbb -> baFFbFb.
  Fill(state.RulesA.StandardRule, {"ab", "aF", "ba"});
  Fill(state.RulesB.StandardRule, {"b", "bb", "Fb"});
  ASSERT_EQ(Press("a", 3), "baFFbFb");
  EXPECT_EQ(Lines(6), (std::vector<std::string>{
                          "F at 6 of 7",
                          "pass 3: b at 4 \u2190 rule b, step 2, standard, symbol 1 of \"Fb\"",
                          "pass 2: b at 2 \u2190 rule b, step 1, standard, symbol 2 of \"bb\"",
                          "pass 1: a at 1 \u2190 rule a, step 0, standard, symbol 2 of \"ab\"",
                          "axiom: a at 1",
                      }));
  // Every position: its positions in the strings after passes 2, 1 and 0, and in the axiom.
  const std::vector<std::vector<size_t>> chains = {{1, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}, {3, 2, 1, 1},
                                                   {3, 2, 1, 1}, {4, 2, 1, 1}, {4, 2, 1, 1}};
  for (size_t p = 1; p <= chains.size(); ++p) {
    const Provenance pv = Trace(p);
    EXPECT_EQ(Positions(pv), chains[p - 1]) << "position " << p;
    EXPECT_EQ(pv.symbol, made[p - 1]);
  }
  // The F of the second pass is copied by the third.
  const Provenance f = Trace(3);
  EXPECT_EQ(f.links[0].origin, Origin::Copied);
  EXPECT_EQ(f.links[0].symbol, 'F');
  EXPECT_EQ(f.links[1].origin, Origin::Standard);
  EXPECT_EQ(f.links[1].offset, 2u);
}

TEST_F(Provenances, LinesAreUtf8WhateverTheSymbols) {
  // Symbols are Latin-1 bytes: e acute (0xE9) shows as itself in UTF-8, a control byte as \x01.
  Fill(state.RulesA.StandardRule, {"\xE9\x01"});
  ASSERT_EQ(Press("a", 1), "\xE9\x01");
  EXPECT_EQ(Lines(1), (std::vector<std::string>{
                          "\u00e9 at 1 of 2",
                          "pass 1: a at 1 \u2190 rule a, step 0, standard, symbol 1 of \"\u00e9\\x01\"",
                          "axiom: a at 1",
                      }));
}

TEST_F(Provenances, StochasticChoicesShowTheDrawsOfThePress) {
  // Four a, two passes: a is ab (standard) or c (stochastic). The draws come one per a in string
  // order, so the first pass takes draws 1..4 and the second one draw per a of its input.
  Fill(state.RulesA.StandardRule, {"ab"});
  Fill(state.RulesA.StochasticRule, {"c"});
  RandomSource copy = random;
  std::vector<float> draws(32);
  for (float& d : draws) d = copy.Next();
  const std::string& s = Press("aaaa", 2, ExpansionMode::Stochastic);
  ASSERT_FALSE(s.empty());

  std::string first;  // the string of pass 1, from draws 1..4
  for (int i = 0; i < 4; ++i) first += draws[static_cast<size_t>(i)] > 0.5f ? "ab" : "c";
  bool sawStandard = false, sawStochastic = false;
  for (size_t p = 1; p <= s.size(); ++p) {
    const Provenance pv = Trace(p);
    ASSERT_EQ(pv.links.size(), 2u);
    const ChainLink& last = pv.links[0];
    const ChainLink& firstPass = pv.links[1];
    EXPECT_EQ(firstPass.pass, 1);
    EXPECT_EQ(firstPass.origin, Origin::Stochastic);
    EXPECT_EQ(firstPass.draw, draws[firstPass.position - 1]);
    EXPECT_EQ(firstPass.standardChosen, firstPass.draw > 0.5f);
    EXPECT_EQ(first[last.position - 1], last.symbol);
    if (last.symbol == 'a' || last.symbol == 'b') {
      // Draw 5 + the number of a and b before it in the string of pass 1 (b draws too: its
      // standard rule is empty, its stochastic one b).
      const auto before =
          static_cast<size_t>(std::count_if(first.begin(), first.begin() + static_cast<long>(last.position - 1),
                                            [](char c) { return c == 'a' || c == 'b'; }));
      EXPECT_EQ(last.draw, draws[4 + before]);
      if (last.symbol == 'a') {
        EXPECT_EQ(last.production, last.standardChosen ? "ab" : "c");
        (last.standardChosen ? sawStandard : sawStochastic) = true;
      } else {
        EXPECT_FALSE(last.standardChosen);
        EXPECT_EQ(last.production, "b");
      }
    } else {
      EXPECT_EQ(last.origin, Origin::Copied);
    }
  }
  EXPECT_TRUE(sawStandard && sawStochastic) << "seed 1234 should give both choices";
}

TEST_F(Provenances, StochasticLineSaysTheDrawAndTheChoice) {
  Fill(state.RulesA.StandardRule, {"F"});
  Fill(state.RulesA.StochasticRule, {"G"});
  RandomSource copy = random;
  const float draw = copy.Next();
  Press("a", 1, ExpansionMode::Stochastic);
  const std::vector<std::string> lines = Lines(1);
  ASSERT_EQ(lines.size(), 3u);
  const std::string expected = draw > 0.5f ? "pass 1: a at 1 \u2190 rule a, step 0, standard (draw "
                                           : "pass 1: a at 1 \u2190 rule a, step 0, stochastic (draw ";
  EXPECT_EQ(lines[1].substr(0, expected.size()), expected);
  EXPECT_NE(lines[1].find(draw > 0.5f ? " > 50 %)" : " < 50 %)"), std::string::npos) << lines[1];
  EXPECT_EQ(std::stof(lines[1].substr(expected.size())), draw);
}

TEST_F(Provenances, PassesThatKeepEverySymbolStillShowTheirDraws) {
  // After the first pass every rule keeps its symbol, so passes 2 and 3 give their string back
  // unchanged; they still draw once for every a and b, in string order.
  state.RulesA.StandardRule.fill("a");
  state.RulesA.StochasticRule.fill("a");
  state.RulesA.StandardRule[0] = "aF";
  state.RulesA.StochasticRule[0] = "ab";
  state.RulesB.StandardRule.fill("b");
  RandomSource copy = random;
  std::vector<float> draws(16);
  for (float& d : draws) d = copy.Next();
  const std::string& s = Press("ab", 3, ExpansionMode::Stochastic);
  ASSERT_EQ(s, std::string(draws[0] > 0.5f ? "aF" : "ab") + "b");
  auto drawing = [](char c) { return c == 'a' || c == 'b'; };
  const auto m = static_cast<size_t>(std::count_if(s.begin(), s.end(), drawing));  // the draws of pass 2
  for (size_t q = 1; q <= s.size(); ++q) {
    const Provenance pv = Trace(q);
    ASSERT_EQ(pv.links.size(), 3u);
    EXPECT_EQ(pv.links[0].position, q);
    EXPECT_EQ(pv.links[1].position, q);
    if (!drawing(s[q - 1])) continue;
    const auto before = static_cast<size_t>(std::count_if(s.begin(), s.begin() + static_cast<long>(q - 1), drawing));
    EXPECT_EQ(pv.links[0].draw, draws[2 + m + before]) << q;
    EXPECT_EQ(pv.links[1].draw, draws[2 + before]) << q;
    EXPECT_EQ(pv.links[0].step, 2);
  }
}

TEST_F(Provenances, ContextRulesByNumberAndElse) {
  // [a]aaab with context on at step 0: [a] fits rule 1, the a after ] fits none (else: the
  // standard rule E), aaa fits rule 2, a before b fits rule 3 (*, b).
  state.RulesA.ContextEnabled[0] = true;
  state.RulesA.ContextRules[0][0].Production = "X";
  state.RulesA.ContextRules[0][1].Production = "Y";
  state.RulesA.ContextRules[0][2] = {"*", "b", "Z"};
  Fill(state.RulesA.StandardRule, {"E"});
  Fill(state.RulesB.StandardRule, {"b"});
  Fill(state.RulesB.StochasticRule, {"b"});
  ASSERT_EQ(Press("[a]aaab", 1, ExpansionMode::Context), "[X]EYZb");
  struct Case {
    size_t position;
    Origin origin;
    int rule;
    std::string line;
  };
  const Case cases[] = {
      {2, Origin::Context, 1, "pass 1: a at 2 \u2190 rule a, step 0, context rule 1 (left [, right ])"},
      {4, Origin::ContextElse, 0, "pass 1: a at 4 \u2190 rule a, step 0, context else: no rule fits left ], right a"},
      {5, Origin::Context, 2, "pass 1: a at 5 \u2190 rule a, step 0, context rule 2 (left a, right a)"},
      {6, Origin::Context, 3, "pass 1: a at 6 \u2190 rule a, step 0, context rule 3 (left a, right b)"},
  };
  for (const Case& c : cases) {
    const Provenance pv = Trace(c.position);
    ASSERT_EQ(pv.links.size(), 1u);
    EXPECT_EQ(pv.links[0].origin, c.origin);
    EXPECT_EQ(pv.links[0].contextRule, c.rule);
    EXPECT_EQ(ExplainLines(pv)[1], c.line);
  }
  // b's step has context off: the random choice, drawn once.
  EXPECT_EQ(Trace(7).links[0].origin, Origin::Stochastic);
}

TEST_F(Provenances, MacroInTheAxiomAndFromARule) {
  state.MacroText = "FaF";
  Fill(state.RulesA.StandardRule, {"ab"});
  ASSERT_EQ(Press("M", 1), "FabF");
  EXPECT_EQ(Lines(3), (std::vector<std::string>{
                          "b at 3 of 4",
                          "pass 1: a at 2 \u2190 rule a, step 0, standard, symbol 2 of \"ab\"",
                          "axiom functions: M at 1 \u2190 macro M, symbol 2 of \"FaF\"",
                          "axiom: M at 1",
                      }));

  // A rule brings M in; the preprocessor replaces it before the next pass and after the last.
  state.MacroText = "X";
  Fill(state.RulesA.StandardRule, {"aM"});
  ASSERT_EQ(Press("a", 2), "aXX");
  EXPECT_EQ(Lines(2), (std::vector<std::string>{
                          "X at 2 of 3",
                          "after the last pass: M at 2 \u2190 macro M",
                          "pass 2: a at 1 \u2190 rule a, step 1, standard, symbol 2 of \"aM\"",
                          "before pass 2: a at 1 \u2190 copied unchanged",
                          "pass 1: a at 1 \u2190 rule a, step 0, standard, symbol 1 of \"aM\"",
                          "axiom: a at 1",
                      }));
  EXPECT_EQ(Lines(3), (std::vector<std::string>{
                          "X at 3 of 3",
                          "after the last pass: X at 3 \u2190 copied unchanged",
                          "pass 2: X at 2 \u2190 copied unchanged",
                          "before pass 2: M at 2 \u2190 macro M",
                          "pass 1: a at 1 \u2190 rule a, step 0, standard, symbol 2 of \"aM\"",
                          "axiom: a at 1",
                      }));
}

TEST_F(Provenances, RandomStringsNewAndRepeated) {
  // R makes three digits (length 2 through the preprocessor), R) repeats them, S makes three
  // letters, W as many entries as the last S.
  sets.TextNumR = "2";
  sets.TextR = {"0", "1", "2", "3", "4", "5"};
  sets.TextNumS = "2";
  sets.TextS = {"u", "v", "w", "x", "y", "z"};
  sets.TextW = {"6", "7", "8", "9", "+", "-"};
  const std::string& s = Press("RR)SW", 0);
  ASSERT_EQ(s.size(), 13u);
  EXPECT_EQ(s.substr(0, 3), s.substr(3, 3));
  EXPECT_EQ(s[6], ')');
  const std::pair<size_t, std::pair<size_t, Origin>> cases[] = {
      {1, {1, Origin::RandomNew}},  {3, {1, Origin::RandomNew}},  {4, {2, Origin::RandomLast}},
      {6, {2, Origin::RandomLast}}, {7, {3, Origin::Copied}},     {8, {4, Origin::RandomNew}},
      {10, {4, Origin::RandomNew}}, {11, {5, Origin::RandomNew}}, {13, {5, Origin::RandomNew}},
  };
  for (const auto& [position, expected] : cases) {
    const Provenance pv = Trace(position);
    ASSERT_EQ(pv.links.size(), 1u) << position;  // the preprocessor after the last pass has nothing to do
    const ChainLink& l = pv.links[0];
    EXPECT_EQ(l.stage, Stage::AxiomPreprocess);
    EXPECT_EQ(l.position, expected.first) << position;
    EXPECT_EQ(l.origin, expected.second) << position;
    if (l.origin != Origin::Copied) {
      EXPECT_EQ(l.productionLength, 3u);
      EXPECT_EQ(l.production[l.offset - 1], s[position - 1]);
      EXPECT_EQ(l.ruleOf, "RRRSW"[l.position - 1]);
    }
  }
  EXPECT_EQ(Lines(4)[1], "axiom functions: R at 2 \u2190 random string R), the last R string, symbol 1 of \"" +
                             s.substr(0, 3) + "\"");
}

TEST_F(Provenances, FixedRuleOfGAndTheDelayMarker) {
  ASSERT_EQ(Press("g", 3), "gggggggg");
  // Position 6 is the second g of the third g of gggg, which the second g of gg made.
  const Provenance pv = Trace(6);
  EXPECT_EQ(Positions(pv), (std::vector<size_t>{3, 2, 1, 1}));
  EXPECT_EQ(ExplainLines(pv)[1], "pass 3: g at 3 \u2190 g's fixed rule gg, symbol 2 of \"gg\"");

  ASSERT_EQ(Press("g=", 1), "g~");
  EXPECT_EQ(Lines(1)[1], "pass 1: g at 1 \u2190 copied unchanged: \"=\" follows it");
  EXPECT_EQ(Lines(2)[1], "pass 1: = at 2 \u2190 \"=\" becomes \"~\"");
}

TEST_F(Provenances, SubSystemSymbolIsCopiedThroughEveryPass) {
  Fill(state.RulesA.StandardRule, {"Fa"});
  ASSERT_EQ(Press("aA", 2), "FFaA");
  const Provenance pv = Trace(4);
  EXPECT_EQ(Positions(pv), (std::vector<size_t>{3, 2, 2}));
  for (const ChainLink& l : pv.links) EXPECT_EQ(l.origin, Origin::Copied);
  EXPECT_EQ(pv.axiomSymbol, 'A');
}

TEST_F(Provenances, RefusesOutsideTheStringAChangedStringAndWhenStopped) {
  Fill(state.RulesA.StandardRule, {"ab"});
  Press("a", 1);
  for (size_t p : {size_t{0}, size_t{3}}) {
    auto r = TracePosition(press, made, p);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("outside the string, which has 2 symbols"), std::string::npos) << r.error();
  }
  auto changed = TracePosition(press, "aF", 1);
  ASSERT_FALSE(changed.ok());
  EXPECT_NE(changed.error().find("no longer"), std::string::npos);

  // A watcher sees the four stages (the axiom's functions, the functions before pass 1, the
  // pass, the last functions) forward and back, and may stop the question at any of them.
  struct StopAfter : ProgressObserver {
    int left;
    uint64_t total = 0;
    explicit StopAfter(int n) : left(n) {}
    void Phase(std::string_view, uint64_t units) override { total = units; }
    bool Continue(uint64_t) override { return left-- > 0; }
  };
  for (int allowed : {0, 3, 7}) {
    StopAfter stop(allowed);
    TraceLimits limits;
    limits.observer = &stop;
    auto r = TracePosition(press, made, 2, limits);
    EXPECT_EQ(stop.total, 8u);
    ASSERT_FALSE(r.ok()) << allowed;
    EXPECT_NE(r.error().find("cancelled"), std::string::npos);
  }
  StopAfter never(8);
  TraceLimits limits;
  limits.observer = &never;
  EXPECT_TRUE(TracePosition(press, made, 2, limits).ok());
}

TEST_F(Provenances, AnswersAtIMapBackToTheirI) {
  // "aiFi" answered with "xy": "axyFxy". A typed symbol leads to its i, the rest shifts back.
  Press("aiFi", 0);
  press.answers.push_back({"xy", {2, 4}});
  made = "axyFxy";
  const std::pair<size_t, std::pair<size_t, bool>> cases[] = {{1, {1, false}}, {2, {2, true}}, {3, {2, true}},
                                                              {4, {3, false}}, {5, {4, true}}, {6, {4, true}}};
  for (const auto& [position, expected] : cases) {
    const Provenance pv = Trace(position);
    EXPECT_EQ(pv.axiomPosition, expected.first) << position;
    EXPECT_EQ(!pv.links.empty() && pv.links[0].origin == Origin::Input, expected.second) << position;
  }
  EXPECT_EQ(Lines(5)[1], "input: i at 4 \u2190 the text typed at the wait at i, symbol 1 of \"xy\"");

  // Two waits after two passes: "aii" answered "xi" gives "axixi", whose i answered "y" gives
  // "axyxy". Its y at 3 is the y typed for the i of the first "xi", typed for the first i of
  // "aii", which a's rule ai made in pass 2 from the a that pass 1 kept as the first symbol of
  // its ai. Kept strings or none, the same chain.
  state.RulesA.StandardRule.fill("ai");
  ASSERT_EQ(Press("a", 2), "aii");
  press.answers = {{"xi", {2, 3}}, {"y", {3, 5}}};
  made = "axyxy";
  for (const TraceLimits& limits : {TraceLimits{}, TraceLimits{0}}) {
    const Provenance pv = Trace(3, limits);
    EXPECT_EQ(Positions(pv), (std::vector<size_t>{3, 2, 1, 1, 1}));
    ASSERT_EQ(pv.links.size(), 4u);
    EXPECT_EQ(pv.links[1].offset, 2u);
  }
}

// Random designs: every chain, replayed forward, lands on the symbol the real rewriter put at
// each position: at every pass its symbol is the one the string of the pass before holds.
TEST_F(Provenances, ChainsAgreeWithTheRewriterOnRandomDesigns) {
  std::mt19937 gen(20261213);
  const std::string alphabet = "aaabbgFh=~[]+-MRSWw)A";
  auto text = [&](int longest) {
    std::string t;
    const int n = std::uniform_int_distribution<int>(0, longest)(gen);
    for (int i = 0; i < n; ++i) t += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(gen)];
    return t;
  };
  const ExpansionMode modes[] = {ExpansionMode::Deterministic, ExpansionMode::Stochastic, ExpansionMode::Context};
  int traced = 0;
  for (int design = 0; design < 150; ++design) {
    SCOPED_TRACE("design " + std::to_string(design));
    state = DesignState{};
    sets = RandomSymbolSets{};
    free = FreeSymbolChoice{};
    for (char symbol : {'a', 'b'}) {
      SymbolRules* rules = &state.Rules(symbol);
      for (int k = 0; k < kSteps; ++k) {
        // Some steps keep the symbol whatever they choose: such passes give their string back.
        const bool keeps = gen() % 3 == 0;
        auto rule = [&](int longest) { return keeps ? std::string(1, symbol) : text(longest); };
        rules->StandardRule[static_cast<size_t>(k)] = rule(4);
        rules->StochasticRule[static_cast<size_t>(k)] = rule(4);
        rules->ContextEnabled[static_cast<size_t>(k)] = gen() % 2 == 0;
        for (auto& r : rules->ContextRules[static_cast<size_t>(k)]) {
          r.LeftToken = std::string(1, alphabet[gen() % alphabet.size()]);
          r.RightToken = gen() % 4 == 0 ? "*" : std::string(1, alphabet[gen() % alphabet.size()]);
          r.Production = rule(3);
        }
      }
    }
    state.MacroText = text(3);
    state.EmptyContextText = text(2);
    state.EmptyContextTextA = text(2);
    state.EmptyContextTextB = text(2);
    state.AllowRandomLengthR = gen() % 2 == 0;
    sets.TextNumR = std::to_string(gen() % 4);
    sets.TextNumS = std::to_string(gen() % 4);
    sets.TextR = {"a", "b", "R", "M", "F", "g"};
    if (gen() % 2) {
      free.optionwa = true;
      free.wnumber = std::to_string(1 + gen() % 7);
    }
    random = RandomSource(gen());
    const ExpansionMode mode = modes[gen() % 3];
    const int passes = static_cast<int>(gen() % 7);
    const std::string axiom = text(6);

    // The string after each number of passes, from the real rewriter, started afresh each time.
    const DesignState start = state;
    const RandomSource startRandom = random;
    std::vector<std::string> after;
    bool tooLong = false;
    for (int k = 0; k <= passes && !tooLong; ++k) {
      state = start;
      random = startRandom;
      state.Axiom = axiom;
      state.LastPassIndex = static_cast<int16_t>(k - 1);
      const RewriteSettings settings = ReadRewriteSettings(sets, free);
      Rewriter rw(state, settings, random, strip, 20000);
      auto r = rw.Expand(mode);
      tooLong = !r.ok();
      if (r.ok()) after.push_back(*r);
    }
    if (tooLong) continue;
    state = start;
    random = startRandom;
    Press(axiom, passes, mode);
    ASSERT_EQ(made, after.back());
    if (made.empty()) continue;

    for (int q = 0; q < 6; ++q) {
      const size_t position = 1 + gen() % made.size();
      // With nothing or little kept the strings are made again: the chain must not change.
      const Provenance pv = Trace(position);
      ASSERT_EQ(Positions(pv), Positions(Trace(position, TraceLimits{0})));
      ASSERT_EQ(Positions(pv), Positions(Trace(position, TraceLimits{40})));  // a few kept, the rest made again
      EXPECT_EQ(pv.symbol, made[position - 1]);
      ASSERT_GE(pv.axiomPosition, 1u);
      EXPECT_EQ(pv.axiomSymbol, axiom[pv.axiomPosition - 1]);
      for (size_t i = 0; i < pv.links.size(); ++i) {
        const ChainLink& l = pv.links[i];
        // The symbol the link names becomes the next link's symbol (or the one asked about).
        const char becomes = i == 0 ? pv.symbol : pv.links[i - 1].symbol;
        if (!l.production.empty()) {
          EXPECT_EQ(l.production[l.offset - 1], becomes) << "link " << i;
        }
        if (l.stage == Stage::Pass) {
          const std::string& read = after[static_cast<size_t>(l.pass - 1)];
          ASSERT_LE(l.position, read.size());
          EXPECT_EQ(read[l.position - 1], l.symbol) << "pass " << l.pass << " position " << l.position;
        }
      }
      ++traced;
    }
  }
  EXPECT_GT(traced, 300);
}

}  // namespace
}  // namespace veltrin
