#include "grammar/grammar_files.h"

#include <cmath>

#include "common/number_text.h"

namespace veltrin {

namespace {

bool HasLineBreak(const std::string& s) {
  return s.find_first_of("\r\n") != std::string::npos;
}

// The grammar file's layout, line by line, for saving and loading alike: a visitor is handed
// every field of the content in file order, and a separator line (" ") between the groups.
template <class Visitor, class Content>
void VisitGrammarLayout(Visitor& v, Content& c) {
  auto steps = [&v](auto& texts, const std::string& what) {
    for (int k = 0; k < kSteps; ++k) v.Text(texts[static_cast<size_t>(k)], what + " of step " + std::to_string(k));
  };
  auto context = [&v](auto& rules, char symbol) {
    for (int k = 0; k < kSteps; ++k) {
      for (int j = 0; j < kContextRules; ++j) {
        auto& r = rules[static_cast<size_t>(k)][static_cast<size_t>(j)];
        const std::string what =
            std::string("context rule ") + std::to_string(j + 1) + " of " + symbol + ", step " + std::to_string(k);
        v.Text(r.LeftToken, what);
        v.Text(r.RightToken, what);
        v.Text(r.Production, what);
      }
    }
  };
  v.Text(c.axiom, "the axiom");
  v.Separator();
  steps(c.rulesA, "the rule of a");
  v.Separator();
  steps(c.stochasticA, "the stochastic rule of a");
  v.Separator();
  context(c.contextA, 'a');
  v.Separator();
  steps(c.rulesB, "the rule of b");
  v.Separator();
  steps(c.stochasticB, "the stochastic rule of b");
  v.Separator();
  context(c.contextB, 'b');
  v.Separator();
  v.Text(c.macro, "the macro");
  v.Separator();
  v.Text(c.lengthR, "the length of R");
  for (auto& s : c.symbolsR) v.Text(s, "a symbol of R");
  v.Separator();
  v.Text(c.lengthS, "the length of S");
  for (auto& s : c.symbolsS) v.Text(s, "a symbol of S");
  for (auto* number : {&c.size, &c.decay, &c.angle, &c.fixedAngle, &c.randomAngle}) {
    v.Separator();
    v.Number(*number);
  }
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

// Takes the lines back in the same order; the caller checks that there are enough.
class LineReader {
 public:
  explicit LineReader(const std::vector<std::string>& lines) : lines_(lines) {}
  void Text(std::string& s, const std::string&) { s = lines_[next_++]; }
  void Separator() { ++next_; }
  void Number(double& v) { v = LeadingNumber(lines_[next_++]); }

 private:
  const std::vector<std::string>& lines_;
  size_t next_ = 0;
};

}  // namespace

Result<std::vector<std::string>> GrammarFileLines(const GrammarFileContent& c) {
  LineWriter w;
  VisitGrammarLayout(w, c);
  return w.Done();
}

Result<GrammarFileContent> ParseGrammarFile(const std::vector<std::string>& lines) {
  if (lines.size() < kGrammarFileLines) {
    return Result<GrammarFileContent>::Fail("it has " + std::to_string(lines.size()) + " lines; a grammar file has " +
                                            std::to_string(kGrammarFileLines));
  }
  GrammarFileContent c;
  LineReader r(lines);
  VisitGrammarLayout(r, c);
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
