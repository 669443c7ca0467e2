#pragma once
// Colours and plain RGB pictures: the canvas, the input and output images, and their BMP form.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace veltrin {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
static_assert(sizeof(Rgb) == 3, "rasters are shown as packed 24-bit rows");

// A colour from components that may lie outside 0..255: above 255 counts as 255, below 0 as 0.
inline Rgb ClampRgb(int r, int g, int b) {
  auto c = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return {c(r), c(g), c(b)};
}

// A plain RGB picture, rows from the top.
class Raster {
 public:
  Raster(int width, int height, Rgb fill = {})
      : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb& at(int x, int y) {
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  }
  const Rgb& at(int x, int y) const {
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  }
  bool operator==(const Raster& o) const { return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_; }
  // The pixels, row after row from the top, three bytes (red, green, blue) each: a front end
  // shows them as they are, without a copy.
  const Rgb* data() const { return pixels_.data(); }

 private:
  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

// The bytes of a 24-bit BMP file of a picture: bottom-up rows padded to four bytes.
std::vector<uint8_t> EncodeBmp(const Raster& picture);

}  // namespace veltrin
