/*
 * Builds a symbol's start table. Every step's stochastic rule and all five context rules produce
 * the symbol itself, so rewriting leaves it unchanged; the standard rules stay empty.
 */
#include "grammar/design_state.h"

namespace veltrin {

SymbolRules StartRules(char symbol) {
  SymbolRules rules;
  const std::string self(1, symbol);
  const std::array<std::pair<const char*, const char*>, kContextRules> tokens = {
      {{"[", "]"}, {"a", "a"}, {"b", "b"}, {"F", "F"}, {"p", "p"}}};
  for (int step = 0; step < kSteps; ++step) {
    rules.StochasticRule[step] = self;
    for (int j = 0; j < kContextRules; ++j) {
      rules.ContextRules[step][j] = {tokens[j].first, tokens[j].second, self};
    }
  }
  return rules;
}

}  // namespace veltrin
