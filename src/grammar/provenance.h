#pragma once
// Where a symbol of an expanded string came from. A press keeps no per-symbol record: it keeps
// only what it started from (the grammar it read and the state of the random source), and a
// query replays the press's passes with the same draws while following one position back to
// the axiom.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/progress.h"
#include "common/random_source.h"
#include "common/result.h"
#include "grammar/design_state.h"
#include "grammar/rewrite.h"

namespace veltrin {

// What a rewriting press started from: everything its run reads, taken when it began. The
// design's long strings (the expanded string, the sub-systems) are not part of it.
struct PressRecord {
  ExpansionMode mode = ExpansionMode::Deterministic;
  std::string Axiom;
  SymbolRules RulesA, RulesB;
  std::string MacroText;
  std::string EmptyContextText, EmptyContextTextA, EmptyContextTextB;
  bool AllowRandomLengthR = false, AllowRandomLengthS = false;
  std::string LastRandomR, LastRandomS;
  int16_t LastRandomLength = 0;
  int16_t LastPassIndex = -1;
  RewriteSettings settings;
  RandomSource random;  // as it stood when the press began

  // The answers typed at the walk's waits at i, in order: each replaced every i of the string
  // at the positions listed (from 1, ascending) by its text.
  struct Answer {
    std::string text;
    std::vector<size_t> positions;
  };
  std::vector<Answer> answers;

  const SymbolRules& Rules(char symbol) const { return symbol == 'b' ? RulesB : RulesA; }
};

PressRecord RecordPress(ExpansionMode mode, const DesignState& state, const RewriteSettings& settings,
                        const RandomSource& random);

// How a symbol of a stage's output came out of the symbol it replaced.
enum class Origin : uint8_t {
  Copied,        // a symbol without a rule, copied unchanged
  Delayed,       // a, b, g or h copied unchanged because "=" follows it
  Standard,      // the standard rule of a or b
  Stochastic,    // a or b in a stochastic choice (draw, chosen rule)
  Context,       // a or b by context rule 1..5
  ContextElse,   // a or b with its step's context rules on and none fitting: the standard rule
  FixedG,        // g's fixed rule gg
  EmptyContext,  // h: one of the empty-context texts
  EqualSign,     // "=" becomes "~", or stays "=" before another "="
  FreeSymbol,    // w: the standard rule chosen in the Grammar window
  Macro,         // M: the macro text
  RandomNew,     // R, S or W: a new random string
  RandomLast,    // R or S before ")": the last string made
  Input,         // i: the text typed at the walk's wait
};

// Which step of the press a link belongs to.
enum class Stage : uint8_t {
  AxiomPreprocess,  // the functions of the axiom, before the first pass
  Preprocess,       // the functions replaced at the start of a pass
  Pass,             // the rewriting of a pass
  FinalPreprocess,  // the functions replaced after the last pass
  Input,            // the answer typed at a wait at i
};

// One step of the chain: the symbol at `position` (from 1) of the stage's input string was
// replaced by a production whose symbol number `offset` (from 1) is followed further on.
struct ChainLink {
  Stage stage = Stage::Pass;
  int pass = 0;  // 1 for the first pass (its rules are those of step 0); the pass a preprocess opens
  size_t position = 0;
  char symbol = 0;
  Origin origin = Origin::Copied;
  int step = -1;    // the rule step 0..6 for a, b and w
  char ruleOf = 0;  // a or b whose rule applied (w's chosen rules too)
  float draw = 0;   // the stochastic draw
  bool standardChosen = false;
  int contextRule = 0;        // 1..5 for Context
  int left = -1, right = -1;  // the neighbours a context choice saw (-1: none)
  size_t offset = 1;
  size_t productionLength = 1;
  std::string production;  // the replacing text, when it is short enough to show (64 symbols)
};

struct Provenance {
  size_t position = 0;  // the position asked for, from 1, in the final string
  char symbol = 0;
  size_t length = 0;             // the final string's length
  std::vector<ChainLink> links;  // the last stage first
  size_t axiomPosition = 0;      // where the chain starts, from 1 in the axiom
  char axiomSymbol = 0;
};

struct TraceLimits {
  // Strings of earlier passes kept for the way back; those beyond are made again from the
  // nearest kept one.
  size_t keptBytes = size_t{32} << 20;
  // Told of the replay stage by stage (twice over: forward, then back), and may stop it.
  ProgressObserver* observer = nullptr;
};

// The chain of the symbol at position (from 1) of the string the press produced; finalString
// is that string as the walk has it (with the answers at i in place). Refused when the position
// is outside it, when replaying the press does not give it (the design changed since), or when
// the observer stops it.
Result<Provenance> TracePosition(const PressRecord& press, const std::string& finalString, size_t position,
                                 const TraceLimits& limits = {});

// The chain as readable lines of UTF-8 text (a symbol above 127 shows as its Latin-1
// character, a control symbol as \xNN), the last pass first, e.g.
// "pass 3: a at 120 ← rule a, step 2, stochastic (draw 0.37 < 50 %)".
std::vector<std::string> ExplainLines(const Provenance& provenance);

}  // namespace veltrin
