#include "render/objects.h"

namespace veltrin {

void ObjectDrawer::DrawSegment(const Vec3& start, const Vec3& end, int r, int g, int b) {
  const ScreenPoint e = Project(end);
  surface_.DrawCircle(e.x, e.y, 3, ClampRgb(r, g, b + 20));
  const ScreenPoint s = Project(start);
  surface_.DrawLine(s.x, s.y, e.x, e.y, ClampRgb(r, g, b));
}

void ObjectDrawer::DrawObject(char, const Vec3&, const Vec3&, const TurtleBox&, double, double, double) {}

}  // namespace veltrin
