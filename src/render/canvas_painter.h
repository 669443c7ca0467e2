#pragma once
// The canvas painter: the walk's marks and placed objects drawn on the drawing surface
// through the one projection, each kind by its rasterizer.

#include <cmath>

#include "common/view.h"
#include "export/image_lift.h"
#include "grammar/design_state.h"
#include "render/surface.h"
#include "turtle/object_kinds.h"
#include "turtle/walk_sink.h"

namespace veltrin {

class CanvasPainter final : public WalkSink {
 public:
  CanvasPainter(const DesignState& state, const ViewSettings& view, DrawingSurface& surface, const ImageLift& lift)
      : state_(state), view_(view), surface_(surface), lift_(lift) {}

  void Mark(const StepMark& mark) override;
  void Object(const PlacedObject& object) override;

  // The rasterizers.
  void DrawSegment(const Vec3& start, const Vec3& end, int r, int g, int b);
  void DrawSphere(const Vec3& centre, Rgb colour, double size);
  void DrawCube(const Vec3& centre, const TurtleBox& corners, Rgb colour);
  void DrawLeaf(const Vec3& end, double size, Rgb colour);

 private:
  ScreenPoint Project(const Vec3& p) const { return ProjectPoint(view_, state_.ProjectionMode, p); }

  const DesignState& state_;
  const ViewSettings& view_;
  DrawingSurface& surface_;
  const ImageLift& lift_;
  // A step starts where the last one ended: the end of the last segment, projected, is kept
  // for the start of the next (the same point bit for bit gives the same screen point).
  Vec3 lastEnd_{std::nan(""), 0, 0};
  ScreenPoint lastEndOnScreen_{};
};

}  // namespace veltrin
