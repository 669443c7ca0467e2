/*
 * Rebuilds each stage of a recorded press so that an output position can be followed back to its
 * input. StagesOf lists the stages in run order. A StageRules for one stage decides what each
 * symbol becomes, drawing from a RandomState in the same order as the press, so a caller must
 * start from that stage's saved state and walk the input from the left. Run groups plain symbols
 * into slices and passes decided pieces to Build, which makes the output, or to Gives, which
 * compares it with an expected string. Track walks the same way but stops at the asked position,
 * while Preserves and TrackPreserved count draws for stages that change nothing.
 */
#include "grammar/replay_stage.h"

#include <algorithm>
#include <cstring>

namespace veltrin::replay {

namespace {
constexpr size_t kShownProduction = 64;  // longer replacements are shown by their length
}

std::vector<StageSpec> StagesOf(const PressRecord& press) {
  // For LastPassIndex 2 this gives 1 + 2·3 + 1 = 8 stages; for -1, only the axiom and final
  // preprocesses remain.
  std::vector<StageSpec> stages{{Stage::AxiomPreprocess, -1}};
  for (int t = 0; t <= press.LastPassIndex; ++t) {
    stages.push_back({Stage::Preprocess, t});
    stages.push_back({Stage::Pass, t});
  }
  stages.push_back({Stage::FinalPreprocess, press.LastPassIndex + 1});
  return stages;
}

StageRules::StageRules(const PressRecord& press, StageSpec spec) : press_(press), spec_(spec) {
  // plain_ marks bytes copied unchanged without a decision. A preprocess decides only M, R, S and
  // W.
  plain_.fill(true);
  for (unsigned char c : {'M', 'R', 'S', 'W'}) plain_[c] = false;
  if (IsPreprocess(spec)) {
    lengthR_ = RandomLengthParameter(press.settings.lengthR, 0);
    lengthS_ = RandomLengthParameter(press.settings.lengthS, 0);
    return;
  }
  // In a pass, =, ~, h, g, a, b and w need a decision, and R, S and W still do.
  plain_['M'] = true;  // a pass copies M; the next preprocess replaces it
  for (unsigned char c : {'=', '~', 'h', 'g', 'a', 'b', 'w'}) plain_[c] = false;
  lengthR_ = RandomLengthParameter(press.settings.lengthR, 1);
  lengthS_ = RandomLengthParameter(press.settings.lengthS, 1);
  // Passes past the last rule step reuse that step.
  step_ = std::clamp(spec.pass, 0, kSteps - 1);
  if (press.mode == ExpansionMode::Deterministic) {
    const int k = press.settings.freeSymbolStep;
    // freeSymbolStep counts from 1 and freeStep_ from 0. With no rules or a step out of range, w
    // keeps the members' defaults.
    if (press.settings.freeSymbolRules != 0 && k >= 1 && k <= kSteps) {
      freeRules_ = press.settings.freeSymbolRules;
      freeStep_ = k - 1;
      freeText_ = press.Rules(freeRules_).StandardRule[static_cast<size_t>(freeStep_)];
    }
  } else {
    plain_['w'] = true;  // the stochastic and context runs copy w
  }
  for (char c : {'a', 'b'}) {
    auto& compiled = c == 'a' ? compiledA_ : compiledB_;
    const SymbolRules& rules = press.Rules(c);
    // The context rules of this step are compiled once per stage rather than once per symbol.
    for (size_t j = 0; j < kContextRules; ++j)
      compiled[j] = pass::Compile(rules.ContextRules[static_cast<size_t>(step_)][j]);
    const auto u = static_cast<unsigned char>(c);
    quick_[u] = Draws(u);
    standard_[u] = rules.StandardRule[static_cast<size_t>(step_)];
    stochastic_[u] = rules.StochasticRule[static_cast<size_t>(step_)];
  }
}

bool StageRules::Draws(unsigned char c) const {
  // A symbol draws only in a pass, only for a or b, and only outside deterministic mode. Context
  // mode with this step's context rules on chooses by neighbours instead, so it draws nothing.
  if (IsPreprocess(spec_) || (c != 'a' && c != 'b') || press_.mode == ExpansionMode::Deterministic) return false;
  return !(press_.mode == ExpansionMode::Context &&
           press_.Rules(static_cast<char>(c)).ContextEnabled[static_cast<size_t>(step_)]);
}

Decision StageRules::Decide(const unsigned char* s, size_t n, size_t p, RandomState& rs) const {
  const unsigned char c = s[p];
  // At the end of the string next is 0, so a final g, h or "=" sees no "=" after it.
  const unsigned char next = p + 1 < n ? s[p + 1] : 0;
  Decision d;
  d.text = {reinterpret_cast<const char*>(s + p), 1};
  if (plain_[c]) return d;
  switch (c) {
    case 'M':
    case 'R':
    case 'S':
    case 'W':
      return DecideFunction(c, next, rs);
    case '=':
      d.origin = Origin::EqualSign;
      // "==" becomes "=~": the first "=" stays because another follows, the second turns into "~",
      // and an existing "~" is dropped.
      d.text = next == '=' ? "=" : "~";
      return d;
    case '~':
      d.text = {};
      return d;
    case 'g':
      // A g or h directly before "=" keeps the one-symbol text set at the top.
      d.origin = next == '=' ? Origin::Delayed : Origin::FixedG;
      if (next != '=') d.text = "gg";
      return d;
    case 'h':
      if (next == '=') {
        d.origin = Origin::Delayed;
        return d;
      }
      d.origin = Origin::EmptyContext;
      d.right = next;
      d.text = next == 'A'   ? press_.EmptyContextTextA
               : next == 'B' ? press_.EmptyContextTextB
                             : press_.EmptyContextText;
      return d;
    case 'w':
      d.origin = Origin::FreeSymbol;
      d.ruleOf = freeRules_;
      d.step = freeStep_;
      d.text = freeText_;
      return d;
    default:
      return DecideRule(s, n, p, rs);
  }
}

Decision StageRules::DecideFunction(unsigned char c, unsigned char next, RandomState& rs) const {
  const RewriteSettings& set = press_.settings;
  Decision d;
  d.ruleOf = static_cast<char>(c);
  if (c == 'M') {
    d.origin = Origin::Macro;
    d.text = press_.MacroText;
    return d;
  }
  bool cut = false;
  int length = 0;
  if (c == 'W') {
    // W reuses the length of the last R or S string and leaves the last strings unchanged.
    scratch_ = RandomEntries(rs.lastLength, false, set.symbolsW, rs.random, &cut, &length);
    d.origin = Origin::RandomNew;
    d.text = scratch_;
    return d;
  }
  std::string& last = c == 'R' ? rs.lastR : rs.lastS;
  // R or S directly before ")" repeats the last string of that letter and draws nothing. Otherwise
  // a new string is drawn and becomes the last, and its length is kept for a later W. This state
  // travels in RandomState, so stage order matters.
  if (next == ')') {
    d.origin = Origin::RandomLast;
  } else {
    last =
        RandomEntries(c == 'R' ? lengthR_ : lengthS_, c == 'R' ? press_.AllowRandomLengthR : press_.AllowRandomLengthS,
                      c == 'R' ? set.symbolsR : set.symbolsS, rs.random, &cut, &length);
    rs.lastLength = static_cast<int16_t>(length);
    d.origin = Origin::RandomNew;
  }
  d.text = last;
  return d;
}

Decision StageRules::DecideRule(const unsigned char* s, size_t n, size_t p, RandomState& rs) const {
  const unsigned char c = s[p];
  const unsigned char next = p + 1 < n ? s[p + 1] : 0;
  Decision d;
  d.text = {reinterpret_cast<const char*>(s + p), 1};
  // A symbol before "=" is copied and draws nothing, which keeps later draws in step with the
  // press.
  if (next == '=') {
    d.origin = Origin::Delayed;
    return d;
  }
  const SymbolRules& rules = press_.Rules(static_cast<char>(c));
  const auto k = static_cast<size_t>(step_);
  d.ruleOf = static_cast<char>(c);
  d.step = step_;
  if (press_.mode == ExpansionMode::Deterministic) {
    d.origin = Origin::Standard;
    d.text = rules.StandardRule[k];
    return d;
  }
  if (press_.mode == ExpansionMode::Context && rules.ContextEnabled[k]) {
    d.left = p > 0 ? s[p - 1] : pass::kEmpty;
    d.right = p + 1 < n ? static_cast<int>(next) : pass::kEmpty;
    // FirstFit's result counts from 0, so contextRule is fit + 1, and a negative fit falls back to
    // the standard rule.
    const int fit = pass::FirstFit(c == 'b' ? compiledB_ : compiledA_, d.left, d.right);
    d.origin = fit < 0 ? Origin::ContextElse : Origin::Context;
    d.contextRule = fit + 1;
    d.text = fit < 0 ? rules.StandardRule[k] : rules.ContextRules[k][static_cast<size_t>(fit)].Production;
    return d;
  }
  d.origin = Origin::Stochastic;
  d.draw = rs.random.Next();
  // Exactly 0.5 takes the stochastic rule. A draw of 0.37, for example, takes the stochastic rule.
  d.standardChosen = d.draw > 0.5f;
  d.text = d.standardChosen ? rules.StandardRule[k] : rules.StochasticRule[k];
  return d;
}

std::string_view StageRules::Quick(const unsigned char* s, size_t n, size_t q, RandomState& rs, float* draw) const {
  // When QuickAt allows, the choice comes straight from the tables built in the constructor, with
  // the same draw and threshold as DecideRule.
  if (QuickAt(s, n, q)) {
    const float r = rs.random.Next();
    if (draw) *draw = r;
    return r > 0.5f ? standard_[s[q]] : stochastic_[s[q]];
  }
  return Decide(s, n, q, rs).text;
}

template <class Emit>
bool StageRules::Run(const std::string& in, RandomState& rs, Emit&& emit) const {
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  const size_t n = in.size();
  size_t p = 0;
  while (p < n) {
    size_t q = p;
    while (q < n && plain_[s[q]]) ++q;
    if (q > p && !emit(std::string_view(in).substr(p, q - p))) return false;
    if (q == n) break;
    if (!emit(Quick(s, n, q, rs, nullptr))) return false;
    p = q + 1;
  }
  return true;
}

void StageRules::Build(const std::string& in, RandomState& rs, std::string& out) const {
  // Written through a pointer into a string sized ahead (exact for passes that keep the
  // length), grown by doubling when a piece does not fit.
  out.clear();
  // A 10-symbol input starts with 64 bytes. The trailing resize cuts the string back to what was
  // written.
  out.resize(std::max<size_t>(in.size(), 64));
  size_t used = 0;
  Run(in, rs, [&](std::string_view piece) {
    if (piece.empty()) return true;  // an empty view may hold no pointer at all
    // For example, with 60 of 64 bytes used, a 10-byte piece grows the buffer to 128.
    if (used + piece.size() > out.size()) out.resize(std::max(out.size() * 2, used + piece.size()));
    std::memcpy(out.data() + used, piece.data(), piece.size());
    used += piece.size();
    return true;
  });
  out.resize(used);
}

bool StageRules::Gives(const std::string& in, RandomState& rs, std::string_view expected) const {
  size_t at = 0;
  const bool whole = Run(in, rs, [&](std::string_view piece) {
    // substr stops at the end of expected, so a piece running past it compares unequal. Requiring
    // at == expected.size() also refuses an output that is too short. rs advances even when the
    // answer is false.
    if (expected.substr(at, piece.size()) != piece) return false;
    at += piece.size();
    return true;
  });
  return whole && at == expected.size();
}

bool StageRules::Track(const std::string& in, RandomState& rs, size_t target, ChainLink& link) const {
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  const size_t n = in.size();
  size_t before = 0;  // output symbols made so far
  for (size_t p = 0; p < n;) {
    size_t q = p;
    while (q < n && plain_[s[q]]) ++q;
    // target counts from 1. For example, with before 5, p 10 and target 7, at is 11 and the link
    // position is 12.
    if (before + (q - p) >= target) {
      const size_t at = p + (target - before - 1);
      Fill(link, at, s[at], Decision{{reinterpret_cast<const char*>(s + at), 1}}, 1);
      return true;
    }
    before += q - p;
    if (q == n) break;
    Decision d;
    // Here Quick's choice is repeated, but the draw is kept and the link is labelled stochastic,
    // as DecideRule would label it.
    if (QuickAt(s, n, q)) {
      d.text = Quick(s, n, q, rs, &d.draw);
      d.origin = Origin::Stochastic;
      d.ruleOf = static_cast<char>(s[q]);
      d.step = step_;
      d.standardChosen = d.draw > 0.5f;
    } else {
      d = Decide(s, n, q, rs);
    }
    // offset = target - before. For example, with before 11, production "aba" and target 13, this
    // is symbol 2 of the production made at q.
    if (before + d.text.size() >= target) {
      Fill(link, q, s[q], d, target - before);
      return true;
    }
    before += d.text.size();
    p = q + 1;
  }
  // The target lies beyond the stage's output.
  return false;
}

// The stage changes nothing only when each present symbol that needs a decision maps to itself in
// every choice open to it; w passes only when its rule text is "w". Any other symbol, such as "="
// or h, ends the check with false. draws lets the caller advance the random source without
// rewriting.
bool StageRules::Preserves(const std::array<size_t, 256>& present, size_t* draws) const {
  *draws = 0;
  for (size_t c = 0; c < 256; ++c) {
    if (present[c] == 0 || plain_[c]) continue;
    if (c == 'w' && freeText_ == "w") continue;
    if (c != 'a' && c != 'b') return false;
    const auto k = static_cast<size_t>(step_);
    const SymbolRules& rules = press_.Rules(static_cast<char>(c));
    const std::string self(1, static_cast<char>(c));
    if (rules.StandardRule[k] != self) return false;
    if (press_.mode == ExpansionMode::Deterministic) continue;
    // In context mode, both the standard rule (the fallback) and every context production must be
    // the symbol itself, and no draw happens.
    if (press_.mode == ExpansionMode::Context && rules.ContextEnabled[k]) {
      for (const ContextRule& r : rules.ContextRules[k]) {
        if (r.Production != self) return false;
      }
      continue;
    }
    if (rules.StochasticRule[k] != self) return false;
    *draws += present[c];  // no "=" is present, so every a or b draws
  }
  return true;
}

void StageRules::TrackPreserved(const std::string& in, RandomState& rs, size_t target, ChainLink& link) const {
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  size_t skip = 0;  // no "=" stands in a string a stage gives back, so every a or b that draws does
  // Draws before the target are skipped: each quick symbol among positions 1 to target-1 draws
  // once, and Decide then makes the target's own draw. For example, in "abca" with target 4, two
  // draws are skipped.
  if (quick_['a'] || quick_['b']) {
    for (size_t q = 0; q + 1 < target; ++q) skip += quick_[s[q]] ? 1 : 0;
  }
  for (size_t q = 0; q < skip; ++q) rs.random.Next();
  // target must be 1 to in.size(). The production is the symbol itself, so its offset is 1.
  Fill(link, target - 1, s[target - 1], Decide(s, in.size(), target - 1, rs), 1);
}

void StageRules::Fill(ChainLink& link, size_t at, unsigned char symbol, const Decision& d, size_t offset) const {
  link.stage = spec_.stage;
  // pass counts from 1, so pass index 0 shows as 1 and the axiom preprocess (-1) shows as 0.
  link.pass = spec_.pass + 1;
  link.position = at + 1;
  link.symbol = static_cast<char>(symbol);
  link.origin = d.origin;
  link.step = d.step;
  link.ruleOf = d.ruleOf;
  link.draw = d.draw;
  link.standardChosen = d.standardChosen;
  link.contextRule = d.contextRule;
  link.left = d.left;
  link.right = d.right;
  link.offset = offset;
  link.productionLength = d.text.size();
  link.production = d.text.size() <= kShownProduction ? std::string(d.text) : std::string();
}

}  // namespace veltrin::replay
