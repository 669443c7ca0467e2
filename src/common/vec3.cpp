#include "common/vec3.h"

#include <cmath>

namespace veltrin {

bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TurtleBox AxisAlignedBox(const Vec3& c, double side) {
  const double h = side / 2;
  return {Vec3{c.x - h, c.y - h, c.z + h}, Vec3{c.x + h, c.y - h, c.z + h}, Vec3{c.x + h, c.y + h, c.z + h},
          Vec3{c.x - h, c.y + h, c.z + h}, Vec3{c.x - h, c.y - h, c.z - h}, Vec3{c.x + h, c.y - h, c.z - h},
          Vec3{c.x + h, c.y + h, c.z - h}, Vec3{c.x - h, c.y + h, c.z - h}};
}

void ScaleBox(const Vec3& centre, double ratio, TurtleBox& box) {
  if (!std::isfinite(ratio)) return;
  const Vec3 shift = centre - ratio * centre;
  for (Vec3& c : box) {
    Vec3 r = ratio * c + shift;
    if (IsFinite(r)) c = r;
  }
}

}  // namespace veltrin
