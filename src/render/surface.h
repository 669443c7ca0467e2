#pragma once
// The drawing surface: an 840 x 680 RGB raster with a fixed background picture, a visible layer
// and a persistent layer that takes drawings while persistence is on. Drawing outside is
// clipped silently; coordinates are pixels, origin top left, y down.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/raster.h"
#include "common/result.h"

namespace veltrin {

class DrawingSurface {
 public:
  static constexpr int kWidth = 840;
  static constexpr int kHeight = 680;

  DrawingSurface();

  void ClearSurface();
  void DrawLine(double x1, double y1, double x2, double y2, Rgb colour);
  void DrawCircle(double x, double y, double radius, Rgb colour);
  void SetPixel(double x, double y, Rgb colour);
  void SetPersistent(bool on) { persistent_ = on; }
  bool Persistent() const { return persistent_; }
  // Writes the persistent image as a 24-bit BMP file.
  Status SaveSurfaceBitmap(const std::filesystem::path& path) const;

  const Raster& Visible() const { return visible_; }
  // Changes whenever something is drawn or cleared: a front end repaints when it moved.
  uint64_t Revision() const { return revision_; }
  const Raster& PersistentImage() const { return persistentImage_; }
  static const Raster& Background();

 private:
  void Plot(int x, int y, Rgb colour);

  Raster visible_;
  Raster persistentImage_;
  bool persistent_ = false;
  uint64_t revision_ = 0;
};

}  // namespace veltrin
