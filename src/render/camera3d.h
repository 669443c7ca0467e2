#pragma once
// The 3D view's camera as plain arithmetic: where it looks from, how it frames the drawn
// objects, how orbiting, panning and zooming move it, where a point lands on the picture and
// which kept solid lies under a pixel. The window and the batch's picture share it, so the same
// design and camera give the same picture in both.

#include <array>
#include <cstddef>

#include "common/vec3.h"
#include "export/mesh_solids.h"

namespace veltrin {

// An axis-aligned box around points; empty until something is added.
struct Bounds3 {
  Vec3 min{1, 1, 1}, max{-1, -1, -1};
  bool Empty() const { return min.x > max.x; }
  void Add(const Vec3& p, double pad = 0);
  Vec3 Centre() const { return 0.5 * (min + max); }
  double Radius() const;  // half the diagonal
};

// The box around every kept solid (spheres with their radius).
Bounds3 SolidBounds(const MeshSolids& solids);

struct Camera3 {
  Vec3 target{0, 0, 0};
  // Orthonormal, right-handed (right x up = back); the eye looks along -back.
  Vec3 right{1, 0, 0}, up{0, 1, 0}, back{0, 0, 1};
  double distance = 1000;    // from the eye to the target
  double fovY = 0.6981317;   // perspective: the view's height as an angle (40 degrees)
  double halfHeight = 500;   // parallel: half the view's height in design units
  bool perspective = true;
  Vec3 Eye() const { return target + distance * back; }
  bool operator==(const Camera3&) const = default;
};

// The canvas's views, with the same side up (Z: x right, y up; Y: z left, x down; X: y right,
// z up), and a view from above one corner with z up.
enum class ViewAxis3 { X, Y, Z, Iso };
Camera3 AxisCamera(ViewAxis3 axis, bool perspective = true);

// Looks at b along the camera's direction from a distance (or with a height) at which every
// corner of b lies inside the picture, margin (a fraction of each half) away from its border.
Camera3 Fit(Camera3 camera, const Bounds3& b, double aspect, double margin = 0.05);
// Turns the camera about its target: dx pixels to the right turn it about its up axis, dy
// pixels down about its right axis.
Camera3 Orbit(Camera3 camera, double dx, double dy, double radiansPerPixel = 0.01);
// Moves the target so that the picture follows the pointer by (dx, dy) pixels.
Camera3 Pan(Camera3 camera, double dx, double dy, int viewHeight);
// Zooms by factor (below 1: closer) keeping the point under the pointer where it is; the
// pointer at (px, py) pixels of a width x height picture.
Camera3 Zoom(Camera3 camera, double factor, double px, double py, int width, int height);

// Where p lands on a width x height picture: x right, y down, in pixels; depth along the view;
// inFront false when it lies behind the eye.
struct Projected {
  double x = 0, y = 0, depth = 0;
  bool inFront = false;
};
Projected ProjectToPixel(const Camera3& camera, const Vec3& p, int width, int height);

struct Ray3 {
  Vec3 origin, direction;  // direction of length 1
};
// The ray through the centre of pixel (px, py).
Ray3 PixelRay(const Camera3& camera, double px, double py, int width, int height);
// The nearest solid the ray meets, by its index in the store's order; -1 when it meets none.
long PickSolid(const MeshSolids& solids, const Ray3& ray);

// Column-major matrices for OpenGL. near and far from the bounds, so depth is used well.
std::array<float, 16> ViewMatrix(const Camera3& camera);
std::array<float, 16> ProjectionMatrix(const Camera3& camera, double aspect, double nearPlane, double farPlane);
// Near and far planes that hold b whole, for a camera looking at it.
std::array<double, 2> DepthRange(const Camera3& camera, const Bounds3& b);

}  // namespace veltrin
