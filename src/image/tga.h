#pragma once
// TGA files: the input image read from an uncompressed 24-bit TGA, and the output image
// written as one.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"
#include "common/view.h"
#include "image/output_image.h"

namespace veltrin {

struct TgaHeader {
  uint8_t idLength = 0;
  uint8_t colourMapType = 0;
  uint8_t imageType = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t bitsPerPixel = 0;
  uint8_t descriptor = 0;
};

// The loaded input image: pixels addressed (column, row), row 0 the top row as shown.
class InputImage {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  const TgaHeader& header() const { return header_; }
  // The colour of a pixel; the caller keeps within the size.
  const Rgb& at(int column, int row) const {
    return pixels_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)];
  }
  bool empty() const { return width_ == 0 || height_ == 0; }

 private:
  friend struct TgaDecoder;
  TgaHeader header_;
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> pixels_;
};

// The largest input image taken, in pixels (about 300 MB of pixels).
inline constexpr uint64_t kMaxInputPixels = uint64_t{100} << 20;

struct TgaDecoder {
  // Checks and reads a whole file; the reason when it is refused. A refused file never changes
  // the image held by the caller.
  static Result<InputImage> Decode(const std::string& bytes);
};

// The brightness (blue + green + red) over divisor of the pixel of image under the point p,
// seen along Z through the view's centre whatever the view's axis; 0 outside the image.
double SampleHeight(const InputImage& image, const ViewSettings& view, int16_t projectionMode, const Vec3& p,
                    double divisor);

// The 18-byte header and the pixels of the output image, bottom row first: 1774818 bytes.
std::string EncodeOutputTga(const OutputImage& image);

}  // namespace veltrin
