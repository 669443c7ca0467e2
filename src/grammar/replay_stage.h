#pragma once
// One stage of a press replayed for the provenance query: a preprocess or a rewriting pass,
// symbol by symbol, with the rewriter's rules and the same draws, so that it can make the
// stage's output, compare it with a known string, or find the symbol behind one output position.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/random_source.h"
#include "grammar/pass_engine.h"
#include "grammar/provenance.h"

namespace veltrin::replay {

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

inline bool IsPreprocess(const StageSpec& s) {
  return s.stage != Stage::Pass;
}

// The stages of a press in order: the axiom's preprocess, a preprocess and a pass for every
// pass, the last preprocess.
std::vector<StageSpec> StagesOf(const PressRecord& press);

// The replacement of one symbol, and how it was chosen.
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

// The rules of one stage, as the rewriter applies them.
class StageRules {
 public:
  StageRules(const PressRecord& press, StageSpec spec);

  // The stage's output of in.
  void Build(const std::string& in, RandomState& rs, std::string& out) const;
  // Whether the stage's output of in is expected, without making it.
  bool Gives(const std::string& in, RandomState& rs, std::string_view expected) const;
  // The symbol of in whose replacement holds output position target (from 1): its link. False
  // when the output is shorter.
  bool Track(const std::string& in, RandomState& rs, size_t target, ChainLink& link) const;

  // Whether the stage gives any string with these symbol counts back unchanged, whatever it
  // draws: every symbol present is its own replacement under every rule it could take. draws
  // receives how many random numbers the stage then takes.
  bool Preserves(const std::array<size_t, 256>& present, size_t* draws) const;
  // Track for a stage that preserves in: the position stays, the draws before it are skipped.
  void TrackPreserved(const std::string& in, RandomState& rs, size_t target, ChainLink& link) const;

 private:
  // The replacement of the symbol at p of s (n symbols), drawing from rs as the rewriter does.
  Decision Decide(const unsigned char* s, size_t n, size_t p, RandomState& rs) const;
  Decision DecideFunction(unsigned char c, unsigned char next, RandomState& rs) const;     // M, R, S, W
  Decision DecideRule(const unsigned char* s, size_t n, size_t p, RandomState& rs) const;  // a, b
  // The short way for an a or b that draws (its draw into draw when asked), else Decide's.
  std::string_view Quick(const unsigned char* s, size_t n, size_t q, RandomState& rs, float* draw) const;
  bool QuickAt(const unsigned char* s, size_t n, size_t q) const {
    return quick_[s[q]] && !(q + 1 < n && s[q + 1] == '=');
  }
  // Whether a or b draws in this stage (the stochastic choice).
  bool Draws(unsigned char c) const;
  // Hands the output of in to emit piece by piece, in order; false as soon as emit says so.
  template <class Emit>
  bool Run(const std::string& in, RandomState& rs, Emit&& emit) const;
  void Fill(ChainLink& link, size_t at, unsigned char symbol, const Decision& d, size_t offset) const;

  const PressRecord& press_;
  StageSpec spec_;
  std::array<bool, 256> plain_{};  // symbols copied unchanged whatever stands around them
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

}  // namespace veltrin::replay
