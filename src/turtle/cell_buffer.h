#pragma once
// The record of the last design: one cell per placed object, in placement order.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace veltrin {

struct Cell {
  double x = 0;
  double y = 0;
  double z = 0;
  int16_t mark = 0;            // 1 when the intersection check found the object too close
  int32_t stringPosition = 0;  // index (from 1) of the object's symbol in the walked string
  bool operator==(const Cell&) const = default;
};

class CellBuffer {
 public:
  static constexpr size_t kCells = 90001;            // indexes 0..90000
  static constexpr size_t kClearedAtLaunch = 50000;  // a launch clears cells 0..49999

  CellBuffer() : cells_(kCells) {}

  size_t size() const { return cells_.size(); }
  Cell& operator[](size_t i) { return cells_[i]; }
  const Cell& operator[](size_t i) const { return cells_[i]; }
  bool operator==(const CellBuffer&) const = default;

  // "Close and Launch System": position and mark of cells 0..49999 become 0; the string
  // positions and the later cells keep their values.
  void ClearForLaunch() {
    for (size_t i = 0; i < kClearedAtLaunch; ++i) {
      cells_[i].x = cells_[i].y = cells_[i].z = 0;
      cells_[i].mark = 0;
    }
  }

 private:
  std::vector<Cell> cells_;
};

}  // namespace veltrin
