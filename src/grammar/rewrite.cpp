#include "grammar/rewrite.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "common/number_text.h"

namespace veltrin {

int RandomLengthParameter(std::string_view box, double minus) {
  double value = LeadingNumber(box) - minus;
  auto rounded = RoundToInt16(value);
  return rounded ? *rounded : (value > 0 ? 32767 : -32768);
}

namespace {

// Neighbour or token as compared by the context rules: one symbol, or empty (-1).
constexpr int kEmpty = -1;
constexpr int kNever = -2;  // a token of more than one character equals no neighbour

int TokenCode(std::string_view token) {
  if (token.empty()) return kEmpty;
  if (token.size() == 1) return static_cast<unsigned char>(token[0]);
  return kNever;
}

struct CompiledRule {
  int left = kNever;
  int right = kNever;
  bool leftStar = false;
  bool rightStar = false;
};

CompiledRule Compile(const ContextRule& rule) {
  return {TokenCode(rule.LeftToken), TokenCode(rule.RightToken), rule.LeftToken == "*", rule.RightToken == "*"};
}

// Index 0..4 of the first fitting rule, or -1.
int FirstFit(const std::array<CompiledRule, kContextRules>& rules, int left, int right) {
  for (int j = 0; j < kContextRules; ++j) {
    const CompiledRule& r = rules[j];
    if ((r.left == left && (r.right == right || r.rightStar)) || (r.leftStar && r.right == right)) return j;
  }
  return -1;
}

bool IsFunctionSymbol(unsigned char c) { return c == 'M' || c == 'R' || c == 'S' || c == 'W'; }

bool HasFunctionSymbols(std::string_view text) {
  for (char c : text) {
    if (IsFunctionSymbol(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

std::string_view NeighbourText(const int& code, char& holder) {
  if (code < 0) return {};
  holder = static_cast<char>(code);
  return {&holder, 1};
}

}  // namespace

const std::string& ChooseContextRule(const std::string& elseText, std::string_view left, std::string_view right,
                                     const std::array<ContextRule, kContextRules>& rules) {
  auto code = [](std::string_view n) -> int {
    if (n.empty()) return kEmpty;
    return n.size() == 1 ? static_cast<unsigned char>(n[0]) : kNever;
  };
  std::array<CompiledRule, kContextRules> compiled;
  for (int j = 0; j < kContextRules; ++j) compiled[j] = Compile(rules[j]);
  int fit = FirstFit(compiled, code(left), code(right));
  return fit < 0 ? elseText : rules[fit].Production;
}

// ---------------------------------------------------------------------------------------------
// One pass over a string. Every symbol maps to an operation; the pass runs twice: a planning
// run that sizes the output, draws every random choice in string order and records it, and a
// writing run that replays the choices into an output allocated once at its exact size.

namespace {

enum class Op : uint8_t { Copy, Drop, Piece, Guarded, EqSign, EmptyContext, RandomR, RandomS, RandomW, Stochastic, Context };

constexpr size_t kPad = 16;  // pieces up to this length are copied with one fixed-size move

struct Piece {
  size_t offset = 0;
  size_t length = 0;
  bool hasFunction = false;
};

struct SymbolPlan {
  size_t standard = 0;    // piece index of the standard rule of the step
  size_t stochastic = 0;  // piece index of the stochastic rule of the step
  bool contextOn = false;
  std::array<CompiledRule, kContextRules> rules;
  std::array<size_t, kContextRules> productions{};
};

class PassTable {
 public:
  PassTable() { op.fill(Op::Copy); }

  size_t Add(std::string_view text) {
    Piece p{arena_.size(), text.size(), HasFunctionSymbols(text)};
    arena_.append(text);
    arena_.append(kPad, '\0');
    pieces_.push_back(p);
    return pieces_.size() - 1;
  }
  const Piece& piece(size_t i) const { return pieces_[i]; }
  const char* bytes(const Piece& p) const { return arena_.data() + p.offset; }

  std::array<Op, 256> op{};
  std::array<size_t, 256> pieceOf{};
  size_t hText = 0, hA = 0, hB = 0;
  SymbolPlan a, b;
  int lengthR = 0, lengthS = 0;

 private:
  std::string arena_;
  std::vector<Piece> pieces_;
};

}  // namespace

struct Rewriter::Outcome {
  size_t length = 0;
  bool overLimit = false;
  bool hasFunction = false;
  std::vector<std::string> randoms;  // R, S and W strings in the order they were made
  std::vector<bool> choices;         // stochastic choices in order, true for the standard rule
  long lastContext = -1;             // position of the last context rewrite of the pass
};

class PassRunner {
 public:
  PassRunner(Rewriter& rw, const PassTable& table) : rw_(rw), t_(table) {}

  // The planning run.
  class Planner {
   public:
    Planner(Rewriter& rw, const PassTable& t, Rewriter::Outcome& o) : rw_(rw), t_(t), o_(o) {}
    void Byte(unsigned char c) {
      ++o_.length;
      o_.hasFunction |= IsFunctionSymbol(c);
    }
    void Put(size_t index) {
      const Piece& p = t_.piece(index);
      o_.length += p.length;
      o_.hasFunction |= p.hasFunction;
    }
    void NewR() { Keep(rw_.RandomStringR(t_.lengthR)); }
    void NewS() { Keep(rw_.RandomStringS(t_.lengthS)); }
    void NewW() { Keep(rw_.RandomStringW(rw_.state_.LastRandomLength)); }
    void LastR() { Text(rw_.state_.LastRandomR); }
    void LastS() { Text(rw_.state_.LastRandomS); }
    bool ChooseStandard() {
      bool standard = rw_.random_.Next() > 0.5f;
      o_.choices.push_back(standard);
      return standard;
    }
    void NoteContext(size_t position) { o_.lastContext = static_cast<long>(position); }
    bool Stopped() const { return o_.overLimit; }

   private:
    void Text(std::string_view s) {
      o_.length += s.size();
      o_.hasFunction |= HasFunctionSymbols(s);
    }
    void Keep(std::string s) {
      Text(s);
      if (o_.length > rw_.limit_) {
        o_.overLimit = true;
        return;
      }
      o_.randoms.push_back(std::move(s));
    }
    Rewriter& rw_;
    const PassTable& t_;
    Rewriter::Outcome& o_;
  };

  // The writing run: replays the planned choices.
  class Writer {
   public:
    Writer(const PassTable& t, const Rewriter::Outcome& o, char* out, const std::string& lastR,
           const std::string& lastS)
        : t_(t), o_(o), out_(out), lastR_(&lastR), lastS_(&lastS) {}
    void Byte(unsigned char c) { *out_++ = static_cast<char>(c); }
    void Put(size_t index) {
      const Piece& p = t_.piece(index);
      const char* src = t_.bytes(p);
      if (p.length <= kPad) {
        std::memcpy(out_, src, kPad);  // the output and the arena both have kPad bytes to spare
      } else {
        std::memcpy(out_, src, p.length);
      }
      out_ += p.length;
    }
    void NewR() { lastR_ = &Next(); }
    void NewS() { lastS_ = &Next(); }
    void NewW() { Next(); }
    void LastR() { Text(*lastR_); }
    void LastS() { Text(*lastS_); }
    bool ChooseStandard() { return o_.choices[choice_++]; }
    void NoteContext(size_t) {}
    bool Stopped() const { return false; }
    char* end() const { return out_; }

   private:
    const std::string& Next() {
      const std::string& s = o_.randoms[random_++];
      Text(s);
      return s;
    }
    void Text(const std::string& s) {
      std::memcpy(out_, s.data(), s.size());
      out_ += s.size();
    }
    const PassTable& t_;
    const Rewriter::Outcome& o_;
    char* out_;
    const std::string* lastR_;
    const std::string* lastS_;
    size_t random_ = 0;
    size_t choice_ = 0;
  };

  template <class Phase>
  void Run(const std::string& in, Phase& ph) const {
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const size_t n = in.size();
    for (size_t p = 0; p < n; ++p) {
      const unsigned char c = s[p];
      const unsigned char next = s[p + 1];  // the terminating zero after the last symbol
      switch (t_.op[c]) {
        case Op::Copy:
          ph.Byte(c);
          break;
        case Op::Drop:
          break;
        case Op::Piece:
          ph.Put(t_.pieceOf[c]);
          break;
        case Op::Guarded:
          if (next == '=')
            ph.Byte(c);
          else
            ph.Put(t_.pieceOf[c]);
          break;
        case Op::EqSign:
          ph.Byte(next == '=' ? '=' : '~');
          break;
        case Op::EmptyContext:
          if (next == '=')
            ph.Byte(c);
          else
            ph.Put(next == 'A' ? t_.hA : next == 'B' ? t_.hB : t_.hText);
          break;
        case Op::RandomR:
          if (next == ')') ph.LastR(); else ph.NewR();
          break;
        case Op::RandomS:
          if (next == ')') ph.LastS(); else ph.NewS();
          break;
        case Op::RandomW:
          ph.NewW();
          break;
        case Op::Stochastic:
        case Op::Context: {
          if (next == '=') {
            ph.Byte(c);
            break;
          }
          const SymbolPlan& sp = c == 'b' ? t_.b : t_.a;
          if (t_.op[c] == Op::Context && sp.contextOn) {
            int left = p > 0 ? s[p - 1] : kEmpty;
            int right = p + 1 < n ? static_cast<int>(next) : kEmpty;
            int fit = FirstFit(sp.rules, left, right);
            ph.Put(fit < 0 ? sp.standard : sp.productions[static_cast<size_t>(fit)]);
            ph.NoteContext(p);
          } else {
            ph.Put(ph.ChooseStandard() ? sp.standard : sp.stochastic);
          }
          break;
        }
      }
      if (ph.Stopped()) return;
    }
  }

  Rewriter::Outcome Plan(const std::string& in) {
    Rewriter::Outcome o;
    Planner planner(rw_, t_, o);
    Run(in, planner);
    if (o.length > rw_.limit_) o.overLimit = true;
    return o;
  }

  std::string Write(const std::string& in, const Rewriter::Outcome& o, const std::string& lastR,
                    const std::string& lastS) const {
    std::string out;
    out.resize(o.length + kPad);
    Writer writer(t_, o, out.data(), lastR, lastS);
    Run(in, writer);
    out.resize(o.length);
    return out;
  }

 private:
  Rewriter& rw_;
  const PassTable& t_;
};

// ---------------------------------------------------------------------------------------------

Rewriter::Rewriter(DesignState& state, const RandomSymbolSets& sets, const FreeSymbolChoice& free,
                   RandomSource& random, MessageStrip& strip, size_t symbolLimit)
    : state_(state), sets_(sets), free_(free), random_(random), strip_(strip), limit_(symbolLimit) {}

std::string Rewriter::MakeRandom(int n, bool randomLength, const std::array<std::string, 6>& boxes,
                                 std::string* last) {
  if (n > kMaxRandomLength) {
    n = kMaxRandomLength;
    ++lengthCuts_;
  }
  int length = n;
  if (randomLength) {
    float product = static_cast<float>(n) * random_.Next();
    length = static_cast<int>(std::floor(product)) + 1;
  }
  std::string out;
  for (int i = 0; i <= length; ++i) out += boxes[static_cast<size_t>(random_.NextIndex(6))];
  if (last) {
    *last = out;
    state_.LastRandomLength = static_cast<int16_t>(length);
  }
  return out;
}

std::string Rewriter::RandomStringR(int n) {
  return MakeRandom(n, state_.AllowRandomLengthR, sets_.TextR, &state_.LastRandomR);
}

std::string Rewriter::RandomStringS(int n) {
  return MakeRandom(n, state_.AllowRandomLengthS, sets_.TextS, &state_.LastRandomS);
}

std::string Rewriter::RandomStringW(int n) { return MakeRandom(n, false, sets_.TextW, nullptr); }

bool Rewriter::RunPreprocess(std::string& text, bool& hasFunctions, int pass) {
  strip_.Print("preCompiler... ");
  if (!hasFunctions) return true;  // nothing to replace: the text stays as it is
  PassTable t;
  t.op['M'] = Op::Piece;
  t.pieceOf['M'] = t.Add(state_.MacroText);
  t.op['R'] = Op::RandomR;
  t.op['S'] = Op::RandomS;
  t.op['W'] = Op::RandomW;
  t.lengthR = RandomLengthParameter(sets_.TextNumR, 0);
  t.lengthS = RandomLengthParameter(sets_.TextNumS, 0);
  PassRunner runner(*this, t);
  const std::string lastR = state_.LastRandomR, lastS = state_.LastRandomS;
  Outcome o = runner.Plan(text);
  if (o.overLimit) {
    strip_.EndLine();
    strip_.PrintLine(LimitMessage(pass));
    return false;
  }
  text = runner.Write(text, o, lastR, lastS);
  hasFunctions = o.hasFunction;
  return true;
}

Result<std::string> Rewriter::Preprocess(const std::string& text) {
  std::string out = text;
  bool hasFunctions = HasFunctionSymbols(out);
  if (!RunPreprocess(out, hasFunctions, -1)) return Result<std::string>::Fail(LimitMessage(-1));
  return out;
}

std::string Rewriter::LimitMessage(int pass) const {
  std::string where = pass < 0 ? std::string() : " in pass " + std::to_string(pass);
  return " Expansion stopped: the string would grow past " + std::to_string(limit_) + " symbols" + where +
         ". Nothing was drawn and the design is unchanged; use fewer iterations or shorter rules.";
}

namespace {

void PlanSymbol(PassTable& t, SymbolPlan& sp, const SymbolRules& rules, int pass) {
  const int step = std::clamp(pass, 0, kSteps - 1);
  sp.standard = t.Add(RuleForPass(rules.StandardRule, pass));
  sp.stochastic = t.Add(RuleForPass(rules.StochasticRule, pass));
  sp.contextOn = RuleForPass(rules.ContextEnabled, pass);
  for (int j = 0; j < kContextRules; ++j) {
    sp.rules[j] = Compile(rules.ContextRules[step][j]);
    sp.productions[j] = t.Add(rules.ContextRules[step][j].Production);
  }
}

}  // namespace

Result<std::string> Rewriter::Expand(ExpansionMode mode) {
  using R = Result<std::string>;
  strip_.Clear();
  std::string working = state_.Axiom;
  bool hasFunctions = HasFunctionSymbols(working);
  if (!RunPreprocess(working, hasFunctions, -1)) return R::Fail(LimitMessage(-1));

  const int lastPass = state_.LastPassIndex;
  for (int pass = 0; pass <= lastPass; ++pass) {
    if (!RunPreprocess(working, hasFunctions, pass)) return R::Fail(LimitMessage(pass));

    PassTable t;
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
    t.lengthR = RandomLengthParameter(sets_.TextNumR, 1);
    t.lengthS = RandomLengthParameter(sets_.TextNumS, 1);
    PlanSymbol(t, t.a, state_.RulesA, pass);
    PlanSymbol(t, t.b, state_.RulesB, pass);
    if (mode == ExpansionMode::Deterministic) {
      t.op['a'] = t.op['b'] = Op::Guarded;
      t.pieceOf['a'] = t.a.standard;
      t.pieceOf['b'] = t.b.standard;
      // The free symbol w takes a standard rule chosen in the Grammar window, else vanishes.
      auto k = RoundToInt16(LeadingNumber(free_.wnumber));
      bool valid = k && *k >= 1 && *k <= kSteps && (free_.optionwa || free_.optionwb);
      if (valid) {
        const SymbolRules& rules = free_.optionwa ? state_.RulesA : state_.RulesB;
        t.op['w'] = Op::Piece;
        t.pieceOf['w'] = t.Add(rules.StandardRule[static_cast<size_t>(*k - 1)]);
      } else {
        t.op['w'] = Op::Drop;
      }
    } else {
      t.op['a'] = t.op['b'] = mode == ExpansionMode::Context ? Op::Context : Op::Stochastic;
    }

    PassRunner runner(*this, t);
    const std::string lastR = state_.LastRandomR, lastS = state_.LastRandomS;
    Outcome o = runner.Plan(working);
    if (o.overLimit) {
      strip_.EndLine();
      strip_.PrintLine(LimitMessage(pass));
      return R::Fail(LimitMessage(pass));
    }
    std::string out = runner.Write(working, o, lastR, lastS);

    if (o.lastContext >= 0) {
      // Every context rewrite clears the strip and prints its else text and neighbours, so
      // only the last one of the pass remains to be seen.
      const auto p = static_cast<size_t>(o.lastContext);
      const char symbol = working[p];
      int left = p > 0 ? static_cast<unsigned char>(working[p - 1]) : kEmpty;
      int right = p + 1 < working.size() ? static_cast<unsigned char>(working[p + 1]) : kEmpty;
      char lh = 0, rh = 0;
      strip_.Clear();
      strip_.Print(RuleForPass(state_.Rules(symbol).StandardRule, pass));
      strip_.Print("  ");
      strip_.Print(NeighbourText(left, lh));
      strip_.Print(" ");
      strip_.Print(NeighbourText(right, rh));
    }
    strip_.Print(PrintedNumber(pass) + " ");
    working = std::move(out);
    hasFunctions = o.hasFunction;
  }

  if (!RunPreprocess(working, hasFunctions, -1)) return R::Fail(LimitMessage(-1));
  strip_.Print(mode == ExpansionMode::Deterministic ? "   String size: " : "String size: ");
  strip_.Print(PrintedNumber(static_cast<double>(working.size())));
  strip_.Print(" tokens. ");
  return working;
}

}  // namespace veltrin
