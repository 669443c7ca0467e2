#pragma once
// A sweep plan: a base design (a grammar file and batch flags) and axes of values whose
// product is the variants. The plan is a small text file:
//
//   # comment
//   project FILE.vlt                 the base project (a path from the plan's folder)
//   grammar FILE                     the base grammar, loaded over the project if there is one
//   set FLAG [VALUE] ...              batch flags every variant takes (the line may repeat)
//   vary FLAG FROM..TO [step S]       a numeric flag over a range (step 1 when not given)
//   vary FLAG V1 V2 ...               a flag over a list of values (commas also part numbers)
//   vary grammar FILE FILE ...        a list of grammar files (vary project: of projects)
//   write ITEM ...                    what each variant writes besides its canvas picture:
//                                     glb, obj, stl (mesh), pov (POV-Ray scene), view (3D view)
//
// Reading it refuses anything doubtful with the line and the reason, before anything runs.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"

namespace veltrin {

// More variants than this are refused: the page and the sheet stay of a size a browser and an
// image viewer open, and the variant folders keep their four-digit names.
inline constexpr size_t kSweepLimit = 1000;

struct SweepAxis {
  std::string name;                 // as the page shows it: "seed", "angle", "grammar"
  std::string flag;                 // the batch flag each value goes with: "--seed"
  std::vector<std::string> values;  // as the flag takes them (grammar files: their paths)
  std::vector<std::string> labels;  // as the page shows them (grammar files: their names)
  bool numeric = false;             // the page sorts these as numbers
  bool file = false;                // a list of grammar or project files
  int line = 0;
};

struct SweepPlan {
  std::filesystem::path file;
  std::filesystem::path project;         // the base project; empty when none or when it is an axis
  std::filesystem::path grammar;         // the base grammar; empty when none or when it is an axis
  std::vector<std::string> flags;        // from the set lines, in order
  std::vector<SweepAxis> axes;           // the first varies slowest
  std::vector<std::string> meshFormats;  // ".glb", ".obj", ".stl"
  bool pov = false;
  bool view = false;

  // The number of variants: the product of the axes' lengths (1 with no axis).
  size_t Count() const;
  // For variant index (0-based), the index of its value on each axis.
  std::vector<size_t> Choice(size_t index) const;
};

// Reads a plan from its lines; file names the plan in messages and grammar paths are taken
// from its folder. A refusal reads "FILE:LINE: reason".
Result<SweepPlan> ParseSweepPlan(const std::vector<std::string>& lines, const std::filesystem::path& file);

Result<SweepPlan> ReadSweepPlan(const std::filesystem::path& file);

// Splits a line into words at blanks; double or single quotes keep blanks inside a word.
Result<std::vector<std::string>> SplitWords(const std::string& line);

}  // namespace veltrin
