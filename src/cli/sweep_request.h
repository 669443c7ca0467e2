#pragma once
// What the sweep flags of veltrin-batch ask for: a plan of variants, the folder they go to, and
// whether to run them here through GNU parallel.

#include <optional>
#include <string>

namespace veltrin {

struct SweepRequest {
  std::string planFile;      // --sweep PLAN
  std::string outDir;        // --out DIR
  bool run = false;          // --run
  std::optional<int> jobs;   // -j N; parallel's default (one job per core) when not given
  bool resume = false;       // --resume
  std::string sshLoginFile;  // --sshloginfile FILE
  bool quiet = false;        // --quiet, when it came with --sweep

  bool Given() const { return !planFile.empty() || !outDir.empty() || run || jobs || resume || !sshLoginFile.empty(); }
};

}  // namespace veltrin
