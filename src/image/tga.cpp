/*
 * Reads an uncompressed 24- or 32-bit true-colour TGA into an InputImage, turning bottom-first
 * files so row 0 is the top row. A projected point is then sampled as a brightness. The output
 * image is written as a 24-bit bottom-first TGA. Every refusal returns before the image is
 * returned, so a caller's image is never half changed.
 */
#include "image/tga.h"

#include <algorithm>
#include <utility>

#include "common/number_text.h"

namespace veltrin {

namespace {
// A little-endian 16-bit value: the bytes 0x66, 0x03 give 870.
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
}  // namespace

Result<InputImage> TgaDecoder::Decode(const std::string& bytes) {
  using R = Result<InputImage>;
  if (bytes.size() < 18) return R::Fail("the file is shorter than a TGA header");
  InputImage image;
  TgaHeader& h = image.header_;
  h.idLength = static_cast<uint8_t>(bytes[0]);
  h.colourMapType = static_cast<uint8_t>(bytes[1]);
  h.imageType = static_cast<uint8_t>(bytes[2]);
  h.width = U16(bytes, 12);
  h.height = U16(bytes, 14);
  h.bitsPerPixel = static_cast<uint8_t>(bytes[16]);
  h.descriptor = static_cast<uint8_t>(bytes[17]);
  // Type 2 is uncompressed true colour. With no ID field and no colour map, pixels start right at
  // byte 18.
  if (h.imageType != 2 || h.idLength != 0 || h.colourMapType != 0) {
    return R::Fail("it is not an uncompressed true-colour TGA file");
  }
  if (h.bitsPerPixel != 24 && h.bitsPerPixel != 32) {
    return R::Fail("it has " + std::to_string(h.bitsPerPixel) +
                   " bits per pixel; only 24- and 32-bit true-colour TGA files are read");
  }
  if (h.descriptor & 0x10) return R::Fail("its pixels run from right to left, which is not read");
  const size_t bytesPerPixel = h.bitsPerPixel / 8;
  // Width and height are multiplied in 64 bits; 65535 x 65535 fits easily.
  const uint64_t pixels = uint64_t{h.width} * h.height;
  if (pixels == 0) {
    return R::Fail("the image is " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                   " pixels: it has none");
  }
  if (pixels > kMaxInputPixels) return R::Fail("the image is too large");
  // The subtraction cannot wrap because the size is at least 18. Trailing bytes beyond the pixels
  // are allowed.
  if (bytes.size() - 18 < pixels * bytesPerPixel) {
    return R::Fail("the file is shorter than its header says (" + std::to_string(h.width) + " x " +
                   std::to_string(h.height) + " pixels)");
  }
  image.width_ = h.width;
  image.height_ = h.height;
  image.pixels_.resize(pixels);
  // Pixels are blue, green, red (and alpha, which is ignored), row after row. The origin bit
  // (bit 5 of the descriptor) is clear when the bottom row comes first, as with descriptor 0.
  const bool bottomFirst = (h.descriptor & 0x20) == 0;
  size_t at = 18;
  for (int fileRow = 0; fileRow < image.height_; ++fileRow) {
    // For a bottom-first file of height 4, file row 0 lands in row 3.
    const int row = bottomFirst ? image.height_ - 1 - fileRow : fileRow;
    Rgb* out = &image.pixels_[static_cast<size_t>(row) * static_cast<size_t>(image.width_)];
    for (int column = 0; column < image.width_; ++column, at += bytesPerPixel) {
      // File bytes are blue, green, red, so byte at+2 supplies red.
      out[column] = {static_cast<uint8_t>(bytes[at + 2]), static_cast<uint8_t>(bytes[at + 1]),
                     static_cast<uint8_t>(bytes[at])};
    }
  }
  return image;
}

double SampleHeight(const InputImage& image, const ViewSettings& view, int16_t projectionMode, const Vec3& p,
                    double divisor) {
  if (image.empty()) return 0;
  // The view is copied with its axis forced to Z, and p is projected with z = 0, so only x and y
  // choose the pixel.
  ViewSettings alongZ = view;
  alongZ.ViewAxis = 'Z';
  const ScreenPoint s = ProjectPoint(alongZ, projectionMode, {p.x, p.y, 0});
  // Points at or left of 0, or above 0, are outside as well.
  if (!(s.x > 0 && s.x < image.width() && s.y > 0 && s.y < image.height())) return 0;
  // Within half a pixel of the right or bottom edge the rounding reaches past the last
  // column or row: such a point samples the edge pixel it lies on.
  const int column = std::min(static_cast<int>(RoundHalfEven(s.x)), image.width() - 1);
  const int row = std::min(static_cast<int>(RoundHalfEven(s.y)), image.height() - 1);
  const Rgb& px = image.at(column, row);
  // The channels add as ints before the double division, so a divisor of 3 gives 255 for white.
  return (px.b + px.g + px.r) / divisor;
}

std::string EncodeOutputTga(const OutputImage& image) {
  // Only the 870 used columns are written; column 870 is left out.
  const int w = OutputImage::kUsedColumns, h = OutputImage::kRows;
  std::string out;
  out.reserve(18 + static_cast<size_t>(w) * h * 3);
  // Byte 2 is type 2, and bytes 12 to 15 are the width and height low byte first (870 = 0x66,
  // 0x03; 680 = 0xA8, 0x02). Byte 16 is 24 bits, and descriptor 0 marks the bottom row first.
  const char header[18] = {0,
                           0,
                           2,
                           0,
                           0,
                           0,
                           0,
                           0,
                           0,
                           0,
                           0,
                           0,
                           static_cast<char>(w & 0xff),
                           static_cast<char>(w >> 8),
                           static_cast<char>(h & 0xff),
                           static_cast<char>(h >> 8),
                           24,
                           0};
  out.append(header, sizeof header);
  // The size is 18 + 870 x 680 x 3 = 1774818 bytes, and the loop fills every pixel byte.
  out.resize(18 + static_cast<size_t>(w) * h * 3);
  const Raster& px = image.Pixels();
  char* at = out.data() + 18;
  // Descriptor 0 means bottom first, so rows go from 679 down to 0.
  for (int row = h - 1; row >= 0; --row) {
    const Rgb* in = &px.at(0, row);
    for (int column = 0; column < w; ++column, at += 3) {
      at[0] = static_cast<char>(in[column].b);
      at[1] = static_cast<char>(in[column].g);
      at[2] = static_cast<char>(in[column].r);
    }
  }
  return out;
}

}  // namespace veltrin
