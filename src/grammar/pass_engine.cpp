#include "grammar/pass_engine.h"

#include <cstdint>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace veltrin::pass {

std::array<size_t, 256> ByteHistogram(std::string_view text) {
  // Four tables side by side, so that runs of one symbol do not wait on one counter.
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

bool IsFunctionSymbol(unsigned char c) {
  return c == 'M' || c == 'R' || c == 'S' || c == 'W';
}

bool HasFunctionSymbols(std::string_view text) {
  for (char c : text) {
    if (IsFunctionSymbol(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

int TokenCode(std::string_view token) {
  if (token.empty()) return kEmpty;
  if (token.size() == 1) return static_cast<unsigned char>(token[0]);
  return kNever;
}

CompiledRule Compile(const ContextRule& rule) {
  return {TokenCode(rule.LeftToken), TokenCode(rule.RightToken), rule.LeftToken == "*", rule.RightToken == "*"};
}

int FirstFit(const std::array<CompiledRule, kContextRules>& rules, int left, int right) {
  for (int j = 0; j < kContextRules; ++j) {
    const CompiledRule& r = rules[static_cast<size_t>(j)];
    if ((r.left == left && (r.right == right || r.rightStar)) || (r.leftStar && r.right == right)) return j;
  }
  return -1;
}

// --- Table -----------------------------------------------------------------------------------

Table::Table() {
  op.fill(Op::Copy);
  for (int c = 0; c < 256; ++c) self_[static_cast<size_t>(c)] = Add(std::string(1, static_cast<char>(c)));
}

uint32_t Table::Add(std::string_view text) {
  Piece p{static_cast<uint32_t>(arena_.size()), static_cast<uint32_t>(text.size()), HasFunctionSymbols(text)};
  arena_.append(text);
  arena_.append(kPad, '\0');
  pieces_.push_back(p);
  return static_cast<uint32_t>(pieces_.size() - 1);
}

void Table::Finish() {
  const uint32_t empty = Add("");
  const uint32_t tilde = self_['~'];
  const uint32_t equal = self_['='];
  for (size_t c = 0; c < 256; ++c) {
    uint32_t plain = 0, beforeEq = 0;
    bool isSpecial = false;
    switch (op[c]) {
      case Op::Copy:
        plain = beforeEq = self_[c];
        break;
      case Op::Drop:
        plain = beforeEq = empty;
        break;
      case Op::Piece:
        plain = beforeEq = pieceOf[c];
        break;
      case Op::Guarded:
        plain = pieceOf[c], beforeEq = self_[c];
        break;
      case Op::EqSign:
        plain = tilde, beforeEq = equal;
        break;
      default:
        isSpecial = true;
        break;
    }
    special[c] = isSpecial;
    copied[c] = op[c] == Op::Copy;
    if (isSpecial) continue;
    const Piece& p0 = pieces_[plain];
    const Piece& p1 = pieces_[beforeEq];
    simple[c] = {Simple{p0.offset, p0.length}, Simple{p1.offset, p1.length}};
    simpleHasFunction[c] = p0.hasFunction || p1.hasFunction;
    maxSimpleLength = std::max({maxSimpleLength, p0.length, p1.length});
  }
}

namespace {

// --- The per-symbol rules, shared by both runs --------------------------------------------------

// Handles the symbol at p; Phase supplies the output and the choices.
template <class Phase>
inline void Step(const Table& t, const unsigned char* s, size_t n, size_t p, Phase& ph) {
  const unsigned char c = s[p];
  const unsigned char next = s[p + 1];  // the terminating zero after the last symbol
  switch (t.op[c]) {
    case Op::Copy:
    case Op::Drop:
    case Op::Piece:
    case Op::Guarded:
    case Op::EqSign:
      ph.Simple(c, next == '=');
      break;
    case Op::EmptyContext:
      if (next == '=')
        ph.Byte(c);
      else
        ph.Put(t.piece(next == 'A' ? t.hA : next == 'B' ? t.hB : t.hText));
      break;
    case Op::RandomR:
      if (next == ')')
        ph.LastR();
      else
        ph.NewR(t.lengthR);
      break;
    case Op::RandomS:
      if (next == ')')
        ph.LastS();
      else
        ph.NewS(t.lengthS);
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
      const SymbolPlan& sp = c == 'b' ? t.b : t.a;
      if (t.op[c] == Op::Context && sp.contextOn) {
        int left = p > 0 ? s[p - 1] : kEmpty;
        int right = p + 1 < n ? static_cast<int>(next) : kEmpty;
        int fit = FirstFit(sp.rules, left, right);
        ph.Put(t.piece(fit < 0 ? sp.standard : sp.productions[static_cast<size_t>(fit)]));
        ph.NoteContext(p);
      } else {
        ph.Put(t.piece(ph.ChooseStandard() ? sp.standard : sp.stochastic));
      }
      break;
    }
  }
}

class Planner {
 public:
  Planner(const Table& t, RandomHooks& hooks, Outcome& o, size_t limit) : t_(t), hooks_(hooks), o_(o), limit_(limit) {}
  void Simple(unsigned char c, bool beforeEq) {
    o_.length += t_.simple[c][beforeEq].length;
    o_.hasFunction |= t_.simpleHasFunction[c];
  }
  void Byte(unsigned char c) {
    ++o_.length;
    o_.hasFunction |= IsFunctionSymbol(c);
  }
  void Put(const Piece& p) {
    o_.length += p.length;
    o_.hasFunction |= p.hasFunction;
  }
  void NewR(int n) { Keep(hooks_.NewR(n)); }
  void NewS(int n) { Keep(hooks_.NewS(n)); }
  void NewW() { Keep(hooks_.NewW()); }
  void LastR() { Text(hooks_.LastR()); }
  void LastS() { Text(hooks_.LastS()); }
  bool ChooseStandard() {
    bool standard = hooks_.Next() > 0.5f;
    o_.choices.push_back(standard);
    return standard;
  }
  void NoteContext(size_t position) { o_.lastContext = static_cast<long>(position); }

 private:
  void Text(std::string_view s) {
    o_.length += s.size();
    o_.hasFunction |= HasFunctionSymbols(s);
  }
  void Keep(std::string s) {
    Text(s);
    if (o_.length > limit_) {
      o_.overLimit = true;
      return;
    }
    o_.randoms.push_back(std::move(s));
  }
  const Table& t_;
  RandomHooks& hooks_;
  Outcome& o_;
  size_t limit_;
};

class Writer {
 public:
  Writer(const Table& t, const Outcome& o, char* out, const std::string& lastR, const std::string& lastS,
         const char* arena)
      : t_(t), o_(o), out_(out), lastR_(&lastR), lastS_(&lastS), arena_(arena) {}
  void Simple(unsigned char c, bool beforeEq) {
    const Table::Simple& e = t_.simple[c][beforeEq];
    std::memcpy(out_, arena_ + e.offset, e.length);
    out_ += e.length;
  }
  void Byte(unsigned char c) { *out_++ = static_cast<char>(c); }
  void Put(const Piece& p) {
    std::memcpy(out_, t_.bytes(p), p.length);
    out_ += p.length;
  }
  void NewR(int) { lastR_ = &Next(); }
  void NewS(int) { lastS_ = &Next(); }
  void NewW() { Next(); }
  void LastR() { Text(*lastR_); }
  void LastS() { Text(*lastS_); }
  bool ChooseStandard() { return o_.choices[choice_++]; }
  void NoteContext(size_t) {}
  char*& out() { return out_; }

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
  const Table& t_;
  const Outcome& o_;
  char* out_;
  const std::string* lastR_;
  const std::string* lastS_;
  const char* arena_;
  size_t random_ = 0;
  size_t choice_ = 0;
};

// Plans a pass in which no symbol needs a choice: a histogram of the bytes and the symbols
// standing before "=" give the exact length.
bool PlanFromHistogram(const std::string& in, const Table& t, Outcome& o) {
  const std::array<size_t, 256> counts = ByteHistogram(in);
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  const size_t n = in.size();
  size_t length = 0;
  bool hasFunction = false;
  for (size_t c = 0; c < 256; ++c) {
    const size_t count = counts[c];
    if (count == 0) continue;
    if (t.special[c]) return false;
    length += count * t.simple[c][0].length;
    hasFunction |= t.simpleHasFunction[c];
  }
  // Symbols followed by "=" take their other piece.
  for (const void* hit = n > 1 ? std::memchr(s + 1, '=', n - 1) : nullptr; hit;) {
    const size_t q = static_cast<size_t>(static_cast<const unsigned char*>(hit) - s);
    const unsigned char c = s[q - 1];
    length = length - t.simple[c][0].length + t.simple[c][1].length;
    hit = q + 1 < n ? std::memchr(s + q + 1, '=', n - q - 1) : nullptr;
  }
  o.length = length;
  o.hasFunction = hasFunction;
  return true;
}

// The writing loop. Runs of symbols that are copied unchanged move in one piece; every other
// symbol that needs no choice moves its replacement with one copy of Width bytes (0: an exact
// copy, for replacements longer than the widest move).
// False when the watch stopped it.
template <size_t Width>
bool WriteLoop(const std::string& in, const Table& t, Writer& w, const char* arena, const PassWatch& watch) {
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  const size_t n = in.size();
  char* out = w.out();
  size_t p = 0;
  size_t ask = PassWatch::kBlock;
  while (p < n) {
    if (p >= ask) {
      if (watch.Stop()) return false;
      ask = p + PassWatch::kBlock;
    }
    size_t q = p;
    while (q < n && t.copied[s[q]]) ++q;
    if (q > p) {
      const size_t run = q - p;
      if (run <= 16 && p + 16 <= n) {
        std::memcpy(out, s + p, 16);  // the output has room to spare; the input holds 16 bytes here
      } else {
        std::memcpy(out, s + p, run);
      }
      out += run;
      p = q;
      if (p == n) break;
    }
    const unsigned char c = s[p];
    if (t.special[c]) {
      w.out() = out;
      Step(t, s, n, p, w);
      out = w.out();
    } else {
      const Table::Simple& e = t.simple[c][s[p + 1] == '='];
      if constexpr (Width > 0) {
        std::memcpy(out, arena + e.offset, Width);
      } else {
        std::memcpy(out, arena + e.offset, e.length);
      }
      out += e.length;
    }
    ++p;
  }
  w.out() = out;
  return true;
}

}  // namespace

Outcome Plan(const std::string& in, const Table& t, RandomHooks& hooks, size_t limit, const PassWatch& watch) {
  Outcome o;
  if (!PlanFromHistogram(in, t, o)) {
    o = Outcome{};
    Planner planner(t, hooks, o, limit);
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    for (size_t p = 0; p < in.size() && !o.overLimit; ++p) {
      if (p % PassWatch::kBlock == PassWatch::kBlock - 1 && watch.Stop()) {
        o.cancelled = true;
        return o;
      }
      Step(t, s, in.size(), p, planner);
    }
  }
  if (o.length > limit) o.overLimit = true;
  return o;
}

namespace {

// Sizes a string for n bytes, keeping its memory when it is large enough. A large new one asks
// the kernel for huge pages first: a string of a hundred million symbols otherwise costs some
// 25000 page faults, more than writing it.
void SizeOutput(std::string& out, size_t n) {
  if (out.capacity() < n) {
    std::string().swap(out);  // nothing of the old content is wanted: no copy into the new block
    out.reserve(n);
#ifdef __linux__
    constexpr uintptr_t kHuge = uintptr_t{2} << 20;
    if (n >= 4 * kHuge) {
      auto begin = (reinterpret_cast<uintptr_t>(out.data()) + kHuge - 1) & ~(kHuge - 1);
      auto end = (reinterpret_cast<uintptr_t>(out.data()) + n) & ~(kHuge - 1);
      if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#endif
  }
  out.resize(n);
}

// The same pass symbol by symbol, without looking for runs of copied symbols: every symbol
// that needs no choice moves Width bytes of its piece, and only the length counts. Faster
// where copied symbols come singly or in pairs between rewritten ones, as in w[+w]w[-w]w.
template <size_t Width>
bool WriteEach(const std::string& in, const Table& t, Writer& w, const char* arena, const PassWatch& watch) {
  static_assert(Width > 0 && Width <= Table::kPad);
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  const size_t n = in.size();
  char* out = w.out();
  for (size_t p = 0; p < n;) {
    if (p > 0 && watch.Stop()) return false;
    const size_t end = std::min(n, p + PassWatch::kBlock);
    for (; p < end; ++p) {
      const unsigned char c = s[p];
      if (t.special[c]) {
        w.out() = out;
        Step(t, s, n, p, w);
        out = w.out();
        continue;
      }
      const Table::Simple& e = t.simple[c][s[p + 1] == '='];
      std::memcpy(out, arena + e.offset, Width);
      out += e.length;
    }
  }
  w.out() = out;
  return true;
}

// Whether copied symbols come in runs long enough to be worth finding: judged on the start of
// the string, where a copied symbol among the first 4096 more than three times in four says so.
bool CopiedRunsPay(const std::string& in, const Table& t) {
  const size_t n = std::min<size_t>(in.size(), 4096);
  size_t copied = 0;
  for (size_t p = 0; p < n; ++p) copied += t.copied[static_cast<unsigned char>(in[p])];
  return 4 * copied > 3 * n;
}

}  // namespace

std::string& SpareOutput() {
  thread_local std::string spare;
  return spare;
}

bool WriteInto(std::string& out, const std::string& in, const Table& t, const Outcome& o, const std::string& lastR,
               const std::string& lastS, const PassWatch& watch) {
  SizeOutput(out, o.length + Table::kPad);
  const char* arena = t.arena();
  Writer writer(t, o, out.data(), lastR, lastS, arena);
  bool done = false;
  const bool runs = CopiedRunsPay(in, t);
  if (t.maxSimpleLength <= 16 && !runs) {
    done = WriteEach<16>(in, t, writer, arena, watch);
  } else if (t.maxSimpleLength <= 32 && !runs) {
    done = WriteEach<32>(in, t, writer, arena, watch);
  } else if (t.maxSimpleLength <= 16) {
    done = WriteLoop<16>(in, t, writer, arena, watch);
  } else if (t.maxSimpleLength <= 32) {
    done = WriteLoop<32>(in, t, writer, arena, watch);
  } else if (t.maxSimpleLength <= Table::kPad) {
    done = WriteLoop<Table::kPad>(in, t, writer, arena, watch);
  } else {
    done = WriteLoop<0>(in, t, writer, arena, watch);
  }
  if (!done) return false;
  out.resize(o.length);
  return true;
}

std::optional<std::string> Write(const std::string& in, const Table& t, const Outcome& o, const std::string& lastR,
                                 const std::string& lastS, const PassWatch& watch) {
  std::string out;
  if (!WriteInto(out, in, t, o, lastR, lastS, watch)) return std::nullopt;
  return out;
}

}  // namespace veltrin::pass
