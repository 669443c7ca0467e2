/*
 * Keeps two rasters of the same size, both started from one background picture that is built once.
 * Every pixel write goes through Plot, which drops anything off the raster, moves the revision
 * counter and copies the pixel into the persistent raster only while persistence is on. SetPixel
 * rounds real coordinates to the nearest pixel. DrawLine clips a segment in real numbers before
 * stepping it pixel by pixel. DrawCircle walks a midpoint outline or, for very large radii, solves
 * for the outline across the surface. Clearing puts both rasters back to the background, and
 * saving writes only the persistent one as a BMP.
 */
#include "render/surface.h"

#include <algorithm>
#include <cmath>

#include "common/text_file.h"

namespace veltrin {

const Raster& DrawingSurface::Background() {
  // Built by the lambda on the first call and shared afterwards; the constructor and ClearSurface
  // copy it.
  static const Raster picture = [] {
    const Rgb border{171, 171, 171}, field{192, 192, 192}, grid{150, 150, 150};
    constexpr int kBorder = 24;
    Raster r(kWidth, kHeight, border);
    for (int y = kBorder; y < kHeight - kBorder; ++y) {
      for (int x = kBorder; x < kWidth - kBorder; ++x) r.at(x, y) = field;
    }
    // A 4 x 4 grid over the field; its middle lines cross at (420, 340).
    for (int k = 1; k < 4; ++k) {
      // The field is 840 - 48 = 792 by 680 - 48 = 632 pixels, so k = 1 gives column 24 + 198 = 222
      // and row 24 + 158 = 182.
      const int gx = kBorder + k * (kWidth - 2 * kBorder) / 4;
      const int gy = kBorder + k * (kHeight - 2 * kBorder) / 4;
      for (int y = kBorder; y < kHeight - kBorder; ++y) r.at(gx, y) = grid;
      for (int x = kBorder; x < kWidth - kBorder; ++x) r.at(x, gy) = grid;
    }
    return r;
  }();
  return picture;
}

DrawingSurface::DrawingSurface() : visible_(Background()), persistentImage_(Background()) {}

void DrawingSurface::ClearSurface() {
  // The revision moves even when the surface was already blank, so every clear repaints.
  ++revision_;
  visible_ = Background();
  persistentImage_ = Background();
}

void DrawingSurface::Plot(int x, int y, Rgb colour) {
  // Off-surface pixels return before the revision changes, so drawing wholly outside triggers no
  // repaint.
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  ++revision_;
  visible_.at(x, y) = colour;
  if (persistent_) persistentImage_.at(x, y) = colour;
}

namespace {

bool Finite(double v) {
  return std::isfinite(v);
}

// Cuts the segment to the rectangle [lo, hi] in both coordinates (Liang-Barsky); false when
// nothing of it is inside.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double lo, double hiX, double hiY) {
  // t0 and t1 bound the kept part as fractions of the segment from its first end; each edge can
  // only narrow them.
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - lo, hiX - x1, y1 - lo, hiY - y1};
  for (int k = 0; k < 4; ++k) {
    // A zero p means the segment runs parallel to this edge: a negative q puts it wholly outside,
    // otherwise the edge does not limit it.
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double r = q[k] / p[k];
    // A negative p means the segment enters across this edge, so r can raise the entry fraction; a
    // positive p means it leaves, so r can lower the exit. Bounds that cross mean it misses the
    // rectangle.
    if (p[k] < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  // The new start goes into temporaries because the old x1 and y1 are still needed for the new
  // end.
  const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = ax;
  y1 = ay;
  return true;
}

}  // namespace

void DrawingSurface::SetPixel(double x, double y, Rgb colour) {
  if (!Finite(x) || !Finite(y)) return;
  // Rounds halves up: 2.5 goes to pixel 3 and -0.5 to pixel 0.
  const double rx = std::floor(x + 0.5), ry = std::floor(y + 0.5);
  if (rx < 0 || ry < 0 || rx >= kWidth || ry >= kHeight) return;
  Plot(static_cast<int>(rx), static_cast<int>(ry), colour);
}

void DrawingSurface::DrawLine(double x1, double y1, double x2, double y2, Rgb colour) {
  if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return;
  // Clip in real numbers first, so far-away end points cost nothing.
  if (!ClipSegment(x1, y1, x2, y2, -1, kWidth, kHeight)) return;
  // The clip rectangle reaches one pixel past each edge, so rounding the cut ends still reaches
  // the border pixels; Plot drops the margin.
  int ax = static_cast<int>(std::lround(x1)), ay = static_cast<int>(std::lround(y1));
  const int bx = static_cast<int>(std::lround(x2)), by = static_cast<int>(std::lround(y2));
  // Integer Bresenham with dy kept negative, so one err serves both axes. From (0,0) to (3,1) it
  // plots (0,0), (1,0), (2,1), (3,1).
  const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
  const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  int err = dx + dy;
  while (true) {
    Plot(ax, ay, colour);
    if (ax == bx && ay == by) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ax += sx;
    }
    if (e2 <= dx) {
      err += dx;
      ay += sy;
    }
  }
}

void DrawingSurface::DrawCircle(double x, double y, double radius, Rgb colour) {
  if (!Finite(x) || !Finite(y) || !Finite(radius)) return;
  // A negative radius draws the circle of its absolute value.
  radius = std::fabs(radius);
  // A circle that misses the surface draws nothing.
  const double nearX = std::clamp(x, 0.0, double{kWidth - 1}), nearY = std::clamp(y, 0.0, double{kHeight - 1});
  const double farX = std::max(std::fabs(x), std::fabs(x - (kWidth - 1)));
  const double farY = std::max(std::fabs(y), std::fabs(y - (kHeight - 1)));
  const double nearest2 = (x - nearX) * (x - nearX) + (y - nearY) * (y - nearY);
  const double farthest2 = farX * farX + farY * farY;
  // Draws nothing when the nearest surface point lies more than a pixel outside the circle, or
  // when the farthest corner lies more than a pixel inside it.
  if (nearest2 > (radius + 1) * (radius + 1) || (radius > 1 && farthest2 < (radius - 1) * (radius - 1))) return;
  // Above this radius the outline is solved per column and per row, at most kWidth + kHeight
  // square roots. Both passes are needed because columns alone leave gaps where the outline is
  // steep.
  if (radius > 2048) {
    // A huge circle: find its outline column by column and row by row over the surface.
    for (int px = 0; px < kWidth; ++px) {
      const double dx = px - x, h = radius * radius - dx * dx;
      if (h < 0) continue;
      const double s = std::sqrt(h);
      SetPixel(px, y - s, colour);
      SetPixel(px, y + s, colour);
    }
    for (int py = 0; py < kHeight; ++py) {
      const double dy = py - y, h = radius * radius - dy * dy;
      if (h < 0) continue;
      const double s = std::sqrt(h);
      SetPixel(x - s, py, colour);
      SetPixel(x + s, py, colour);
    }
    return;
  }
  const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
  // A radius under 0.5 rounds to 0 and plots only the centre pixel.
  const int r = static_cast<int>(std::lround(radius));
  if (r == 0) {
    Plot(cx, cy, colour);
    return;
  }
  // Midpoint circle over one octant, mirrored eight ways; err decides when px steps inward. With r
  // = 1 it plots four pixels and ends after one pass.
  int px = r, py = 0, err = 1 - r;
  while (px >= py) {
    Plot(cx + px, cy + py, colour);
    Plot(cx + py, cy + px, colour);
    Plot(cx - py, cy + px, colour);
    Plot(cx - px, cy + py, colour);
    Plot(cx - px, cy - py, colour);
    Plot(cx - py, cy - px, colour);
    Plot(cx + py, cy - px, colour);
    Plot(cx + px, cy - py, colour);
    ++py;
    if (err < 0) {
      err += 2 * py + 1;
    } else {
      --px;
      err += 2 * (py - px) + 1;
    }
  }
}

Status DrawingSurface::SaveSurfaceBitmap(const std::filesystem::path& path) const {
  // Only the persistent raster is saved: drawing done while persistence was off shows on screen
  // but not in the file.
  std::vector<uint8_t> bytes = EncodeBmp(persistentImage_);
  return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace veltrin
