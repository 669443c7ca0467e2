#include <gtest/gtest.h>

#include "image/png.h"

namespace veltrin {
namespace {

// The quick encoder gives a picture libpng reads back pixel for pixel, odd sizes included.
TEST(PngQuickly, ReadsBackUnchanged) {
  for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {840, 680}}) {
    Raster picture(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) picture.at(x, y) = ClampRgb(x * 37 % 256, y * 91 % 256, (x ^ y) & 255);
    auto bytes = EncodePngQuickly(picture);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    auto back = DecodePng(*bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_TRUE(*back == picture) << w << " x " << h;
  }
}

}  // namespace
}  // namespace veltrin
