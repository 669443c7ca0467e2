#pragma once
// Placement in layout units: 1/1440 inch, 15 to a pixel at 96 dpi. Every window and control is
// placed from tables in these units and scaled by the screen's logical DPI, so the layout keeps
// its proportions on any screen.

#include <QRect>
#include <cmath>

namespace veltrin::ui {

struct Place {
  int top = 0;
  int left = 0;
  int height = 0;
  int width = 0;
};

inline int Pixels(int units, double dpi) { return static_cast<int>(std::lround(units * dpi / 1440.0)); }

inline QRect ToRect(const Place& p, double dpi) {
  return {Pixels(p.left, dpi), Pixels(p.top, dpi), Pixels(p.width, dpi), Pixels(p.height, dpi)};
}

}  // namespace veltrin::ui
