/*
 * Builds the turtle's cube in the header's corner order and scales such a box about a point,
 * corner by corner.
 */
#include "common/vec3.h"

#include <cmath>

namespace veltrin {

TurtleBox AxisAlignedBox(const Vec3& c, double side) {
  const double h = side / 2;
  return {Vec3{c.x - h, c.y - h, c.z + h}, Vec3{c.x + h, c.y - h, c.z + h}, Vec3{c.x + h, c.y + h, c.z + h},
          Vec3{c.x - h, c.y + h, c.z + h}, Vec3{c.x - h, c.y - h, c.z - h}, Vec3{c.x + h, c.y - h, c.z - h},
          Vec3{c.x + h, c.y + h, c.z - h}, Vec3{c.x - h, c.y + h, c.z - h}};
}

void ScaleBox(const Vec3& centre, double ratio, TurtleBox& box) {
  if (!std::isfinite(ratio)) return;
  // Each corner c maps to centre + ratio*(c - centre); ratio 2 about centre 1 sends 3 to 5.
  const Vec3 shift = centre - ratio * centre;
  for (Vec3& c : box) {
    Vec3 r = ratio * c + shift;
    if (IsFinite(r)) c = r;
  }
}

}  // namespace veltrin
