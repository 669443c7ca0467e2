#pragma once
// Rewriting: the preprocessor with its random strings, and the three rewriting runs
// (deterministic, stochastic, context-sensitive) up to the size report.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/message_strip.h"
#include "common/progress.h"
#include "common/random_source.h"
#include "common/result.h"
#include "grammar/design_state.h"

namespace veltrin::pass {
class Table;
}

namespace veltrin {

// A working string may not pass this many symbols: 2^28, a quarter of a gigabyte per string.
inline constexpr size_t kSymbolLimit = size_t{1} << 28;

// A random string holds at most 21 entries, so its length parameter is cut to 20.
inline constexpr int kMaxRandomLength = 20;

// The random functions and the free symbol w as a rewriting run uses them. The studio reads
// them from the Grammar window's boxes when a button is pressed; nothing here sees a box.
struct RewriteSettings {
  double lengthR = 4, lengthS = 4;  // the length parameters, before the functions' own cut
  std::array<std::string, 6> symbolsR = {"a", "b", "p", "g", "f", "F"};
  std::array<std::string, 6> symbolsS = {"a", "b", "p", "g", "f", "F"};
  std::array<std::string, 6> symbolsW = {"a", "b", "p", "g", "f", "F"};
  // The standard rule w takes in a deterministic pass: that of 'a' or 'b' at step 1..7; with
  // freeSymbolRules 0, w vanishes.
  char freeSymbolRules = 0;
  int freeSymbolStep = 0;
};

enum class ExpansionMode { Deterministic, Stochastic, Context };

// A random-string length parameter: value less `minus`, rounded half to even, held within the
// 16-bit range. The random functions cut it to 20 themselves.
int RandomLengthParameter(double value, double minus);

// Entries 0..L over six symbol boxes, each the text of a box picked at random. L is n, cut to
// 20 (cut is set then), or Int(n x r) + 1 with random length; length receives L.
std::string RandomEntries(int n, bool randomLength, const std::array<std::string, 6>& boxes, RandomSource& random,
                          bool* cut, int* length);

// The context rule choice for one occurrence: the production of the first of the five rules
// whose tokens fit the neighbours, else elseText. Neighbours are one symbol or empty.
const std::string& ChooseContextRule(const std::string& elseText, std::string_view left, std::string_view right,
                                     const std::array<ContextRule, kContextRules>& rules);

class Rewriter {
 public:
  Rewriter(DesignState& state, const RewriteSettings& settings, RandomSource& random, MessageStrip& strip,
           size_t symbolLimit = kSymbolLimit);

  std::string RandomStringR(int n);
  std::string RandomStringS(int n);
  // Entries 0..n over the W symbols; changes no field.
  std::string RandomStringW(int n);

  // Replaces every M, R, S and W of text; prints "preCompiler... ". Fails past the limit.
  Result<std::string> Preprocess(const std::string& text);

  // A rewriting run up to its size report: clears the strip, preprocesses, runs the passes
  // 0..LastPassIndex and the last preprocess, prints the size. On failure (the string would
  // pass the symbol limit) the reason is printed and returned; no design field but the
  // random-string fields has changed.
  Result<std::string> Expand(ExpansionMode mode);

  // How many random strings had their length parameter cut to 20.
  int LengthCuts() const { return lengthCuts_; }

  // Reports each pass to observer, which may stop the run between passes or between blocks of
  // a long pass; a stopped run fails with a message that says so.
  void WatchWith(ProgressObserver* observer) { observer_ = observer; }
  bool Cancelled() const { return cancelled_; }

 private:
  std::string MakeRandom(int n, bool randomLength, const std::array<std::string, 6>& boxes, std::string* last);
  bool RunPreprocess(std::string& text, bool& hasFunctions, int pass);
  // Runs one table over text; false (with the message printed) past the symbol limit.
  bool RunTable(std::string& text, bool& hasFunctions, const pass::Table& table, int pass);
  // The context message of the last context rewrite of a pass, at position p of its input.
  void SayLastContext(const std::string& old, size_t p, int pass);
  pass::Table PassTable(ExpansionMode mode, int pass) const;
  std::string LimitMessage(int pass) const;

  DesignState& state_;
  const RewriteSettings& settings_;
  RandomSource& random_;
  MessageStrip& strip_;
  size_t limit_;
  int lengthCuts_ = 0;
  ProgressObserver* observer_ = nullptr;
  bool cancelled_ = false;
};

}  // namespace veltrin
