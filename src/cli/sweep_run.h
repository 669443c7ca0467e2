#pragma once
// veltrin-batch --sweep PLAN --out DIR: writes one complete veltrin-batch command per variant to
// DIR/jobs.txt, each with its own home folder DIR/variants/NNNN; with --run hands the file to
// GNU parallel (on this machine's cores, or on others with --sshloginfile) and shows the
// progress; then writes the page and the sheet that compare the variants.

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/sweep_plan.h"
#include "cli/sweep_request.h"

namespace veltrin {

struct BatchPlan;
struct FlagEntry;

// The sweep flags, and --report that the jobs use.
void AddSweepFlags(std::vector<FlagEntry>& flags);

// Whether the command line held nothing but sweep flags (and --quiet).
bool OnlySweepFlags(const BatchPlan& plan);

// A word as a POSIX shell reads it back unchanged.
std::string ShellWord(const std::string& word);

// The arguments of variant index's veltrin-batch command (without the program), run from DIR.
// inputs: where each grammar file of the plan is copied under DIR, by the plan's path.
std::vector<std::string> VariantArguments(const SweepPlan& plan, size_t index,
                                          const std::vector<std::pair<std::string, std::string>>& inputs);

// Exit status: 0 every variant done (or the jobs written when not --run), 1 a variant failed
// or the run stopped before the end, 2 a refused plan or request, 128 + the signal's number
// when a signal stopped the sweep.
int RunSweep(const SweepRequest& request, std::ostream& out, std::ostream& err, const BatchEnvironment& environment);

}  // namespace veltrin
