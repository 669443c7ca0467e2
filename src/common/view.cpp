/*
 * Projects a design point onto the canvas for the chosen view axis.
 */
#include "common/view.h"

namespace veltrin {

ScreenPoint ProjectPoint(const ViewSettings& view, int16_t projectionMode, const Vec3& p) {
  // Mode 1 pushes D to 101950, so f stays near 1 and depth barely changes the scale.
  const double D = 1950 + 100000.0 * projectionMode;
  const double V = view.ViewPoint + 50;
  // A depth equal to D would divide by zero; 0.01 is used instead.
  auto divisor = [](double d) { return d == 0 ? 0.01 : d; };
  switch (view.ViewAxis) {
    case 'Z': {
      const double f = (V - D) / divisor(p.z - D);
      return {view.CenterX + f * p.x, view.CenterY - f * p.y};
    }
    case 'Y': {
      const double f = (D - V) / divisor(p.y - D);
      return {view.CenterX + f * p.z, view.CenterY - f * p.x};
    }
    case 'X': {
      const double f = (V - D) / divisor(p.x - D);
      return {view.CenterX + f * p.y, view.CenterY - f * p.z};
    }
    default:
      return {0, 0};
  }
}

}  // namespace veltrin
