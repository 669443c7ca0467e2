#pragma once
// One rewriting pass over a string. Every symbol maps to an operation. A pass runs twice: a
// planning run that sizes the output and draws every random choice in string order, and a
// writing run that replays those choices into an output allocated once at its exact size.
// Passes without random choices are planned from a byte histogram and written by a
// branch-light loop that moves each symbol's replacement with one fixed-size copy.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/progress.h"
#include "grammar/design_state.h"

namespace veltrin::pass {

// How many times each byte value stands in text.
std::array<size_t, 256> ByteHistogram(std::string_view text);

enum class Op : uint8_t {
  Copy,          // the symbol itself
  Drop,          // nothing
  Piece,         // a fixed text
  Guarded,       // a fixed text, or the symbol itself when "=" follows
  EqSign,        // "=" when another "=" follows, else "~"
  EmptyContext,  // h: the symbol itself before "=", else the text for A, B or any other follower
  RandomR,       // a new R string, or the last one when ")" follows
  RandomS,
  RandomW,
  Stochastic,  // a or b: standard or stochastic rule at random (itself before "=")
  Context,     // a or b: by the neighbours when the step's context rules are on, else at random
};

bool IsFunctionSymbol(unsigned char c);
bool HasFunctionSymbols(std::string_view text);

// Neighbours and tokens as the context rules compare them: one symbol, or empty.
inline constexpr int kEmpty = -1;
inline constexpr int kNever = -2;  // a token of more than one character equals no neighbour

struct CompiledRule {
  int left = kNever;
  int right = kNever;
  bool leftStar = false;
  bool rightStar = false;
};
CompiledRule Compile(const ContextRule& rule);
int TokenCode(std::string_view token);
// Index of the first rule that fits the neighbours, or -1.
int FirstFit(const std::array<CompiledRule, kContextRules>& rules, int left, int right);

struct Piece {
  uint32_t offset = 0;
  uint32_t length = 0;
  bool hasFunction = false;
};

// The rules of a or b for the step of a pass.
struct SymbolPlan {
  uint32_t standard = 0;
  uint32_t stochastic = 0;
  bool contextOn = false;
  std::array<CompiledRule, kContextRules> rules;
  std::array<uint32_t, kContextRules> productions{};
};

class Table {
 public:
  static constexpr size_t kPad = 64;  // bytes after every piece and after the output

  Table();
  uint32_t Add(std::string_view text);
  const Piece& piece(uint32_t i) const { return pieces_[i]; }
  const char* bytes(const Piece& p) const { return arena_.data() + p.offset; }
  const char* arena() const { return arena_.data(); }
  // Call once every op and piece is set.
  void Finish();

  std::array<Op, 256> op{};
  std::array<uint32_t, 256> pieceOf{};
  uint32_t hText = 0, hA = 0, hB = 0;
  SymbolPlan a, b;
  int lengthR = 0, lengthS = 0;

  // Filled by Finish: for symbols that need no choice, the piece by "next is =".
  struct Simple {
    uint32_t offset;
    uint32_t length;
  };
  std::array<std::array<Simple, 2>, 256> simple{};
  std::array<bool, 256> special{};
  std::array<bool, 256> copied{};  // symbols the pass copies unchanged
  std::array<bool, 256> simpleHasFunction{};
  uint32_t maxSimpleLength = 0;

 private:
  std::string arena_;
  std::vector<Piece> pieces_;
  std::array<uint32_t, 256> self_{};
};

// Where a pass gets its random strings and choices.
class RandomHooks {
 public:
  virtual ~RandomHooks() = default;
  virtual std::string NewR(int n) = 0;
  virtual std::string NewS(int n) = 0;
  virtual std::string NewW() = 0;
  virtual const std::string& LastR() const = 0;
  virtual const std::string& LastS() const = 0;
  virtual float Next() = 0;
};

// Asked between blocks of a long pass whether to go on: the observer's Continue with the units
// of its phase done so far.
struct PassWatch {
  ProgressObserver* observer = nullptr;
  uint64_t done = 0;
  static constexpr size_t kBlock = size_t{1} << 20;  // symbols between two questions
  bool Stop() const { return observer && !observer->Continue(done); }
};

struct Outcome {
  size_t length = 0;
  bool overLimit = false;
  bool hasFunction = false;
  std::vector<std::string> randoms;  // R, S and W strings in the order they were made
  std::vector<bool> choices;         // stochastic choices in order, true for the standard rule
  long lastContext = -1;             // position of the last context rewrite of the pass
  bool cancelled = false;            // the watch asked to stop; nothing else is valid
};

Outcome Plan(const std::string& in, const Table& table, RandomHooks& hooks, size_t limit, const PassWatch& watch = {});
// lastR and lastS: the R and S strings as they were before the planning run. Nothing when the
// watch asked to stop.
std::optional<std::string> Write(const std::string& in, const Table& table, const Outcome& outcome,
                                 const std::string& lastR, const std::string& lastS, const PassWatch& watch = {});
// The same into out, whose memory is used again when it is large enough (its pages are then
// already mapped: a fresh block costs the kernel a zeroed page for every 4 KB). False, with
// out's content undefined, when the watch asked to stop.
bool WriteInto(std::string& out, const std::string& in, const Table& table, const Outcome& outcome,
               const std::string& lastR, const std::string& lastS, const PassWatch& watch = {});

// A string of this thread kept from pass to pass and from press to press for the next output:
// the rewriter writes a pass into it and swaps it with the pass's input, which becomes the
// spare of the next pass.
std::string& SpareOutput();

}  // namespace veltrin::pass
