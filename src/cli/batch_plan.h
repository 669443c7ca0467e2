#pragma once
// The parsed command line of veltrin-batch: what to set before the launch (in a fixed order of
// phases, so the order of flags does not matter), which button to press, and what to do after.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/sweep_request.h"
#include "common/result.h"
#include "studio/studio.h"

namespace veltrin {

// Box-setting flags are applied phase by phase before the launch; within a phase in the order
// given. The phases follow the way a user works: grammar file first, then the boxes that
// override what it holds.
enum class Phase {
  GrammarFile = 10,   // --grammar
  GrammarBoxes = 20,  // axiom, rules, macro, random functions, w, object lists, export ticks
  RuleTables = 30,    // stochastic and context rules, context switches
  Image = 35,         // --image: a load is what enables the options window's Z-buffer box
  Options = 40,       // the options window's fields
  ImageOptions = 45,  // --zbuffer, --affect-size, --affect-zbuffer, taken as "Submit and close" would
  SubSystems = 50,    // --load-sub
  SubSizes = 55,      // --sub-size, once the sub-systems are loaded
  Palettes = 60,      // Controls and Display palettes
  SaveGrammar = 65,   // --save-grammar: saves what the boxes now show
  AfterLaunch = 70,   // FROM and TO: the launch sets them to 0 and All, so they come after it
};

struct BatchPlan {
  std::string home;
  std::optional<uint64_t> seed;
  struct Setter {
    Phase phase;
    std::function<Status(Studio&)> apply;
  };
  std::vector<Setter> setters;
  // The Modes menu's choice; unset, the project's mode (--project) or the standard one.
  std::optional<RewritingMode> mode;
  // --project: a project opened before any other flag sets a box.
  std::optional<std::string> project;
  // --save-project: the project as drawn, saved once every box is set and the mode chosen.
  std::optional<std::string> saveProject;
  bool printString = false;
  bool printMessages = false;
  bool quiet = false;
  bool progress = false;  // the progress line even when stderr is not a terminal
  bool keepsMesh = false;  // the walk keeps its drawn objects for --mesh
  bool writesWalkStl = true;  // the walk writes PruebaSTL.STL (not with --no-walk-stl)
  // stdout carries data (the string, cells, listings): the run's report goes to stderr.
  bool printsData = false;
  // After the walk, in the order given.
  std::vector<std::function<Status(Studio&, std::ostream&)>> after;
  bool help = false;
  // --report FILE: the run's report goes to this file (written whole, at the end) instead of
  // stdout and stderr; a sweep's jobs use it so that nothing needs a shell redirection.
  std::string reportFile;
  // The sweep flags; a sweep runs no design of its own.
  SweepRequest sweep;
  // Answers to the walk's waits at symbol i, used in order.
  std::vector<std::string> inputs;
  // The image option ticks, applied together once every other option is set.
  struct ImageTicks {
    // "Affect ZBuffer" starts ticked, as the options window opens with it ticked.
    bool zbuffer = false, affectSize = false, affectZBuffer = true, given = false;
  } imageTicks;

  void Set(Phase phase, std::function<void(Studio&)> apply) {
    setters.push_back({phase, [f = std::move(apply)](Studio& s) {
                         f(s);
                         return Status{};
                       }});
  }
  void SetChecked(Phase phase, std::function<Status(Studio&)> apply) { setters.push_back({phase, std::move(apply)}); }
};

struct FlagEntry {
  const char* name;
  // nullptr for a flag without a value. A value named TEXT, or a list of symbol texts, is
  // converted from the locale's encoding to Latin-1 before parse sees it (cli/locale_text.h).
  const char* argument;
  const char* help;
  // Checks the value and records what it does; returns an error text, empty when fine.
  std::function<std::string(BatchPlan&, const std::string&)> parse;
};

// Every flag veltrin-batch knows, in the order --help lists them.
const std::vector<FlagEntry>& BatchFlags();

// Parses the arguments; an error text on the first bad flag or value.
Result<BatchPlan> ParseBatchArguments(const std::vector<std::string>& args);

std::string BatchHelp();

}  // namespace veltrin
