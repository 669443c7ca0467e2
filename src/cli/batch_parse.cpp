// Reading veltrin-batch's command line, and its help.

#include <sstream>

#include "cli/batch_plan.h"

namespace veltrin {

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
      if (f.argument && arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
        entry = &f;
        value = arg.substr(name.size() + 1);
        inlineValue = true;
        break;
      }
    }
    if (!entry) return Result<BatchPlan>::Fail("unknown flag: " + arg + " (see --help)");
    if (entry->argument && !inlineValue) {
      if (i + 1 >= args.size())
        return Result<BatchPlan>::Fail(std::string(entry->name) + " needs a value: " + entry->argument);
      value = args[++i];
    }
    std::string error = entry->parse(plan, value);
    if (!error.empty()) return Result<BatchPlan>::Fail(error);
  }
  if (plan.imageTicks.given) {
    plan.SetChecked(Phase::ImageOptions, [ticks = plan.imageTicks](Studio& s) { return ApplyImageTicks(s, ticks); });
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
         "a signal stopped the run (130 for SIGINT, 143 for SIGTERM).\n\n";
  for (const FlagEntry& f : BatchFlags()) {
    std::string head = std::string("  ") + f.name + (f.argument ? std::string(" ") + f.argument : std::string());
    out << head;
    if (head.size() < 36)
      out << std::string(36 - head.size(), ' ');
    else
      out << "\n" << std::string(36, ' ');
    out << f.help << "\n";
  }
  return out.str();
}

}  // namespace veltrin
