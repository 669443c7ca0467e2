#pragma once
// What a sweep's variants left in their folders, and the two views of them: DIR/index.html, a
// static page to compare, sort and filter the variants, and DIR/sheet.png, the same grid as
// one picture.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/sweep_plan.h"
#include "common/result.h"

namespace veltrin {

class Raster;

// A canvas shrunk five times (840 x 680 to 168 x 136), each pixel the mean of its 5 x 5 block:
// the tiles of the page and of the sheet.
Raster ShrunkCanvas(const Raster& canvas);

// A variant's folder name under DIR/variants: its number from 1, four digits.
std::string VariantName(size_t index);

struct VariantOutcome {
  enum class State { NotRun, Done, Failed } state = State::NotRun;
  std::string result;              // the walk's result line
  std::string message;             // why it failed
  std::vector<std::string> files;  // what its folder holds, from DIR
};

// How each variant's last run ended by GNU parallel's job log (DIR/joblog.txt), by index.
struct JobEnd {
  int exitStatus = 0;
  int signal = 0;
  bool ok() const { return exitStatus == 0 && signal == 0; }
};
std::map<size_t, JobEnd> ReadJobLog(const std::filesystem::path& joblog);

// Reads DIR/variants/NNNN: its report (written whole by the variant's run at its end) says
// whether it ran and how; a run that left no canvas picture failed. ended: how the job log says
// its last run ended, null when the log does not name it (or there is none: a Slurm array).
VariantOutcome ReadOutcome(const std::filesystem::path& dir, size_t index, const JobEnd* ended);

Status WriteSweepPage(const SweepPlan& plan, const std::filesystem::path& dir,
                      const std::vector<VariantOutcome>& outcomes);

// Each canvas shrunk five times (168 x 136) in a grid of about as many columns as rows; a
// variant that failed is a red tile, one not run a grey one.
Status WriteSweepSheet(const std::filesystem::path& dir, const std::vector<VariantOutcome>& outcomes);

}  // namespace veltrin
