#include "grammar/grammar_files.h"

#include <cmath>

#include "common/number_text.h"

namespace veltrin {

namespace {

bool HasLineBreak(const std::string& s) {
  return s.find_first_of("\r\n") != std::string::npos;
}

// Collects lines, remembering the first text that cannot stand on one line.
class LineWriter {
 public:
  void Text(const std::string& s, const std::string& what) {
    if (problem_.empty() && HasLineBreak(s)) problem_ = what + " holds a line break";
    lines_.push_back(s);
  }
  void Separator() { lines_.emplace_back(" "); }
  void Number(double v) { lines_.push_back(PrintedNumber(v)); }
  Result<std::vector<std::string>> Done() {
    if (!problem_.empty()) return Result<std::vector<std::string>>::Fail(problem_);
    return std::move(lines_);
  }

 private:
  std::vector<std::string> lines_;
  std::string problem_;
};

void WriteSteps(LineWriter& w, const StepTexts& t, const std::string& what) {
  for (int k = 0; k < kSteps; ++k) w.Text(t[static_cast<size_t>(k)], what + " of step " + std::to_string(k));
}

void WriteContext(LineWriter& w, const StepContextRules& rules, char symbol) {
  for (int k = 0; k < kSteps; ++k) {
    for (int j = 0; j < kContextRules; ++j) {
      const ContextRule& r = rules[static_cast<size_t>(k)][static_cast<size_t>(j)];
      const std::string what =
          std::string("context rule ") + std::to_string(j + 1) + " of " + symbol + ", step " + std::to_string(k);
      w.Text(r.LeftToken, what);
      w.Text(r.RightToken, what);
      w.Text(r.Production, what);
    }
  }
}

}  // namespace

Result<std::vector<std::string>> GrammarFileLines(const GrammarFileContent& c) {
  LineWriter w;
  w.Text(c.axiom, "the axiom");
  w.Separator();
  WriteSteps(w, c.rulesA, "the rule of a");
  w.Separator();
  WriteSteps(w, c.stochasticA, "the stochastic rule of a");
  w.Separator();
  WriteContext(w, c.contextA, 'a');
  w.Separator();
  WriteSteps(w, c.rulesB, "the rule of b");
  w.Separator();
  WriteSteps(w, c.stochasticB, "the stochastic rule of b");
  w.Separator();
  WriteContext(w, c.contextB, 'b');
  w.Separator();
  w.Text(c.macro, "the macro");
  w.Separator();
  w.Text(c.lengthR, "the length of R");
  for (const std::string& s : c.symbolsR) w.Text(s, "a symbol of R");
  w.Separator();
  w.Text(c.lengthS, "the length of S");
  for (const std::string& s : c.symbolsS) w.Text(s, "a symbol of S");
  w.Separator();
  w.Number(c.size);
  w.Separator();
  w.Number(c.decay);
  w.Separator();
  w.Number(c.angle);
  w.Separator();
  w.Number(c.fixedAngle);
  w.Separator();
  w.Number(c.randomAngle);
  return w.Done();
}

Result<GrammarFileContent> ParseGrammarFile(const std::vector<std::string>& lines) {
  if (lines.size() < kGrammarFileLines) {
    return Result<GrammarFileContent>::Fail("it has " + std::to_string(lines.size()) + " lines; a grammar file has " +
                                            std::to_string(kGrammarFileLines));
  }
  // line(n) is line n counted from 1, as the layout numbers them.
  auto line = [&](size_t n) -> const std::string& { return lines[n - 1]; };
  GrammarFileContent c;
  c.axiom = line(1);
  for (size_t k = 0; k < kSteps; ++k) {
    c.rulesA[k] = line(3 + k);
    c.stochasticA[k] = line(11 + k);
    c.rulesB[k] = line(125 + k);
    c.stochasticB[k] = line(133 + k);
  }
  for (size_t k = 0; k < kSteps; ++k) {
    for (size_t j = 0; j < kContextRules; ++j) {
      const size_t at = k * 15 + j * 3;
      c.contextA[k][j] = {line(19 + at), line(20 + at), line(21 + at)};
      c.contextB[k][j] = {line(141 + at), line(142 + at), line(143 + at)};
    }
  }
  c.macro = line(247);
  c.lengthR = line(249);
  c.lengthS = line(257);
  for (size_t i = 0; i < 6; ++i) {
    c.symbolsR[i] = line(250 + i);
    c.symbolsS[i] = line(258 + i);
  }
  c.size = LeadingNumber(line(265));
  c.decay = LeadingNumber(line(267));
  c.angle = LeadingNumber(line(269));
  c.fixedAngle = LeadingNumber(line(271));
  c.randomAngle = LeadingNumber(line(273));
  return c;
}

bool RefusedInSubSystem(char c) {
  switch (c) {
    case '+':
    case '-':
    case '<':
    case '>':
    case '/':
    case '\\':
    case 'T':
    case 'P':
    case 'D':
    case 'M':
    case 'R':
    case 'S':
      return true;
    default:
      return false;
  }
}

Result<std::vector<std::string>> SubSystemFileLines(const SubSystemFileContent& c) {
  LineWriter w;
  w.Text(c.text, "the expanded string");
  for (double v : {c.kindA, c.kindB, c.kindP, c.size, c.decay, c.angle}) w.Number(v);
  return w.Done();
}

Result<SubSystemSlot> ParseSubSystemFile(const std::vector<std::string>& lines, char* refused) {
  using R = Result<SubSystemSlot>;
  *refused = 0;
  if (lines.empty()) return R::Fail("the file is empty; a sub-system file has 7 lines");
  for (char c : lines[0]) {
    if (RefusedInSubSystem(c)) {
      *refused = c;
      return R::Fail(std::string("it holds the symbol ") + c);
    }
  }
  // Empty lines at the end are harmless; more text is another kind of file (a grammar file has
  // 273 lines), whose numbers would be misread as object kinds and sizes.
  size_t used = lines.size();
  while (used > kSubSystemFileLines && lines[used - 1].empty()) --used;
  if (used != kSubSystemFileLines) {
    return R::Fail("it has " + std::to_string(used) + " lines; a sub-system file has 7");
  }
  SubSystemSlot slot;
  slot.SubSystemString = lines[0];
  const std::array<size_t, 3> kindLines = {1, 2, 3};
  const std::array<size_t, 3> kindEntries = {0, 1, 5};
  for (size_t k = 0; k < 3; ++k) {
    auto kind = RoundToInt16(LeadingNumber(lines[kindLines[k]]));
    if (!kind) {
      return R::Fail("line " + std::to_string(kindLines[k] + 1) + " (" + lines[kindLines[k]] +
                     ") is not an object number from -32768 to 32767");
    }
    slot.SubObjectKinds[kindEntries[k]] = *kind;
  }
  slot.SubSize = LeadingNumber(lines[4]);
  slot.SubDecay = LeadingNumber(lines[5]);
  slot.SubAngle = LeadingNumber(lines[6]);
  return slot;
}

}  // namespace veltrin
