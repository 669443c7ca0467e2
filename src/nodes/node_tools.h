#pragma once
// Node tools on the cell buffer: objects that sit too close together, and the data listing.

#include <cstdint>
#include <string>
#include <vector>

#include "common/progress.h"
#include "turtle/cell_buffer.h"

namespace veltrin {

// The intersection list keeps at most this many string positions (the check still finds and
// marks every close object).
inline constexpr size_t kIntersectionListSize = 2001;

struct IntersectionResult {
  // Every pair i, j (i != j) with all three distances below s / 3 lists cell i's string
  // position once, in order of i; only the first 2001 entries are kept.
  std::vector<int32_t> listed;
  uint64_t count = 0;  // all the entries the rule gives, kept or not
  // The string positions of every close object (each once), for turning them into F.
  std::vector<int32_t> closePositions;
  bool cancelled = false;  // the observer stopped the check; no cell was marked
};

// Cells 0..n-1 against each other; marks the close ones. Sorts the objects into the columns of a
// grid of side s / 3 and sweeps each column in z against its neighbouring columns, grouping
// objects that share one place: about n log n (a crowd of distinct places within s / 3 of each
// other costs its square, so the progress observer may stop the check). Objects with an
// infinite or undefined coordinate are close to nothing.
IntersectionResult FindIntersections(CellBuffer& cells, size_t n, double s, ProgressObserver* progress = nullptr);

// The listing of cells from..to as the Data window shows it (CR LF line ends).
std::string ListCellsText(const CellBuffer& cells, int from, int to);

}  // namespace veltrin
