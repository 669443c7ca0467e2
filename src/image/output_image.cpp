/*
 * Paints columns 0..869 white; column 870 keeps its colour.
 */
#include "image/output_image.h"

namespace veltrin {

void OutputImage::Whiten() {
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kUsedColumns; ++x) pixels_.at(x, y) = Rgb{255, 255, 255};
  }
}

}  // namespace veltrin
