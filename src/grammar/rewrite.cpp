/*
 * Runs a rewriting in the order Expand lays out: the axiom is preprocessed, then each pass is a
 * preprocess followed by a pass table, and a last preprocess comes after the final pass, with
 * progress and size printed to the strip. Each stage is a pass::Table of per-symbol operations,
 * finished before use. RunTable plans it with pass::Plan, which checks the symbol limit and
 * cancellation, then writes the output into a spare buffer that is swapped in. Random strings go
 * through Hooks back into the Rewriter, so R and S draws update the design's last-random fields
 * and LastRandomLength. W then reads that length.
 */
#include "grammar/rewrite.h"

#include <algorithm>
#include <cmath>

#include "common/number_text.h"
#include "grammar/pass_engine.h"

namespace veltrin {

// When RoundToInt16 gives nothing, the value saturates by its sign to the 16-bit bounds. For
// example, length 4 less 1 gives 3, and 40000 less 0 gives 32767.
int RandomLengthParameter(double length, double minus) {
  double value = length - minus;
  auto rounded = RoundToInt16(value);
  return rounded ? *rounded : (value > 0 ? 32767 : -32768);
}

// All five rules are compiled on every call, and FirstFit's negative result selects elseText. The
// returned reference points into rules or elseText, so both must outlive it.
const std::string& ChooseContextRule(const std::string& elseText, std::string_view left, std::string_view right,
                                     const std::array<ContextRule, kContextRules>& rules) {
  std::array<pass::CompiledRule, kContextRules> compiled;
  for (size_t j = 0; j < kContextRules; ++j) compiled[j] = pass::Compile(rules[j]);
  int fit = pass::FirstFit(compiled, pass::TokenCode(left), pass::TokenCode(right));
  return fit < 0 ? elseText : rules[static_cast<size_t>(fit)].Production;
}

// ---------------------------------------------------------------------------------------------

Rewriter::Rewriter(DesignState& state, const RewriteSettings& settings, RandomSource& random, MessageStrip& strip,
                   size_t symbolLimit)
    : state_(state), settings_(settings), random_(random), strip_(strip), limit_(symbolLimit) {}

// The loop runs n+1 times, so n = 3 gives four box texts, and a negative n gives an empty string.
// With random length, one Next() is drawn before the index draws: n = 4 and r = 0.6 give
// floor(2.4)+1 = 3, which is four entries. The cut to 20 comes first, so cut is set even when the
// random length then shortens it.
std::string RandomEntries(int n, bool randomLength, const std::array<std::string, 6>& boxes, RandomSource& random,
                          bool* cut, int* length) {
  if (n > kMaxRandomLength) {
    n = kMaxRandomLength;
    *cut = true;
  }
  if (randomLength) n = static_cast<int>(std::floor(static_cast<float>(n) * random.Next())) + 1;
  std::string out;
  for (int i = 0; i <= n; ++i) out += boxes[static_cast<size_t>(random.NextIndex(6))];
  *length = n;
  return out;
}

// Only calls given a last field record their string and the drawn length L in the design state. W
// strings, called with nullptr, leave both untouched, while any cut is still counted.
std::string Rewriter::MakeRandom(int n, bool randomLength, const std::array<std::string, 6>& boxes, std::string* last) {
  bool cut = false;
  int length = 0;
  std::string out = RandomEntries(n, randomLength, boxes, random_, &cut, &length);
  if (cut) ++lengthCuts_;
  if (last) {
    *last = out;
    state_.LastRandomLength = static_cast<int16_t>(length);
  }
  return out;
}

std::string Rewriter::RandomStringR(int n) {
  return MakeRandom(n, state_.AllowRandomLengthR, settings_.symbolsR, &state_.LastRandomR);
}

std::string Rewriter::RandomStringS(int n) {
  return MakeRandom(n, state_.AllowRandomLengthS, settings_.symbolsS, &state_.LastRandomS);
}

std::string Rewriter::RandomStringW(int n) {
  return MakeRandom(n, false, settings_.symbolsW, nullptr);
}

namespace {

// The pass engine's random strings and choices come from the rewriter.
class Hooks final : public pass::RandomHooks {
 public:
  Hooks(Rewriter& rw, DesignState& state, RandomSource& random) : rw_(rw), state_(state), random_(random) {}
  std::string NewR(int n) override { return rw_.RandomStringR(n); }
  std::string NewS(int n) override { return rw_.RandomStringS(n); }
  // W takes the length L of the most recent R or S string, not a setting of its own. Its size
  // therefore depends on which random string was drawn before it.
  std::string NewW() override { return rw_.RandomStringW(state_.LastRandomLength); }
  const std::string& LastR() const override { return state_.LastRandomR; }
  const std::string& LastS() const override { return state_.LastRandomS; }
  float Next() override { return random_.Next(); }

 private:
  Rewriter& rw_;
  DesignState& state_;
  RandomSource& random_;
};

// The pass is clamped to 0..kSteps-1 for the context rules, so passes beyond the last step reuse
// that step's five rules. Each production and the standard and stochastic texts are added to the
// table and referred to by handle.
void PlanSymbol(pass::Table& t, pass::SymbolPlan& sp, const SymbolRules& rules, int pass) {
  const auto step = static_cast<size_t>(std::clamp(pass, 0, kSteps - 1));
  sp.standard = t.Add(RuleForPass(rules.StandardRule, pass));
  sp.stochastic = t.Add(RuleForPass(rules.StochasticRule, pass));
  sp.contextOn = RuleForPass(rules.ContextEnabled, pass);
  for (size_t j = 0; j < kContextRules; ++j) {
    sp.rules[j] = pass::Compile(rules.ContextRules[step][j]);
    sp.productions[j] = t.Add(rules.ContextRules[step][j].Production);
  }
}

// A negative code gives an empty view. Otherwise the view points at holder, which must stay alive
// while the view is printed.
std::string_view NeighbourText(int code, char& holder) {
  if (code < 0) return {};
  holder = static_cast<char>(code);
  return {&holder, 1};
}

}  // namespace

void Rewriter::SayLastContext(const std::string& old, size_t p, int pass) {
  // Every context rewrite clears the strip and prints its else text and neighbours, so only
  // the last one of the pass remains to be seen.
  int left = p > 0 ? static_cast<unsigned char>(old[p - 1]) : pass::kEmpty;
  int right = p + 1 < old.size() ? static_cast<unsigned char>(old[p + 1]) : pass::kEmpty;
  // lh and rh hold the neighbour symbols that the printed views point at, so they must outlive the
  // Print calls below.
  char lh = 0, rh = 0;
  strip_.Clear();
  strip_.Print(RuleForPass(state_.Rules(old[p]).StandardRule, pass));
  strip_.Print("  ");
  strip_.Print(NeighbourText(left, lh));
  strip_.Print(" ");
  strip_.Print(NeighbourText(right, rh));
}

bool Rewriter::RunTable(std::string& text, bool& hasFunctions, const pass::Table& table, int pass) {
  Hooks hooks(*this, state_, random_);
  // These are copied before planning because the hooks' NewR and NewS overwrite the design's last
  // R and S during Plan. WriteInto receives the values as they stood before the pass.
  const std::string lastR = state_.LastRandomR, lastS = state_.LastRandomS;
  const pass::PassWatch watch{observer_, static_cast<uint64_t>(pass < 0 ? 0 : pass)};
  pass::Outcome o = pass::Plan(text, table, hooks, limit_, watch);
  // Both early returns leave text untouched, so a failed pass keeps its input.
  if (o.cancelled) {
    cancelled_ = true;
    return false;
  }
  if (o.overLimit) {
    strip_.EndLine();
    strip_.PrintLine(LimitMessage(pass));
    return false;
  }
  std::string& out = pass::SpareOutput();
  if (!pass::WriteInto(out, text, table, o, lastR, lastS, watch)) {
    cancelled_ = true;
    return false;
  }
  // lastContext is a position in the input, so the message must be made before the swap replaces
  // text.
  if (o.lastContext >= 0) SayLastContext(text, static_cast<size_t>(o.lastContext), pass);
  text.swap(out);  // the input's memory takes the next pass's output
  hasFunctions = o.hasFunction;
  return true;
}

bool Rewriter::RunPreprocess(std::string& text, bool& hasFunctions, int pass) {
  // This is printed before the check, so a preprocess with no function symbols still shows in the
  // strip. hasFunctions comes from the previous table's output.
  strip_.Print("preCompiler... ");
  if (!hasFunctions) return true;  // nothing to replace: the text stays as it is
  pass::Table t;
  t.op['M'] = pass::Op::Piece;
  t.pieceOf['M'] = t.Add(state_.MacroText);
  t.op['R'] = pass::Op::RandomR;
  t.op['S'] = pass::Op::RandomS;
  t.op['W'] = pass::Op::RandomW;
  // Preprocess lengths subtract nothing, while pass tables subtract 1. With lengthR 4, a
  // preprocess gets 4 and a pass gets 3.
  t.lengthR = RandomLengthParameter(settings_.lengthR, 0);
  t.lengthS = RandomLengthParameter(settings_.lengthS, 0);
  t.Finish();
  return RunTable(text, hasFunctions, t, pass);
}

Result<std::string> Rewriter::Preprocess(const std::string& text) {
  std::string out = text;
  bool hasFunctions = pass::HasFunctionSymbols(out);
  // Pass -1 keeps the limit message free of a pass number.
  if (!RunPreprocess(out, hasFunctions, -1)) return Result<std::string>::Fail(LimitMessage(-1));
  return out;
}

std::string Rewriter::LimitMessage(int pass) const {
  // For example, pass 2 adds " in pass 2", and a negative pass adds nothing.
  std::string where = pass < 0 ? std::string() : " in pass " + std::to_string(pass);
  return " Expansion stopped: the string would grow past " + std::to_string(limit_) + " symbols" + where +
         ". Nothing was drawn and the design is unchanged; use fewer iterations or shorter rules.";
}

pass::Table Rewriter::PassTable(ExpansionMode mode, int pass) const {
  using pass::Op;
  pass::Table t;
  t.op['='] = Op::EqSign;
  t.op['~'] = Op::Drop;
  t.op['h'] = Op::EmptyContext;
  t.hText = t.Add(state_.EmptyContextText);
  t.hA = t.Add(state_.EmptyContextTextA);
  t.hB = t.Add(state_.EmptyContextTextB);
  t.op['g'] = Op::Guarded;
  t.pieceOf['g'] = t.Add("gg");
  t.op['R'] = Op::RandomR;
  t.op['S'] = Op::RandomS;
  t.op['W'] = Op::RandomW;
  t.lengthR = RandomLengthParameter(settings_.lengthR, 1);
  t.lengthS = RandomLengthParameter(settings_.lengthS, 1);
  PlanSymbol(t, t.a, state_.RulesA, pass);
  PlanSymbol(t, t.b, state_.RulesB, pass);
  // In deterministic mode a and b are guarded pieces of their standard rule. The other modes hand
  // them to the context or stochastic operations that use the planned rules.
  if (mode == ExpansionMode::Deterministic) {
    t.op['a'] = t.op['b'] = Op::Guarded;
    t.pieceOf['a'] = t.a.standard;
    t.pieceOf['b'] = t.b.standard;
    // The free symbol w takes a standard rule chosen in the Grammar window, else vanishes.
    const int step = settings_.freeSymbolStep;
    // freeSymbolStep counts from 1. With rules 'a' and step 3, w becomes 'a's StandardRule[2].
    // Step 0 or any step past kSteps makes w vanish.
    if (settings_.freeSymbolRules != 0 && step >= 1 && step <= kSteps) {
      const SymbolRules& rules = state_.Rules(settings_.freeSymbolRules);
      t.op['w'] = Op::Piece;
      t.pieceOf['w'] = t.Add(rules.StandardRule[static_cast<size_t>(step - 1)]);
    } else {
      t.op['w'] = Op::Drop;
    }
  } else {
    t.op['a'] = t.op['b'] = mode == ExpansionMode::Context ? Op::Context : Op::Stochastic;
  }
  // Finish comes after every op and piece is set.
  t.Finish();
  return t;
}

Result<std::string> Rewriter::Expand(ExpansionMode mode) {
  using R = Result<std::string>;
  strip_.Clear();
  // With LastPassIndex 2, passes 0, 1 and 2 run, and messages say "of 3".
  const int lastPass = state_.LastPassIndex;
  // Why a pass gave no string: the symbol limit, or the observer's cancel inside it.
  auto failed = [&](int pass) {
    if (!cancelled_) return R::Fail(LimitMessage(pass));
    const std::string where = pass < 0 ? std::string("while replacing the functions")
                                       : "during pass " + std::to_string(pass) + " of " + std::to_string(lastPass + 1);
    return R::Fail(" The rewriting was cancelled " + where + "; the design is as it was.");
  };
  std::string working = state_.Axiom;
  bool hasFunctions = pass::HasFunctionSymbols(working);
  if (!RunPreprocess(working, hasFunctions, -1)) return failed(-1);

  if (observer_) observer_->Phase("Rewriting", static_cast<uint64_t>(lastPass + 1));
  for (int pass = 0; pass <= lastPass; ++pass) {
    // The observer is asked before each pass, so a cancel here leaves no partial pass run.
    if (observer_ && !observer_->Continue(static_cast<uint64_t>(pass))) {
      cancelled_ = true;
      return R::Fail(" The rewriting was cancelled before pass " + std::to_string(pass) + " of " +
                     std::to_string(lastPass + 1) + "; the design is as it was.");
    }
    if (!RunPreprocess(working, hasFunctions, pass)) return failed(pass);
    // The table is rebuilt each pass because standard, stochastic and context rules depend on the
    // pass index.
    if (!RunTable(working, hasFunctions, PassTable(mode, pass), pass)) return failed(pass);
    strip_.Print(PrintedNumber(pass) + " ");
  }

  // The last preprocess replaces any M, R, S or W that the final pass produced.
  if (!RunPreprocess(working, hasFunctions, -1)) return failed(-1);
  strip_.Print(mode == ExpansionMode::Deterministic ? "   String size: " : "String size: ");
  strip_.Print(PrintedNumber(static_cast<double>(working.size())));
  strip_.Print(" tokens. ");
  return working;
}

}  // namespace veltrin
