/*
 * Reads a sweep plan's text into a SweepPlan and refuses the first doubtful line with the plan's
 * file and line number. It also answers how many variants the axes make and which value each
 * variant takes on each axis. ParseSweepPlan passes each line to a Reader, which splits it into
 * words and sends it to the handler for its first word. The handlers share the plan being built
 * and the record of set flags, so a flag cannot be both set and varied, nor a base file both named
 * and varied, whichever line comes first. Each flag and value is checked by parsing it the way
 * veltrin-batch will.
 */
#include "cli/sweep_plan.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "cli/batch_plan.h"
#include "cli/flag_values.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "studio/windows.h"

namespace veltrin {

namespace {

// Flags a plan may not set: the sweep gives each variant its own home, report and picture,
// and these name them or silence them.
const char* Reserved(const std::string& flag) {
  // The lookup uses the flag's table name, so "--home=x" is caught as well as "--home x". The
  // reason text follows "is not for a plan:" in the refusal.
  static const std::vector<std::pair<std::string, const char*>> reserved = {
      {"--home", "each variant has its own home folder"},
      {"--report", "the sweep keeps each variant's report"},
      {"--quiet", "the sweep keeps each variant's report"},
      {"--progress", "the sweep shows its own progress"},
      {"--canvas", "the sweep names each variant's canvas picture"},
      {"--grammar", "name it on a grammar line"},
      {"--project", "name it on a project line"},
      {"--save-project", "each variant saves its own project"},
      {"--mesh", "ask for it on a write line (glb, obj or stl)"},
      {"--view-png", "ask for it on a write line (view)"},
      {"--render", "every variant would render into the same file"},
      {"--help", "it runs nothing"},
      {"--sweep", "a sweep does not hold sweeps"},
      {"--out", "a sweep does not hold sweeps"},
      {"--run", "a sweep does not hold sweeps"},
      {"--resume", "a sweep does not hold sweeps"},
      {"--sshloginfile", "a sweep does not hold sweeps"},
      {"-j", "a sweep does not hold sweeps"},
  };
  for (const auto& [name, why] : reserved)
    if (name == flag) return why;
  return nullptr;
}

// A word matches a flag whole ("--seed"), or as NAME=VALUE when the flag takes a value: "--seed=7"
// finds --seed with *inlineValue true. A flag without a value never matches with "=", and null
// means that no flag fits.
const FlagEntry* FindFlag(const std::string& word, bool* inlineValue) {
  for (const FlagEntry& f : BatchFlags()) {
    const std::string name = f.name;
    if (word == name) {
      *inlineValue = false;
      return &f;
    }
    if (f.argument && word.size() > name.size() && word.compare(0, name.size(), name) == 0 &&
        word[name.size()] == '=') {
      *inlineValue = true;
      return &f;
    }
  }
  return nullptr;
}

// Only these placeholders make an axis numeric, and only a numeric axis accepts FROM..TO ranges
// and comma lists.
bool IsNumeric(const FlagEntry& f) {
  const std::string argument = f.argument ? f.argument : "";
  return argument == "N" || argument == "V" || argument == "K" || argument == "N|All";
}

// Checks one flag with one value the way veltrin-batch will read it.
std::string CheckFlagValue(const std::string& flag, const std::string& value) {
  // The flag and value are parsed alone as a two-word command line. An empty result means
  // accepted; otherwise it is the parser's own message.
  Result<BatchPlan> parsed = ParseBatchArguments({flag, value});
  return parsed.ok() ? std::string() : parsed.error();
}

// line is the 1-based number of the line being read, and ParseSweepPlan advances it before each
// Line call. setFlagLines holds each flag named on a set line with that line's number, so Vary can
// refuse to make it an axis.
struct Reader {
  std::filesystem::path file;
  std::filesystem::path folder;
  SweepPlan plan;
  int line = 0;
  std::vector<std::pair<std::string, int>> setFlagLines;

  Status Refuse(const std::string& why) const {
    return Status::Fail(file.string() + ":" + std::to_string(line) + ": " + why);
  }

  // kind: "grammar" or "project".
  Status InputFile(const std::string& kind, const std::string& name, std::filesystem::path* path) const {
    // A relative name is taken from the plan's folder, not the working folder. The error_code form
    // turns a missing or unreachable file into a refusal instead of an exception.
    std::filesystem::path p(name);
    if (p.is_relative()) p = folder / p;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return Refuse("no " + kind + " file " + p.string());
    *path = p;
    return {};
  }

  // A grammar or project line: the base design's file.
  Status Base(const std::vector<std::string>& words) {
    const std::string& kind = words[0];
    // base refers into the plan, so InputFile writes the resolved path straight into plan.grammar
    // or plan.project.
    std::filesystem::path& base = kind == "grammar" ? plan.grammar : plan.project;
    if (words.size() != 2) return Refuse("a " + kind + " line names one file (vary " + kind + " names several)");
    if (!base.empty()) return Refuse("the " + kind + " is named twice");
    for (const SweepAxis& a : plan.axes)
      if (a.flag == "--" + kind)
        return Refuse("the " + kind + " is an axis already (line " + std::to_string(a.line) + ")");
    return InputFile(kind, words[1], &base);
  }

  Status Set(const std::vector<std::string>& words) {
    if (words.size() < 2) return Refuse("a set line names batch flags");
    std::vector<std::string> flags(words.begin() + 1, words.end());
    for (size_t i = 0; i < flags.size(); ++i) {
      bool inlineValue = false;
      const FlagEntry* entry = FindFlag(flags[i], &inlineValue);
      if (!entry) return Refuse("unknown flag " + flags[i]);
      if (const char* why = Reserved(entry->name))
        return Refuse(std::string(entry->name) + " is not for a plan: " + why);
      for (const SweepAxis& a : plan.axes)
        if (a.flag == entry->name) return Refuse(a.flag + " is an axis already (line " + std::to_string(a.line) + ")");
      setFlagLines.emplace_back(entry->name, line);
      // A flag that takes a value and got none through "=" consumes the next word. In "set --seed
      // 7", the 7 is therefore not read as a flag, while "--seed=7" takes nothing more.
      if (entry->argument && !inlineValue) ++i;
    }
    // The whole line is parsed together, so a value missing at the line's end is refused with the
    // parser's message before the flags join plan.flags.
    Result<BatchPlan> parsed = ParseBatchArguments(flags);
    if (!parsed.ok()) return Refuse(parsed.error());
    plan.flags.insert(plan.flags.end(), flags.begin(), flags.end());
    return {};
  }

  Status Range(SweepAxis& axis, const std::string& range, const std::vector<std::string>& rest) {
    const size_t dots = range.find("..");
    auto from = ExactNumber(range.substr(0, dots));
    auto to = ExactNumber(range.substr(dots + 2));
    if (!from || !to) return Refuse("a range reads FROM..TO with two numbers, not " + range);
    double step = 1;
    if (!rest.empty()) {
      auto s = rest.size() == 2 && rest[0] == "step" ? ExactNumber(rest[1]) : std::nullopt;
      if (!s) return Refuse("after a range comes nothing or \"step S\" with a number S");
      step = *s;
    }
    if (step == 0 || !std::isfinite(step)) return Refuse("a step of 0 never reaches the end of the range");
    // Whole numbers are counted as such: seeds go up to 2^62, past what a double holds exactly.
    const auto wholeFrom = IntegerValue(range.substr(0, dots), -(1LL << 62), 1LL << 62);
    const auto wholeTo = IntegerValue(range.substr(dots + 2), -(1LL << 62), 1LL << 62);
    const auto wholeStep = rest.empty() ? std::optional<long long>(1) : IntegerValue(rest[1], -(1LL << 62), 1LL << 62);
    // When FROM, TO and STEP all read as whole numbers within plus or minus 2^62, the count and
    // the values come from integer arithmetic. Otherwise they come from doubles: "0..1 step 0.25"
    // gives 0, 0.25, 0.5, 0.75 and 1.
    const bool whole = wholeFrom && wholeTo && wholeStep;
    // How many steps fit from FROM to TO, or -1 when the step leads away from TO.
    double steps = (*to - *from) / step;
    // "1..10 step 3" has a distance of 9 and a stride of 3, so there are 3 steps and the values
    // are 1, 4, 7 and 10. The division drops a remainder, so "1..11 step 3" also stops at 10.
    if (whole) {
      const bool up = *wholeStep > 0;
      if (up ? *wholeTo < *wholeFrom : *wholeTo > *wholeFrom) {
        steps = -1;
      } else {
        // The distance fits an unsigned 64-bit number even from -2^62 to 2^62.
        const unsigned long long distance =
            up ? static_cast<unsigned long long>(*wholeTo) - static_cast<unsigned long long>(*wholeFrom)
               : static_cast<unsigned long long>(*wholeFrom) - static_cast<unsigned long long>(*wholeTo);
        const unsigned long long stride = static_cast<unsigned long long>(up ? *wholeStep : -*wholeStep);
        steps = static_cast<double>(distance / stride);
      }
    }
    // A step that leads away from TO makes steps negative, and the range is refused: "5..1" with
    // step 1 gives -1. The small tolerance keeps a rounding error just below 0 from refusing a
    // one-value range.
    if (steps < -1e-9) return Refuse("the range " + range + " with step " + NumberText(step) + " is empty");
    // The range alone is checked before any value is built, so a huge range costs nothing. The
    // product over all axes is checked again in Vary.
    if (steps + 1 > static_cast<double>(kSweepLimit))
      return Refuse("the range " + range + " alone makes more than " + std::to_string(kSweepLimit) + " variants");
    // The 1e-9 lets a double such as 2.9999999999 still count as 3 steps. One is added because
    // both ends belong to the range.
    const size_t count = static_cast<size_t>(std::floor(steps + 1e-9)) + 1;
    // Each value is FROM plus i times STEP, not a running sum, so a double range gathers no
    // accumulated error.
    for (size_t i = 0; i < count; ++i) {
      if (whole)
        axis.values.push_back(std::to_string(*wholeFrom + static_cast<long long>(i) * *wholeStep));
      else
        axis.values.push_back(NumberText(*from + static_cast<double>(i) * step));
    }
    return {};
  }

  Status Vary(const std::vector<std::string>& words) {
    if (words.size() < 3) return Refuse("a vary line names a flag (or grammar, or project) and its values");
    SweepAxis axis;
    axis.line = line;
    // Leading dashes are dropped, so "vary grammar" and "vary --grammar" both name the grammar
    // axis.
    const std::string kind = words[1].substr(words[1].find_first_not_of('-'));
    if (kind == "grammar" || kind == "project") {
      if (!(kind == "grammar" ? plan.grammar : plan.project).empty())
        return Refuse("the " + kind + " is named on a " + kind + " line already");
      axis.name = kind;
      axis.flag = "--" + kind;
      axis.file = true;
      // Each file is resolved like a grammar line's file. The values keep full paths for the jobs,
      // and the labels keep only file names for the page.
      for (size_t i = 2; i < words.size(); ++i) {
        std::filesystem::path p;
        if (Status s = InputFile(kind, words[i], &p); !s.ok()) return s;
        axis.values.push_back(p.string());
        axis.labels.push_back(std::filesystem::path(words[i]).filename().string());
      }
    } else {
      bool inlineValue = false;
      const FlagEntry* entry = FindFlag(words[1], &inlineValue);
      if (!entry || inlineValue) return Refuse("unknown flag " + words[1]);
      if (!entry->argument) return Refuse(words[1] + " takes no value to vary");
      if (const char* why = Reserved(entry->name)) return Refuse(words[1] + " is not for a plan: " + why);
      axis.flag = entry->name;
      axis.name = axis.flag.substr(axis.flag.find_first_not_of('-'));
      axis.numeric = IsNumeric(*entry);
      std::vector<std::string> rest(words.begin() + 2, words.end());
      // A range needs a numeric flag whose first value word holds "..". The words after it go to
      // Range as the optional "step S".
      if (axis.numeric && rest[0].find("..") != std::string::npos) {
        if (Status s = Range(axis, rest[0], {rest.begin() + 1, rest.end()}); !s.ok()) return s;
      } else {
        for (const std::string& w : rest) {
          // Numbers may be listed with commas too: "3, 4, 5".
          size_t start = 0;
          // Numeric words are cut at commas and empty pieces are dropped, so the words "3,4," and
          // "5" give 3, 4 and 5. A non-numeric word stays whole, commas and all.
          while (start <= w.size()) {
            size_t end = axis.numeric ? w.find(',', start) : std::string::npos;
            if (end == std::string::npos) end = w.size();
            if (end > start) axis.values.push_back(w.substr(start, end - start));
            start = end + 1;
          }
        }
        if (axis.values.empty()) return Refuse("the list of " + words[1] + " is empty");
      }
      // Every value, whether listed or from a range, is checked alone. An unacceptable value is
      // refused here with the parser's message.
      for (const std::string& v : axis.values) {
        if (std::string bad = CheckFlagValue(axis.flag, v); !bad.empty()) return Refuse(bad);
      }
      axis.labels = axis.values;
      // Object kinds are shown by their names in the Grammar window's lists.
      if (axis.flag == "--object-a" || axis.flag == "--object-b") {
        // The flag still receives the bare number, while its label becomes the number, a blank and
        // the caption at that index.
        for (std::string& label : axis.labels) label += " " + std::string(kObjectCaptions[std::stoul(label)]);
      }
    }
    // These checks come after the values are built, so they cover file axes and flag axes alike.
    for (const SweepAxis& a : plan.axes)
      if (a.flag == axis.flag) return Refuse(axis.flag + " is an axis already (line " + std::to_string(a.line) + ")");
    for (const auto& [flag, at] : setFlagLines)
      if (flag == axis.flag) return Refuse(flag + " is set on line " + std::to_string(at) + " already");
    // Values are compared as text, so "3" and "3.0" count as different.
    std::set<std::string> seen;
    for (const std::string& v : axis.values)
      if (!seen.insert(v).second) return Refuse("the value " + v + " comes twice");
    plan.axes.push_back(std::move(axis));
    // The product is checked after the axis joins the plan. The refusal ends the whole parse, so
    // that plan is never returned.
    if (plan.Count() > kSweepLimit) {
      return Refuse("the axes make more than " + std::to_string(kSweepLimit) + " variants, the most a sweep takes");
    }
    return {};
  }

  Status Write(const std::vector<std::string>& words) {
    if (words.size() < 2) return Refuse("a write line names what to write: canvas, glb, obj, stl, pov or view");
    for (size_t i = 1; i < words.size(); ++i) {
      const std::string& w = words[i];
      if (w == "canvas") continue;  // always written
      if (w == "glb" || w == "obj" || w == "stl") {
        // Each format is kept once, with its dot, in the order it was first asked for: "write obj
        // glb obj" gives .obj and .glb.
        if (std::find(plan.meshFormats.begin(), plan.meshFormats.end(), "." + w) == plan.meshFormats.end())
          plan.meshFormats.push_back("." + w);
      } else if (w == "pov") {
        plan.pov = true;
      } else if (w == "view") {
        bool unused = false;
        // The line is refused when this build's flag table has no --view-png, so no variant is
        // sent a flag its batch would not know.
        if (!FindFlag("--view-png", &unused)) return Refuse("this veltrin-batch cannot write the 3D view's picture");
        plan.view = true;
      } else {
        return Refuse("cannot write " + w + ": the choices are canvas, glb, obj, stl, pov and view");
      }
    }
    return {};
  }

  Status Line(const std::string& text) {
    auto words = SplitWords(text);
    if (!words.ok()) return Refuse(words.error());
    // Blank lines and lines whose first word starts with # are skipped. A # later in the line is
    // an ordinary word.
    if (words->empty() || (*words)[0].starts_with("#")) return {};
    const std::string& key = (*words)[0];
    if (key == "grammar" || key == "project") return Base(*words);
    if (key == "set") return Set(*words);
    if (key == "vary") return Vary(*words);
    if (key == "write") return Write(*words);
    return Refuse("unknown line \"" + key + "\": a line starts with project, grammar, set, vary or write");
  }
};

}  // namespace

// The product is capped at kSweepLimit + 1, which still tells "too many". For example, axes of 40
// and 30 values give min(1200, 1001) = 1001, which Vary refuses.
size_t SweepPlan::Count() const {
  size_t n = 1;
  for (const SweepAxis& a : axes) {
    // Stays honest past the limit without overflowing.
    n = std::min(n * a.values.size(), kSweepLimit + 1);
  }
  return n;
}

// index is read as a mixed-radix number whose last digit belongs to the last axis. With axes of 3
// and 4 values, index 7 gives 7 % 4 = 3 on the second axis, then 7 / 4 = 1 on the first: {1, 3}.
std::vector<size_t> SweepPlan::Choice(size_t index) const {
  std::vector<size_t> choice(axes.size());
  for (size_t k = axes.size(); k-- > 0;) {
    choice[k] = index % axes[k].values.size();
    index /= axes[k].values.size();
  }
  return choice;
}

// A quote closes at the next copy of the same character. Everything between, blanks and the other
// quote kind included, joins the word without the quotes, and quoted and plain parts run together:
// ab"c d"e is the one word abc de.
Result<std::vector<std::string>> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    std::string word;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      if (line[i] == '"' || line[i] == '\'') {
        const size_t close = line.find(line[i], i + 1);
        if (close == std::string::npos) return Result<std::vector<std::string>>::Fail("a quote is not closed");
        word += line.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        word += line[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

// Reading stops at the first refused line. An empty parent path leaves relative file names
// relative to the working folder.
Result<SweepPlan> ParseSweepPlan(const std::vector<std::string>& lines, const std::filesystem::path& file) {
  Reader reader;
  reader.file = file;
  reader.folder = file.parent_path();
  reader.plan.file = file;
  for (const std::string& text : lines) {
    ++reader.line;
    if (Status s = reader.Line(text); !s.ok()) return s;
  }
  return reader.plan;
}

Result<SweepPlan> ReadSweepPlan(const std::filesystem::path& file) {
  TextLimits limits;
  // The plan is capped at 1 MiB and each line at 64 KiB.
  limits.maxFileBytes = size_t{1} << 20;
  limits.maxLineBytes = limits.maxFirstLineBytes = size_t{64} << 10;
  auto lines = ReadTextLines(file, limits);
  if (!lines.ok()) return Result<SweepPlan>::Fail("cannot read the plan " + file.string() + ": " + lines.error());
  return ParseSweepPlan(*lines, file);
}

}  // namespace veltrin
