#pragma once
// The single in-memory design: the launched grammar, the rule tables of a and b, the
// random-function state, the two sub-system slots and the drawing parameters and switches.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace veltrin {

inline constexpr int kSteps = 7;         // rewriting steps 0..6 of every rule table
inline constexpr int kContextRules = 5;  // context rules per step
inline constexpr int kObjectKinds = 26;  // object kinds 0..25

struct ContextRule {
  std::string LeftToken;
  std::string RightToken;
  std::string Production;
  bool operator==(const ContextRule&) const = default;
};

using StepTexts = std::array<std::string, kSteps>;
using StepContextRules = std::array<std::array<ContextRule, kContextRules>, kSteps>;

// The rules of one rewritable symbol (a or b).
struct SymbolRules {
  StepTexts StandardRule;
  StepTexts StochasticRule;
  StepContextRules ContextRules;
  std::array<bool, kSteps> ContextEnabled{};
  int16_t ObjectKind = 1;
  bool operator==(const SymbolRules&) const = default;
};

// Start tables: every step gets the same five context rules; the productions are the symbol.
SymbolRules StartRules(char symbol);

// The rule of a pass is entry min(pass, 6) of a seven-step table.
template <class T>
const T& RuleForPass(const std::array<T, kSteps>& table, int pass) {
  return table[static_cast<size_t>(std::clamp(pass, 0, kSteps - 1))];
}

enum class SlotId { A = 0, B = 1 };

// A loaded sub-system (slot A or B).
struct SubSystemSlot {
  std::string SubSystemString;
  std::array<int16_t, 6> SubObjectKinds{};  // 0: a, 1: b, 5: p; 2..4 hold 0
  double SubSize = 0;
  double SubDecay = 0;
  double SubAngle = 0;
  bool operator==(const SubSystemSlot&) const = default;
};

struct DesignState {
  // Grammar.
  std::string Axiom;
  SymbolRules RulesA = StartRules('a');
  SymbolRules RulesB = StartRules('b');
  std::string MacroText;
  std::string EmptyContextText, EmptyContextTextA, EmptyContextTextB;
  bool AllowRandomLengthR = false, AllowRandomLengthS = false;
  std::string LastRandomR, LastRandomS;
  int16_t LastRandomLength = 0;
  int16_t LastPassIndex = -1;
  std::string SystemString;

  // Objects.
  int16_t ObjectKindP = 4;
  int16_t ObjectKindG = 0;

  // Drawing parameters.
  double Size = 50, BaseSize = 50, Angle = 30;
  double FixedAngle = 90, RandomAngle = 5, SpaceValue = 25, Decay = 5;
  bool AutoSize = false, AutoAngle = false;
  int16_t AutoSizeDirection = 0, AutoAngleDirection = 0;

  // Switches.
  bool ExportPov = false, ExportMaxScript = false, SaveSubSystem = false, ShowAxes = false;
  int16_t ProjectionMode = 0;
  bool BitmapZBuffer = false, AffectZBuffer = false, AffectSize = false, AffectRGB = false;

  // Walk range and counters.
  double DrawFrom = 0, DrawTo = 0;
  double ObjectCounter = 0;
  double InputWaitCounter = 0;

  // Sub-systems and their star rules.
  std::string ParamRuleA, ParamRuleB, ParamRulePG, ParamRuleSubA, ParamRuleSubB;
  std::array<SubSystemSlot, 2> Slots;
  SubSystemSlot& Slot(SlotId id) { return Slots[static_cast<size_t>(id)]; }
  const SubSystemSlot& Slot(SlotId id) const { return Slots[static_cast<size_t>(id)]; }

  // Editing targets.
  int16_t SizeTarget = 0;       // 0 main, 1 A, 2 B
  std::string SubSystemTarget;  // "a" or "b"
  std::string EditedSymbol;     // "a" or "b"
  int16_t EditedStep = 0;

  SymbolRules& Rules(char symbol) { return symbol == 'b' ? RulesB : RulesA; }
  const SymbolRules& Rules(char symbol) const { return symbol == 'b' ? RulesB : RulesA; }

  bool operator==(const DesignState&) const = default;
};

}  // namespace veltrin
