#pragma once
// The object dispatcher and the rasterizers: every placed object is drawn on the surface
// through the one projection and, while an export is on, handed to the scene writers.

#include "grammar/design_state.h"
#include "render/surface.h"
#include "render/view.h"
#include "turtle/geometry.h"

namespace veltrin {

class ObjectDrawer {
 public:
  ObjectDrawer(DesignState& state, const ViewSettings& view, DrawingSurface& surface)
      : state_(state), view_(view), surface_(surface) {}

  ScreenPoint Project(const Vec3& p) const { return ProjectPoint(view_, state_.ProjectionMode, p); }

  // The turtle's path and axis markers: a circle of radius 3 at the end in (r, g, b + 20),
  // then the line from start to end in (r, g, b).
  void DrawSegment(const Vec3& start, const Vec3& end, int r, int g, int b);

  // Draws one placed object by the kind of its symbol.
  void DrawObject(char symbol, const Vec3& start, const Vec3& end, const TurtleBox& box, double turnX, double turnY,
                  double turnZ);

 private:
  DesignState& state_;
  const ViewSettings& view_;
  DrawingSurface& surface_;
};

}  // namespace veltrin
