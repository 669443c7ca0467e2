#pragma once
// The output image: a fixed grid of 871 x 680 pixels (columns 0..869 used), black at start.
// "CLEAR" makes it white; "Save Image" writes it as TGA or BMP.

#include <cstdint>
#include <vector>

#include "common/raster.h"

namespace veltrin {

class OutputImage {
 public:
  static constexpr int kColumns = 871;
  static constexpr int kUsedColumns = 870;
  static constexpr int kRows = 680;

  OutputImage() : pixels_(kColumns, kRows) {}
  // Columns 0..869 of every row become white.
  void Whiten();
  const Raster& Pixels() const { return pixels_; }

 private:
  Raster pixels_;
};

}  // namespace veltrin
