#pragma once
// The grammar file (273 lines), the sub-system file (7 lines) and the string file.

#include <array>
#include <string>
#include <vector>

#include "common/result.h"
#include "grammar/design_state.h"

namespace veltrin {

inline constexpr size_t kGrammarFileLines = 273;
inline constexpr size_t kSubSystemFileLines = 7;

// What a grammar file holds.
struct GrammarFileContent {
  std::string axiom;
  StepTexts rulesA, rulesB;
  StepTexts stochasticA, stochasticB;
  StepContextRules contextA, contextB;
  std::string macro;
  std::string lengthR;
  std::array<std::string, 6> symbolsR;
  std::string lengthS;
  std::array<std::string, 6> symbolsS;
  double size = 0, decay = 0, angle = 0, fixedAngle = 0, randomAngle = 0;
};

// The 273 lines, numbers as printed numbers. Fails when a text holds a line break, which
// would shift every later line.
Result<std::vector<std::string>> GrammarFileLines(const GrammarFileContent& content);
// Reads the 273 lines, all or nothing. Fails, naming the first line that is wrong, when a
// separator line is not a single blank or a number line holds no number (a text file of
// another kind), when there are fewer lines, or when text follows them.
Result<GrammarFileContent> ParseGrammarFile(const std::vector<std::string>& lines);

// Symbols a sub-system may not hold: the rotations and the functions.
bool RefusedInSubSystem(char c);

struct SubSystemFileContent {
  std::string text;
  double kindA = 0, kindB = 0, kindP = 0;
  double size = 0, decay = 0, angle = 0;
};

Result<std::vector<std::string>> SubSystemFileLines(const SubSystemFileContent& content);

// The slot a sub-system file fills. refused is set to the first refused symbol of line 1, and
// nothing else is read then.
Result<SubSystemSlot> ParseSubSystemFile(const std::vector<std::string>& lines, char* refused);

}  // namespace veltrin
