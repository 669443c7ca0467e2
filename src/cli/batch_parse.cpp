// Reading veltrin-batch's command line, and its help.

#include <sstream>

#include "cli/batch_plan.h"
#include "cli/locale_text.h"

namespace veltrin {

namespace {
// Values that become symbols (axiom, rules, macro, random-function symbols, replacements,
// answers to i) are named TEXT or are lists of symbol texts; names of files and numbers are
// taken as the system hands them.
bool HoldsSymbols(const FlagEntry& f) {
  // A flag without a value has a null argument, which is read here as empty, so it never holds
  // symbols. The test looks at the argument's name in the flag table, not at the value typed: TEXT
  // or PRODUCTION anywhere in it, or a list that starts with S0,.
  const std::string_view argument = f.argument ? f.argument : "";
  return argument.find("TEXT") != std::string_view::npos || argument.find("PRODUCTION") != std::string_view::npos ||
         argument.starts_with("S0,");
}
}  // namespace

// Each argument is matched against BatchFlags in their listed order, and the first entry that fits
// wins. Its value is taken inline or from the next argument, converted when it holds symbols, and
// handed to that entry's parse. The first failure ends parsing with its error text.
Result<BatchPlan> ParseBatchArguments(const std::vector<std::string>& args) {
  BatchPlan plan;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const FlagEntry* entry = nullptr;
    std::string value;
    bool inlineValue = false;
    for (const FlagEntry& f : BatchFlags()) {
      std::string name = f.name;
      if (arg == name) {
        entry = &f;
        break;
      }
      // The NAME=VALUE form is accepted only for flags that take a value. With a name --seed,
      // --seed=7 gives the value 7, while a valueless flag written with = matches nothing and is
      // reported unknown.
      if (f.argument && arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
        entry = &f;
        value = arg.substr(name.size() + 1);
        inlineValue = true;
        break;
      }
    }
    if (!entry) return Result<BatchPlan>::Fail("unknown flag: " + arg + " (see --help)");
    // Otherwise the next argument is the value, whatever it looks like, so one beginning with --
    // is consumed as a value rather than read as a flag.
    if (entry->argument && !inlineValue) {
      if (i + 1 >= args.size())
        return Result<BatchPlan>::Fail(std::string(entry->name) + " needs a value: " + entry->argument);
      value = args[++i];
    }
    if (HoldsSymbols(*entry)) {
      auto latin1 = Latin1FromLocale(value);
      if (!latin1.ok()) {
        return Result<BatchPlan>::Fail("bad value for " + std::string(entry->name) + ": " + latin1.error());
      }
      value = std::move(*latin1);
    }
    std::string error = entry->parse(plan, value);
    if (!error.empty()) return Result<BatchPlan>::Fail(error);
  }
  // The ticks are gathered across --zbuffer and its fellows and applied as one setter, only when
  // one of them was given. The lambda copies them once parsing is done, so their order on the line
  // does not matter.
  if (plan.imageTicks.given) {
    plan.SetChecked(Phase::ImageOptions, [ticks = plan.imageTicks](Studio& s) {
      return s.setImageOptions(ticks.zbuffer, ticks.affectSize, ticks.affectZBuffer);
    });
  }
  return plan;
}

std::string BatchHelp() {
  std::ostringstream out;
  out << "Usage: veltrin-batch [FLAGS]\n"
         "Fills the studio's windows from the flags, launches the system, presses the Design palette's\n"
         "rewriting button of the chosen mode, walks the string and runs the after-walk actions.\n\n"
         "Flags that set boxes are applied in this order, whatever their order on the line: the grammar\n"
         "file, the Grammar window's boxes, the rule tables, the input image, the options window, the\n"
         "image options, the sub-systems and their sizes, the palettes, --save-grammar; then the launch,\n"
         "then --from and --to (the launch resets FROM and TO). After the walk the actions run in the\n"
         "order given; --print-string and --messages print last. The image options start as the options\n"
         "window opens: \"Affect ZBuffer\" ticked, the others not.\n"
         "Unless --quiet, the run prints the walk's result line and one line per file written (path and\n"
         "what it holds): on stdout, or on stderr when stdout carries --print-string, --messages, --cells,\n"
         "--info or --list-cells output.\n"
         "While it runs, a progress line is shown on stderr when that is a terminal (--progress shows it\n"
         "anyway, --quiet never). SIGINT, SIGTERM and SIGHUP stop the run: the press under way is put\n"
         "back and its files are not written.\n"
         "Exit status: 0 done; 1 the studio refused or failed an action, or a file could not be written\n"
         "(its message on stderr; the previous file is kept); 2 bad usage; 128 + the signal's number when\n"
         "a signal stopped the run (130 for SIGINT, 143 for SIGTERM).\n"
         "Symbol texts (TEXT values and lists of symbols) are read in the locale's encoding and kept\n"
         "as Latin-1, one byte per symbol, as the studio keeps typed text; a character with no Latin-1\n"
         "form is bad usage. In the plain C locale a UTF-8 text is read as UTF-8 and any other text\n"
         "byte for byte. File names are taken as they are.\n\n";
  for (const FlagEntry& f : BatchFlags()) {
    std::string head = std::string("  ") + f.name + (f.argument ? std::string(" ") + f.argument : std::string());
    out << head;
    // Names and arguments are padded to a 36-column help column. A head of 10 characters gets 26
    // spaces, and one of 36 or more puts its help on the next line, indented 36.
    if (head.size() < 36)
      out << std::string(36 - head.size(), ' ');
    else
      out << "\n" << std::string(36, ' ');
    out << f.help << "\n";
  }
  return out.str();
}

}  // namespace veltrin
