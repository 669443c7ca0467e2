#pragma once
// How the input image lifts and enlarges an object ("Use bitmap as Z buffer", "Affect Size",
// "Affect ZBuffer"): the one place the canvas and the scene writers take it from.

#include "common/vec3.h"
#include "common/view.h"
#include "grammar/design_state.h"
#include "image/tga.h"

namespace veltrin {

class ImageLift {
 public:
  // image may be null: nothing is lifted.
  ImageLift(const DesignState& state, const ViewSettings& view, const InputImage* image)
      : state_(state), view_(view), image_(image) {}

  // The brightness under p over divisor; 0 without the Z-buffer option or an image.
  double Height(const Vec3& p, double divisor) const {
    if (!state_.BitmapZBuffer || !image_) return 0;
    return SampleHeight(*image_, view_, state_.ProjectionMode, p, divisor);
  }
  // A cube's corners after the options (height over 11).
  TurtleBox Corners(const Vec3& centre, const TurtleBox& corners) const {
    const double h = Height(centre, 11);
    TurtleBox k = corners;
    if (state_.AffectSize) ScaleBox(centre, 1 + h / 75, k);
    if (state_.AffectZBuffer) {
      for (Vec3& c : k) c.z += h;
    }
    return k;
  }
  // A sphere's or blob's centre height and size (height over 11), or a ladder's or custom
  // box's (height over 10, the size growing by half the height instead of a third).
  struct Placed {
    double z, size;
  };
  Placed Round(const Vec3& c, double size) const {
    const double h = Height(c, 11);
    return {state_.AffectZBuffer ? c.z + h : c.z, state_.AffectSize ? size + h / 3 : size};
  }
  Placed Boxed(const Vec3& c, double size) const {
    const double h = Height(c, 10);
    return {state_.AffectZBuffer ? c.z + h : c.z, state_.AffectSize ? size + h / 2 : size};
  }
  bool AffectSize() const { return state_.AffectSize; }

 private:
  const DesignState& state_;
  const ViewSettings& view_;
  const InputImage* image_;
};

}  // namespace veltrin
