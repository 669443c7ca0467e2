#include "grammar/provenance.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "grammar/pass_engine.h"

namespace veltrin {

PressRecord RecordPress(ExpansionMode mode, const DesignState& state, const RewriteSettings& settings,
                        const RandomSource& random) {
  PressRecord r;
  r.mode = mode;
  r.Axiom = state.Axiom;
  r.RulesA = state.RulesA;
  r.RulesB = state.RulesB;
  r.MacroText = state.MacroText;
  r.EmptyContextText = state.EmptyContextText;
  r.EmptyContextTextA = state.EmptyContextTextA;
  r.EmptyContextTextB = state.EmptyContextTextB;
  r.AllowRandomLengthR = state.AllowRandomLengthR;
  r.AllowRandomLengthS = state.AllowRandomLengthS;
  r.LastRandomR = state.LastRandomR;
  r.LastRandomS = state.LastRandomS;
  r.LastRandomLength = state.LastRandomLength;
  r.LastPassIndex = state.LastPassIndex;
  r.settings = settings;
  r.random = random;
  return r;
}

namespace {

constexpr size_t kShownProduction = 64;

// The random functions' state as a run carries it from symbol to symbol.
struct RandomState {
  RandomSource random;
  std::string lastR, lastS;
  int16_t lastLength = 0;
};

struct StageSpec {
  Stage stage = Stage::Pass;
  int pass = 0;  // the pass index from 0 (the pass a preprocess opens; the last pass + 1 after it)
};

bool IsPreprocess(const StageSpec& s) {
  return s.stage != Stage::Pass;
}

// The replacement of one symbol, and when asked, how it was chosen.
struct Decision {
  std::string_view text;
  Origin origin = Origin::Copied;
  int step = -1;
  char ruleOf = 0;
  float draw = 0;
  bool standardChosen = false;
  int contextRule = 0;
  int left = -1, right = -1;
};

// The rules of one stage of the run, as the rewriter applies them.
class StageRules {
 public:
  StageRules(const PressRecord& press, StageSpec spec) : press_(press), spec_(spec) {
    plain_.fill(true);
    const auto special = [&](unsigned char c) { plain_[c] = false; };
    for (unsigned char c : {'M', 'R', 'S', 'W'}) special(c);
    if (IsPreprocess(spec)) {
      plain_['M'] = false;
      lengthR_ = RandomLengthParameter(press.settings.lengthR, 0);
      lengthS_ = RandomLengthParameter(press.settings.lengthS, 0);
      return;
    }
    plain_['M'] = true;  // a pass copies M; the next preprocess replaces it
    for (unsigned char c : {'=', '~', 'h', 'g', 'a', 'b', 'w'}) special(c);
    lengthR_ = RandomLengthParameter(press.settings.lengthR, 1);
    lengthS_ = RandomLengthParameter(press.settings.lengthS, 1);
    step_ = std::clamp(spec.pass, 0, kSteps - 1);
    if (press.mode == ExpansionMode::Deterministic) {
      const int k = press.settings.freeSymbolStep;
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
      for (size_t j = 0; j < kContextRules; ++j)
        compiled[j] = pass::Compile(rules.ContextRules[static_cast<size_t>(step_)][j]);
      const auto u = static_cast<unsigned char>(c);
      quick_[u] = Draws(u);
      standard_[u] = rules.StandardRule[static_cast<size_t>(step_)];
      stochastic_[u] = rules.StochasticRule[static_cast<size_t>(step_)];
    }
  }

  // Symbols copied unchanged whatever stands around them.
  bool Plain(unsigned char c) const { return plain_[c]; }

  // The replacement of the symbol at p of s (n symbols, s[n] readable), drawing from rs as the
  // rewriter does.
  Decision Decide(const unsigned char* s, size_t n, size_t p, RandomState& rs) const {
    const unsigned char c = s[p];
    const unsigned char next = p + 1 < n ? s[p + 1] : 0;
    Decision d;
    d.text = {reinterpret_cast<const char*>(s + p), 1};
    if (plain_[c]) return d;
    const RewriteSettings& set = press_.settings;
    switch (c) {
      case 'M':
        d.origin = Origin::Macro;
        d.text = press_.MacroText;
        return d;
      case 'R':
      case 'S': {
        std::string& last = c == 'R' ? rs.lastR : rs.lastS;
        d.ruleOf = static_cast<char>(c);
        if (next == ')') {
          d.origin = Origin::RandomLast;
        } else {
          bool cut = false;
          int length = 0;
          last = RandomEntries(c == 'R' ? lengthR_ : lengthS_,
                               c == 'R' ? press_.AllowRandomLengthR : press_.AllowRandomLengthS,
                               c == 'R' ? set.symbolsR : set.symbolsS, rs.random, &cut, &length);
          rs.lastLength = static_cast<int16_t>(length);
          d.origin = Origin::RandomNew;
        }
        d.text = last;
        return d;
      }
      case 'W': {
        bool cut = false;
        int length = 0;
        scratch_ = RandomEntries(rs.lastLength, false, set.symbolsW, rs.random, &cut, &length);
        d.origin = Origin::RandomNew;
        d.ruleOf = 'W';
        d.text = scratch_;
        return d;
      }
      case '=':
        d.origin = Origin::EqualSign;
        d.text = next == '=' ? "=" : "~";
        return d;
      case '~':
        d.text = {};
        return d;
      case 'g':
        if (next == '=') {
          d.origin = Origin::Delayed;
        } else {
          d.origin = Origin::FixedG;
          d.text = "gg";
        }
        return d;
      case 'h':
        if (next == '=') {
          d.origin = Origin::Delayed;
        } else {
          d.origin = Origin::EmptyContext;
          d.right = next;
          d.text = next == 'A'   ? press_.EmptyContextTextA
                   : next == 'B' ? press_.EmptyContextTextB
                                 : press_.EmptyContextText;
        }
        return d;
      case 'w':
        d.origin = Origin::FreeSymbol;
        d.ruleOf = freeRules_;
        d.step = freeStep_;
        d.text = freeText_;
        return d;
      default:
        break;
    }
    // a or b.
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
      const int fit = pass::FirstFit(c == 'b' ? compiledB_ : compiledA_, d.left, d.right);
      if (fit < 0) {
        d.origin = Origin::ContextElse;
        d.text = rules.StandardRule[k];
      } else {
        d.origin = Origin::Context;
        d.contextRule = fit + 1;
        d.text = rules.ContextRules[k][static_cast<size_t>(fit)].Production;
      }
      return d;
    }
    d.origin = Origin::Stochastic;
    d.draw = rs.random.Next();
    d.standardChosen = d.draw > 0.5f;
    d.text = d.standardChosen ? rules.StandardRule[k] : rules.StochasticRule[k];
    return d;
  }

  // The stage's output of in.
  void Build(const std::string& in, RandomState& rs, std::string& out) const {
    // Written through a pointer into a string sized ahead (exact for passes that keep the
    // length), grown by doubling when a piece does not fit.
    out.clear();
    out.resize(std::max<size_t>(in.size(), 64));
    char* w = out.data();
    size_t used = 0;
    auto put = [&](const char* bytes, size_t count) {
      if (used + count > out.size()) {
        out.resize(std::max(out.size() * 2, used + count));
        w = out.data();
      }
      std::memcpy(w + used, bytes, count);
      used += count;
    };
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const size_t n = in.size();
    size_t p = 0;
    while (p < n) {
      size_t q = p;
      while (q < n && plain_[s[q]]) ++q;
      put(in.data() + p, q - p);
      if (q == n) break;
      const std::string_view text = Quick(s, n, q, rs, nullptr);
      put(text.data(), text.size());
      p = q + 1;
    }
    out.resize(used);
  }

  // The replacement of the symbol at q: the short way for a drawing a or b (its draw into
  // draw when asked), else Decide's.
  std::string_view Quick(const unsigned char* s, size_t n, size_t q, RandomState& rs, float* draw) const {
    const unsigned char c = s[q];
    if (quick_[c] && !(q + 1 < n && s[q + 1] == '=')) {
      const float r = rs.random.Next();
      if (draw) *draw = r;
      return r > 0.5f ? standard_[c] : stochastic_[c];
    }
    return Decide(s, n, q, rs).text;
  }

  // Whether the stage gives in back unchanged whatever it draws: every symbol of in is its own
  // replacement under every rule it could take. Then draws() tells how many random numbers
  // the stage takes from the source.
  bool Preserves(const std::array<size_t, 256>& present, size_t* draws) const {
    *draws = 0;
    for (size_t c = 0; c < 256; ++c) {
      if (present[c] == 0 || plain_[c]) continue;
      if (c != 'a' && c != 'b' && !(c == 'w' && freeText_ == "w")) return false;
      if (c == 'w') continue;
      const auto k = static_cast<size_t>(step_);
      const SymbolRules& rules = press_.Rules(static_cast<char>(c));
      const std::string self(1, static_cast<char>(c));
      if (rules.StandardRule[k] != self) return false;
      if (press_.mode == ExpansionMode::Deterministic) continue;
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

  // Whether a or b at any place draws in this stage (the stochastic choice).
  bool Draws(unsigned char c) const {
    if (IsPreprocess(spec_) || (c != 'a' && c != 'b') || press_.mode == ExpansionMode::Deterministic) return false;
    return !(press_.mode == ExpansionMode::Context &&
             press_.Rules(static_cast<char>(c)).ContextEnabled[static_cast<size_t>(step_)]);
  }

  // The link of position target in a stage that preserves in: the draws of the symbols
  // before it are skipped.
  void TrackPreserved(const std::string& in, RandomState& rs, size_t target, ChainLink& link) const {
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    size_t skip = 0;  // no "=" stands in a string a stage gives back, so every a or b that draws does
    if (quick_['a'] || quick_['b']) {
      for (size_t q = 0; q + 1 < target; ++q) skip += quick_[s[q]] ? 1 : 0;
    }
    for (size_t q = 0; q < skip; ++q) rs.random.Next();
    Fill(link, target - 1, s[target - 1], Decide(s, in.size(), target - 1, rs), 1);
  }

  // Whether the stage's output of in is expected, without making it.
  bool Gives(const std::string& in, RandomState& rs, std::string_view expected) const {
    size_t at = 0;
    const bool whole = Run(in, rs, [&](std::string_view piece) {
      if (expected.substr(at, piece.size()) != piece) return false;
      at += piece.size();
      return true;
    });
    return whole && at == expected.size();
  }

  // Hands the output of in to emit piece by piece, in order; false as soon as emit says so.
  template <class Emit>
  bool Run(const std::string& in, RandomState& rs, Emit&& emit) const {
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

  // The symbol of in whose replacement holds output position target (from 1): its link.
  // False when the output is shorter.
  bool Track(const std::string& in, RandomState& rs, size_t target, ChainLink& link) const {
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const size_t n = in.size();
    size_t before = 0;  // output symbols made so far
    size_t p = 0;
    while (p < n) {
      size_t q = p;
      while (q < n && plain_[s[q]]) ++q;
      if (before + (q - p) >= target) {
        const size_t at = p + (target - before - 1);
        Fill(link, at, s[at], Decision{{reinterpret_cast<const char*>(s + at), 1}}, 1);
        return true;
      }
      before += q - p;
      if (q == n) break;
      if (quick_[s[q]] && !(q + 1 < n && s[q + 1] == '=')) {
        float draw = 0;
        const std::string_view text = Quick(s, n, q, rs, &draw);
        if (before + text.size() >= target) {
          Decision d;
          d.text = text;
          d.origin = Origin::Stochastic;
          d.ruleOf = static_cast<char>(s[q]);
          d.step = step_;
          d.draw = draw;
          d.standardChosen = draw > 0.5f;
          Fill(link, q, s[q], d, target - before);
          return true;
        }
        before += text.size();
        p = q + 1;
        continue;
      }
      const Decision d = Decide(s, n, q, rs);
      if (before + d.text.size() >= target) {
        Fill(link, q, s[q], d, target - before);
        return true;
      }
      before += d.text.size();
      p = q + 1;
    }
    return false;
  }

 private:
  void Fill(ChainLink& link, size_t at, unsigned char symbol, const Decision& d, size_t offset) const {
    link.stage = spec_.stage;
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

  const PressRecord& press_;
  StageSpec spec_;
  std::array<bool, 256> plain_{};
  int lengthR_ = 0, lengthS_ = 0;
  int step_ = 0;
  char freeRules_ = 0;
  int freeStep_ = -1;
  std::string freeText_;
  std::array<pass::CompiledRule, kContextRules> compiledA_, compiledB_;
  // a and b where they draw: the two rules to choose from, for the loops' short way.
  std::array<bool, 256> quick_{};
  std::array<std::string_view, 256> standard_{}, stochastic_{};
  mutable std::string scratch_;  // the last W string
};

std::vector<StageSpec> StagesOf(const PressRecord& press) {
  std::vector<StageSpec> stages{{Stage::AxiomPreprocess, -1}};
  for (int t = 0; t <= press.LastPassIndex; ++t) {
    stages.push_back({Stage::Preprocess, t});
    stages.push_back({Stage::Pass, t});
  }
  stages.push_back({Stage::FinalPreprocess, press.LastPassIndex + 1});
  return stages;
}

// What the forward replay notes of each stage: the random state it starts from, whether it
// gives its input back unchanged, and the stage whose input string it reads (itself, unless the
// stages before it gave their input back unchanged).
struct StageStart {
  RandomState rs;
  bool preserving = false;
  size_t source = 0;
};

// Input strings of stages, by the stage that first reads them, held within a byte budget.
class KeptStrings {
 public:
  KeptStrings(size_t stages, size_t budget) : texts_(stages), kept_(stages, false), budget_(budget) {}
  bool Has(size_t stage) const { return kept_[stage]; }
  const std::string& Text(size_t stage) const { return texts_[stage]; }
  // Keeps text (moving it) when it fits, letting go of the earliest kept strings to make room:
  // the way back starts with the latest.
  void Keep(size_t stage, std::string& text) {
    if (text.capacity() > budget_) return;
    for (size_t j = 0; j < texts_.size() && bytes_ + text.capacity() > budget_; ++j) Drop(j);
    Take(stage, text);
  }
  // Keeps text (moving it) only when there is room already.
  void KeepIfRoom(size_t stage, std::string& text) {
    if (bytes_ + text.capacity() <= budget_) Take(stage, text);
  }
  void Take(size_t stage, std::string& text) {
    Drop(stage);
    bytes_ += text.capacity();
    texts_[stage] = std::move(text);
    text.clear();
    kept_[stage] = true;
  }
  void Drop(size_t stage) {
    if (!kept_[stage]) return;
    bytes_ -= texts_[stage].capacity();
    std::string().swap(texts_[stage]);
    kept_[stage] = false;
  }

 private:
  std::vector<std::string> texts_;
  std::vector<bool> kept_;
  size_t budget_;
  size_t bytes_ = 0;
};

std::array<size_t, 256> Histogram(const std::string& text) {
  std::array<std::array<size_t, 256>, 4> h{};
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t p = 0;
  for (; p + 4 <= n; p += 4) {
    ++h[0][s[p]];
    ++h[1][s[p + 1]];
    ++h[2][s[p + 2]];
    ++h[3][s[p + 3]];
  }
  for (; p < n; ++p) ++h[0][s[p]];
  std::array<size_t, 256> out{};
  for (size_t c = 0; c < 256; ++c) out[c] = h[0][c] + h[1][c] + h[2][c] + h[3][c];
  return out;
}

// The answers at i applied to text.
std::string WithAnswers(const std::string& original, const std::vector<PressRecord::Answer>& answers) {
  std::string text = original;
  for (const PressRecord::Answer& a : answers) {
    std::string out;
    out.reserve(text.size() + a.positions.size() * a.text.size());
    size_t from = 0;
    for (size_t at : a.positions) {
      if (at == 0 || at > text.size()) return {};
      out.append(text, from, at - 1 - from);
      out += a.text;
      from = at;
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
  }
  return text;
}

// Position p (from 1) of the string after answer a, back to the string before it. Inside a
// typed text it sets link to the i it replaced.
size_t BeforeAnswer(const PressRecord::Answer& a, size_t p, ChainLink& link, bool& typed) {
  const auto L = static_cast<long long>(a.text.size());
  const auto P = static_cast<long long>(p);
  // The i number j (from 0) starts at positions[j] + j * (L - 1) after the answer.
  auto startOf = [&](size_t j) { return static_cast<long long>(a.positions[j]) + static_cast<long long>(j) * (L - 1); };
  size_t lo = 0, hi = a.positions.size();  // the first i starting after P
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (startOf(mid) <= P)
      lo = mid + 1;
    else
      hi = mid;
  }
  typed = false;
  if (lo > 0 && P < startOf(lo - 1) + L) {
    typed = true;
    link = {};
    link.stage = Stage::Input;
    link.position = a.positions[lo - 1];
    link.symbol = 'i';
    link.origin = Origin::Input;
    link.offset = static_cast<size_t>(P - startOf(lo - 1) + 1);
    link.productionLength = a.text.size();
    link.production = a.text.size() <= kShownProduction ? a.text : std::string();
    return a.positions[lo - 1];
  }
  return static_cast<size_t>(P - static_cast<long long>(lo) * (L - 1));
}

}  // namespace

Result<Provenance> TracePosition(const PressRecord& press, const std::string& finalString, size_t position,
                                 const TraceLimits& limits) {
  using R = Result<Provenance>;
  if (position < 1 || position > finalString.size()) {
    if (finalString.empty())
      return R::Fail(" Position " + std::to_string(position) + " is outside the string: it is empty.");
    return R::Fail(" Position " + std::to_string(position) + " is outside the string, which has " +
                   std::to_string(finalString.size()) + (finalString.size() == 1 ? " symbol" : " symbols") +
                   " (positions 1 to " + std::to_string(finalString.size()) + ").");
  }
  const std::vector<StageSpec> stages = StagesOf(press);
  const size_t n = stages.size();
  constexpr size_t kNone = static_cast<size_t>(-1);
  std::vector<StageStart> starts(n);
  KeptStrings kept(n + 1, limits.keptBytes);

  // Forward: the press again. A stage that gives its string back unchanged (a preprocess with
  // nothing to replace, a pass whose rules keep every symbol) only draws; a stage whose output
  // is the walked string is compared with it, never made. The strings read are kept while they
  // fit, for the way back.
  const bool noAnswers = press.answers.empty();
  RandomState rs{press.random, press.LastRandomR, press.LastRandomS, press.LastRandomLength};
  std::string owned = press.Axiom, next;
  const std::string* current = &owned;
  size_t source = 0;
  size_t endSource = kNone;  // the stage whose input is the walked string itself
  std::array<size_t, 256> present = Histogram(owned);
  for (size_t i = 0; i < n; ++i) {
    StageStart& st = starts[i];
    st.rs = rs;
    st.source = source;
    const StageRules rules(press, stages[i]);
    size_t draws = 0;
    if (rules.Preserves(present, &draws)) {
      st.preserving = true;
      for (size_t d = 0; d < draws; ++d) rs.random.Next();
      continue;
    }
    bool toEnd = false;
    if (noAnswers && current != &finalString) {
      RandomState probe = rs;
      if (rules.Gives(*current, probe, finalString)) {
        toEnd = true;
        rs = std::move(probe);
      }
    }
    if (!toEnd) rules.Build(*current, rs, next);
    if (current == &owned) kept.Keep(source, owned);
    source = i + 1;
    if (toEnd) {
      current = &finalString;
      endSource = source;
    } else {
      owned.swap(next);
      current = &owned;
    }
    present = Histogram(*current);
  }
  bool same = current == &finalString;
  if (!same) {
    same = noAnswers ? owned == finalString : WithAnswers(owned, press.answers) == finalString;
    if (noAnswers) {
      endSource = source;
    } else {
      kept.Keep(source, owned);
    }
  }
  std::string().swap(owned);
  std::string().swap(next);
  if (!same) {
    return R::Fail(
        " The string no longer is the one the last press made; press again to ask where its symbols "
        "came from.");
  }

  Provenance out;
  out.position = position;
  out.symbol = finalString[position - 1];
  out.length = finalString.size();
  size_t p = position;
  for (auto a = press.answers.rbegin(); a != press.answers.rend(); ++a) {
    ChainLink link;
    bool typed = false;
    p = BeforeAnswer(*a, p, link, typed);
    if (typed) out.links.push_back(std::move(link));
  }

  // Back: each stage, the last first, finds the symbol its output position came from.
  std::string made;
  size_t madeSource = kNone;
  for (size_t i = n; i-- > 0;) {
    if (starts[i].preserving && IsPreprocess(stages[i])) continue;  // nothing to replace: no step of the chain
    const size_t src = starts[i].source;
    for (size_t j = src + 1; j <= n; ++j) kept.Drop(j);  // later strings are not read again
    if (madeSource != kNone && madeSource > src) {
      std::string().swap(made);
      madeSource = kNone;
    }
    const std::string* input = nullptr;
    if (src == endSource) {
      input = &finalString;
    } else if (kept.Has(src)) {
      input = &kept.Text(src);
    } else if (madeSource == src) {
      input = &made;
    } else {
      // Made again from the nearest kept string before it, or from the axiom.
      size_t from = src;
      while (from > 0 && !kept.Has(from)) --from;
      // The strings made on the way are kept where there is room: the stages before this one
      // read them next.
      std::string text, step;
      const std::string* in = kept.Has(from) ? &kept.Text(from) : &press.Axiom;
      size_t inSource = from;
      for (size_t j = from; j < src; ++j) {
        if (starts[j].preserving) continue;
        RandomState again = starts[j].rs;
        StageRules(press, stages[j]).Build(*in, again, step);
        if (in == &text) kept.KeepIfRoom(inSource, text);
        text.swap(step);
        in = &text;
        inSource = j + 1;
      }
      if (in == &text) {
        made = std::move(text);
      } else {
        made = *in;
      }
      madeSource = src;
      input = &made;
    }
    RandomState again = starts[i].rs;
    ChainLink link;
    const StageRules rules(press, stages[i]);
    if (starts[i].preserving) {
      if (p > input->size()) return R::Fail(" The replay of the last press lost position " + std::to_string(p) + ".");
      rules.TrackPreserved(*input, again, p, link);
    } else if (!rules.Track(*input, again, p, link)) {
      return R::Fail(" The replay of the last press lost position " + std::to_string(p) + ".");
    }
    p = link.position;
    out.links.push_back(std::move(link));
  }
  out.axiomPosition = p;
  out.axiomSymbol = p >= 1 && p <= press.Axiom.size() ? press.Axiom[p - 1] : 0;
  return out;
}

// --- Readable lines ---------------------------------------------------------------------------

namespace {

std::string SymbolText(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u == ' ') return "' '";
  if (u < 32 || u == 127) {
    static const char* hex = "0123456789abcdef";
    return std::string("\\x") + hex[u >> 4] + hex[u & 15];
  }
  return std::string(1, c);
}

std::string Neighbour(int code) {
  return code < 0 ? std::string("none") : SymbolText(static_cast<char>(code));
}

std::string DrawText(float draw) {
  char buffer[32];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, draw);
  return std::string(buffer, r.ptr);
}

std::string RuleText(const ChainLink& l) {
  const std::string rule = std::string("rule ") + l.ruleOf + ", step " + std::to_string(l.step);
  switch (l.origin) {
    case Origin::Copied:
      return "copied unchanged";
    case Origin::Delayed:
      return "copied unchanged: \"=\" follows it";
    case Origin::Standard:
      return rule + ", standard";
    case Origin::Stochastic:
      if (l.standardChosen) return rule + ", standard (draw " + DrawText(l.draw) + " > 50 %)";
      return rule + ", stochastic (draw " + DrawText(l.draw) + (l.draw < 0.5f ? " < 50 %)" : " = 50 %)");
    case Origin::Context:
      return rule + ", context rule " + std::to_string(l.contextRule) + " (left " + Neighbour(l.left) + ", right " +
             Neighbour(l.right) + ")";
    case Origin::ContextElse:
      return rule + ", context else: no rule fits left " + Neighbour(l.left) + ", right " + Neighbour(l.right);
    case Origin::FixedG:
      return "g's fixed rule gg";
    case Origin::EmptyContext:
      return std::string("empty-context text of h") + (l.right == 'A'   ? " before A"
                                                       : l.right == 'B' ? " before B"
                                                                        : "");
    case Origin::EqualSign:
      return l.production == "=" ? "\"=\" stays before another \"=\"" : "\"=\" becomes \"~\"";
    case Origin::FreeSymbol:
      return std::string("free symbol w: rule ") + l.ruleOf + ", step " + std::to_string(l.step);
    case Origin::Macro:
      return "macro M";
    case Origin::RandomNew:
      return std::string("random string ") + l.ruleOf + ", new";
    case Origin::RandomLast:
      return std::string("random string ") + l.ruleOf + "), the last " + l.ruleOf + " string";
    case Origin::Input:
      return "the text typed at the wait at i";
  }
  return {};
}

std::string StageText(const ChainLink& l) {
  switch (l.stage) {
    case Stage::AxiomPreprocess:
      return "axiom functions";
    case Stage::Preprocess:
      return "before pass " + std::to_string(l.pass);
    case Stage::Pass:
      return "pass " + std::to_string(l.pass);
    case Stage::FinalPreprocess:
      return "after the last pass";
    case Stage::Input:
      return "input";
  }
  return {};
}

}  // namespace

std::vector<std::string> ExplainLines(const Provenance& pv) {
  std::vector<std::string> lines;
  lines.push_back(SymbolText(pv.symbol) + " at " + std::to_string(pv.position) + " of " + std::to_string(pv.length));
  for (const ChainLink& l : pv.links) {
    std::string line =
        StageText(l) + ": " + SymbolText(l.symbol) + " at " + std::to_string(l.position) + " \u2190 " + RuleText(l);
    if (l.productionLength > 1) {
      line += ", symbol " + std::to_string(l.offset) + " of ";
      line += l.production.empty() ? std::to_string(l.productionLength) : "\"" + l.production + "\"";
    }
    lines.push_back(std::move(line));
  }
  lines.push_back("axiom: " + SymbolText(pv.axiomSymbol) + " at " + std::to_string(pv.axiomPosition));
  return lines;
}

}  // namespace veltrin
