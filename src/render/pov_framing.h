#pragma once
// The POV-Ray render's camera and lights, framed on the drawn objects: a box in, the camera and
// two lights out, looking along one of the canvas's views with the same side up as the canvas.

#include <string>

#include "render/camera3d.h"

namespace veltrin {

struct PovFrame {
  Camera3 camera;     // fitted on the box, as the 3D view fits it
  double aspect = 1;  // the picture's width over its height
  Vec3 keyLight;      // above and right of the eye
  Vec3 fillLight;     // left of the eye, dimmer and without shadows
};

// Frames b for a width x height picture along axis (X, Y or Z), in perspective or in parallel
// projection. An empty box frames the origin.
PovFrame FramePov(const Bounds3& b, ViewAxis3 axis, bool perspective, int width, int height);

// The camera and lights as POV-Ray scene text. The camera's vectors are written out whole (no
// look_at), so POV-Ray's left-handed habit does not mirror the design: the picture shows the
// design as the canvas does.
std::string PovFrameText(const PovFrame& frame);

}  // namespace veltrin
