#include "grammar/grammar_files.h"

#include <cmath>
#include <string_view>

#include "common/number_text.h"

namespace veltrin {

namespace {

bool HasLineBreak(const std::string& s) {
  return s.find_first_of("\r\n") != std::string::npos;
}

// Whether a line holds a number and nothing else: blanks, an optional sign, digits with an
// optional "." and exponent, blanks. A number beyond the range of a double is a number too
// (it reads as 0, as everywhere), so any number the program printed loads again.
bool IsNumberLine(std::string_view line) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t i = 0;
  while (i < line.size() && blank(line[i])) ++i;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
  size_t digits = 0;
  while (i < line.size() && digit(line[i])) ++i, ++digits;
  if (i < line.size() && line[i] == '.') {
    ++i;
    while (i < line.size() && digit(line[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < line.size() && (line[i] == 'e' || line[i] == 'E')) {
    ++i;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
    size_t exponent = 0;
    while (i < line.size() && digit(line[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  while (i < line.size() && blank(line[i])) ++i;
  return i == line.size();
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
  v.Separator();
  v.Number(c.size, "the size");
  v.Separator();
  v.Number(c.decay, "the decay");
  v.Separator();
  v.Number(c.angle, "the angle");
  v.Separator();
  v.Number(c.fixedAngle, "the fixed angle");
  v.Separator();
  v.Number(c.randomAngle, "the random angle");
}

// Collects lines, remembering the first text that cannot stand on one line.
class LineWriter {
 public:
  void Text(const std::string& s, const std::string& what) {
    if (problem_.empty() && HasLineBreak(s)) problem_ = what + " holds a line break";
    lines_.push_back(s);
  }
  void Separator() { lines_.emplace_back(" "); }
  void Number(double v, const char*) { lines_.push_back(PrintedNumber(v)); }
  Result<std::vector<std::string>> Done() {
    if (!problem_.empty()) return Result<std::vector<std::string>>::Fail(problem_);
    return std::move(lines_);
  }

 private:
  std::vector<std::string> lines_;
  std::string problem_;
};

// Takes the lines back in the same order, checking the lines whose form is fixed: a separator
// holds a single blank and a number line a number. A text file of another kind fails here, at
// its first line that does not fit, instead of scattering its lines over the boxes.
class LineReader {
 public:
  explicit LineReader(const std::vector<std::string>& lines) : lines_(lines) {}
  void Text(std::string& s, const std::string&) {
    if (const std::string* line = Next()) s = *line;
  }
  void Separator() {
    const std::string* line = Next();
    if (line && *line != " ") Wrong(*line, "a separator line (a single blank)");
  }
  void Number(double& v, const char* what) {
    const std::string* line = Next();
    if (!line) return;
    if (IsNumberLine(*line)) {
      v = LeadingNumber(*line);
    } else {
      Wrong(*line, std::string("a number (") + what + ")");
    }
  }
  // Why the lines are not a grammar file; empty when they are.
  std::string Problem() const {
    if (!problem_.empty()) return problem_;
    if (next_ > lines_.size()) {
      return "it has " + std::to_string(lines_.size()) + " lines; a grammar file has " +
             std::to_string(kGrammarFileLines);
    }
    return {};
  }

 private:
  const std::string* Next() {
    const size_t at = next_++;
    return at < lines_.size() ? &lines_[at] : nullptr;
  }
  void Wrong(const std::string& line, const std::string& expected) {
    if (!problem_.empty()) return;
    problem_ = "line " + std::to_string(next_) + " is " + Quoted(line) + " where a grammar file has " + expected;
  }
  static std::string Quoted(const std::string& line) {
    if (line.empty()) return "empty";
    constexpr size_t kShown = 40;
    if (line.size() <= kShown) return "\"" + line + "\"";
    return "\"" + line.substr(0, kShown) + "...\"";
  }

  const std::vector<std::string>& lines_;
  size_t next_ = 0;
  std::string problem_;
};

}  // namespace

Result<std::vector<std::string>> GrammarFileLines(const GrammarFileContent& c) {
  LineWriter w;
  VisitGrammarLayout(w, c);
  return w.Done();
}

Result<GrammarFileContent> ParseGrammarFile(const std::vector<std::string>& lines) {
  using R = Result<GrammarFileContent>;
  GrammarFileContent c;
  LineReader r(lines);
  VisitGrammarLayout(r, c);
  if (std::string problem = r.Problem(); !problem.empty()) return R::Fail(problem);
  // Empty lines at the end are harmless (an editor may add one); more text means the file
  // is something else that merely starts like a grammar.
  for (size_t i = kGrammarFileLines; i < lines.size(); ++i) {
    if (!lines[i].empty()) {
      return R::Fail("line " + std::to_string(i + 1) + " holds text after the " + std::to_string(kGrammarFileLines) +
                     " lines of a grammar file");
    }
  }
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
  for (double v : {c.kindA, c.kindB, c.kindP, c.size, c.decay, c.angle}) w.Number(v, "");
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
