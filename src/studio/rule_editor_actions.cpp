// The two rule editors: the stochastic rules of a or b (FExpand) and the context rules of one
// of their steps (FExpand2).

#include <algorithm>

#include "studio/studio.h"

namespace veltrin {

namespace {
// Only spaces are trimmed, not tabs. Example: "  ab " gives "ab", and a box of spaces alone gives
// "".
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
}  // namespace

// EditedSymbol is set by openRuleEditor. Any value but "a" or "b" gives null, which every caller
// below checks except openRuleEditor, where the symbol has already been forced to a or b.
SymbolRules* Studio::editedRules() {
  if (state.EditedSymbol == "a") return &state.RulesA;
  if (state.EditedSymbol == "b") return &state.RulesB;
  return nullptr;
}

void Studio::openRuleEditor(char symbol) {
  settleWait();
  // Any symbol other than 'b' is treated as 'a', so editedRules is never null further down.
  symbol = symbol == 'b' ? 'b' : 'a';
  // The Grammar window stays disabled while the editor is open; setStochasticRules enables it
  // again through bringBack.
  grammar.Enabled = false;
  state.EditedSymbol = std::string(1, symbol);
  RuleEditorWindow& e = ruleEditor;
  e.Symbol = symbol;
  e.Caption = std::string("Edit rule ") + symbol;
  // What the Grammar window shows, launched or not.
  e.Standard = symbol == 'a' ? grammar.TextA : grammar.TextB;
  const SymbolRules& rules = *editedRules();
  // The editor starts from the stored stochastic rules and context ticks, not from an earlier
  // editing session.
  std::copy(rules.StochasticRule.begin(), rules.StochasticRule.end(), e.Stochastic.begin());
  e.SetAEnabled = symbol == 'a';
  e.SetBEnabled = symbol == 'b';
  std::copy(rules.ContextEnabled.begin(), rules.ContextEnabled.end(), e.ContextOn.begin());
  bringUp(e);
}

void Studio::copyStandardToStochastic(int row) {
  if (row < 0 || row >= kSteps) return;
  ruleEditor.Stochastic[static_cast<size_t>(row)] = ruleEditor.Standard[static_cast<size_t>(row)];
}

void Studio::copyAllStandardToStochastic() { ruleEditor.Stochastic = ruleEditor.Standard; }

void Studio::copyFirstStochasticDown() {
  // Row 0's rule is copied into every later row; row 0 itself is left as it is.
  std::fill(ruleEditor.Stochastic.begin() + 1, ruleEditor.Stochastic.end(), ruleEditor.Stochastic[0]);
}

void Studio::setStochasticRules(char symbol) {
  // The rules are chosen by the button's symbol, not by EditedSymbol: any symbol but 'b' writes
  // into a's rules.
  SymbolRules& rules = symbol == 'b' ? state.RulesB : state.RulesA;
  std::copy(ruleEditor.Stochastic.begin(), ruleEditor.Stochastic.end(), rules.StochasticRule.begin());
  ruleEditor.Visible = false;
  bringBack(grammar);
}

void Studio::openContextEditor(int step) {
  if (step < 0 || step >= kSteps) return;
  // The rule editor stays disabled until applyContextRules or disableContextRules brings it back;
  // EditedStep tells both of them which step is meant.
  ruleEditor.Enabled = false;
  state.EditedStep = static_cast<int16_t>(step);
  ContextEditorWindow& c = contextEditor;
  c.Caption = "Context sensitive rule. Symbol: " + state.EditedSymbol + " Step: " + std::to_string(step);
  c.CRuleS = ruleEditor.Standard[static_cast<size_t>(step)];
  // With no edited symbol, the boxes keep whatever they showed before, and only the caption and
  // CRuleS change.
  if (const SymbolRules* rules = editedRules()) {
    for (size_t j = 0; j < kContextRules; ++j) {
      const ContextRule& rule = rules->ContextRules[static_cast<size_t>(step)][j];
      c.TokenLeft[j] = rule.LeftToken;
      c.TokenRight[j] = rule.RightToken;
      c.Production[j] = rule.Production;
    }
  }
  bringUp(c);
}

void Studio::storeContextRules(int step) {
  SymbolRules* rules = editedRules();
  if (!rules || step < 0 || step >= kSteps) return;
  for (size_t j = 0; j < kContextRules; ++j) {
    ContextRule& rule = rules->ContextRules[static_cast<size_t>(step)][j];
    rule.LeftToken = contextEditor.TokenLeft[j];
    rule.RightToken = contextEditor.TokenRight[j];
    rule.Production = contextEditor.Production[j];
  }
}

void Studio::applyContextRules() {
  const int step = state.EditedStep;
  if (SymbolRules* rules = editedRules(); rules && step >= 0 && step < kSteps) {
    storeContextRules(step);
    // The tick is set both in the rules and in the editor's ContextOn, so the rule editor shows
    // the change at once.
    rules->ContextEnabled[static_cast<size_t>(step)] = true;
    ruleEditor.ContextOn[static_cast<size_t>(step)] = true;
  }
  contextEditor.Visible = false;
  bringBack(ruleEditor);
}

void Studio::disableContextRules() {
  const int step = state.EditedStep;
  if (SymbolRules* rules = editedRules(); rules && step >= 0 && step < kSteps) {
    // The rules that were typed stay stored; only the step's use of them is switched off.
    rules->ContextEnabled[static_cast<size_t>(step)] = false;
    ruleEditor.ContextOn[static_cast<size_t>(step)] = false;
  }
  contextEditor.Visible = false;
  bringBack(ruleEditor);
}

// Copying stores the boxes into another step but does not turn that step's context rules on.
void Studio::copyContextRulesTo(int step) { storeContextRules(step); }

void Studio::copyContextRulesToAll() {
  for (int step = 0; step < kSteps; ++step) storeContextRules(step);
}

void Studio::resetContextRules() {
  ContextEditorWindow& c = contextEditor;
  // The boxes are only trimmed here; their contents are otherwise kept.
  for (auto* boxes : {&c.TokenLeft, &c.TokenRight, &c.Production}) {
    for (std::string& box : *boxes) box = Trimmed(box);
  }
}

}  // namespace veltrin
