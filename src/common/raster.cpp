#include "common/raster.h"

namespace veltrin {

std::vector<uint8_t> EncodeBmp(const Raster& picture) {
  const auto w = static_cast<uint32_t>(picture.width());
  const auto h = static_cast<uint32_t>(picture.height());
  const uint32_t rowBytes = (w * 3 + 3) & ~3u;
  const uint32_t dataBytes = rowBytes * h;
  std::vector<uint8_t> out;
  out.reserve(54 + dataBytes);
  auto u16 = [&](uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xffff);
    u16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  u32(54 + dataBytes);  // file size
  u32(0);               // reserved
  u32(54);              // offset of the pixels
  u32(40);              // BITMAPINFOHEADER
  u32(w);
  u32(h);   // positive: rows bottom-up
  u16(1);   // planes
  u16(24);  // bits per pixel
  u32(0);   // no compression
  u32(dataBytes);
  u32(3780);  // 96 dpi in pixels per metre
  u32(3780);
  u32(0);
  u32(0);
  // The pixels, written in place: a picture is millions of bytes.
  out.resize(54 + size_t{dataBytes});
  uint8_t* row = out.data() + 54;
  for (int y = w > 0 ? picture.height() - 1 : -1; y >= 0; --y, row += rowBytes) {
    const Rgb* in = &picture.at(0, y);
    for (uint32_t x = 0; x < w; ++x) {
      row[3 * x] = in[x].b;
      row[3 * x + 1] = in[x].g;
      row[3 * x + 2] = in[x].r;
    }
  }
  return out;
}

}  // namespace veltrin
