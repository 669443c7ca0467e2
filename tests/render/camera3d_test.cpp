// The 3D view's camera: values worked out by hand for the bounds, the canvas's view axes, the
// fit, the moves and the pick.

#include "render/camera3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veltrin {
namespace {

MeshSolids TwoSpheres() {
  MeshSolids s;
  s.AddSphere(SolidPart::Sphere, {255, 0, 0}, {0, 0, 0}, 5);
  s.AddSphere(SolidPart::Sphere, {0, 255, 0}, {10, 0, 0}, 1);
  return s;
}

void ExpectNear(const Vec3& a, const Vec3& b, double eps = 1e-9) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Camera3, BoundsOfTwoSpheresHoldTheirRadii) {
  const Bounds3 b = SolidBounds(TwoSpheres());
  ExpectNear(b.min, {-5, -5, -5});
  ExpectNear(b.max, {11, 5, 5});
  EXPECT_TRUE(Bounds3{}.Empty());
}

// Each view shows the axes as the canvas does: Z view x right and y up; Y view z to the left
// and x downwards; X view y right and z up.
TEST(Camera3, AxisViewsKeepTheCanvasSidesUp) {
  struct Case {
    ViewAxis3 axis;
    Vec3 toRight, toTop;
  };
  for (const Case& k : {Case{ViewAxis3::Z, {1, 0, 0}, {0, 1, 0}}, Case{ViewAxis3::Y, {0, 0, -1}, {-1, 0, 0}},
                        Case{ViewAxis3::X, {0, 1, 0}, {0, 0, 1}}}) {
    for (bool perspective : {true, false}) {
      Camera3 c = AxisCamera(k.axis, perspective);
      c.halfHeight = 100;
      const Projected o = ProjectToPixel(c, {0, 0, 0}, 200, 100);
      const Projected r = ProjectToPixel(c, k.toRight, 200, 100);
      const Projected t = ProjectToPixel(c, k.toTop, 200, 100);
      EXPECT_NEAR(o.x, 100, 1e-9);
      EXPECT_NEAR(o.y, 50, 1e-9);
      EXPECT_GT(r.x, o.x);
      EXPECT_NEAR(r.y, o.y, 1e-9);
      EXPECT_LT(t.y, o.y);
      EXPECT_NEAR(t.x, o.x, 1e-9);
      ExpectNear(Cross(c.right, c.up), c.back);
    }
  }
}

// A box 10 x 20 x 2 seen along z in parallel view on a square picture: its height decides, so
// the half-height is 10 over the margin's 0.95 and the target its centre.
TEST(Camera3, FitFramesTheBoxWithItsMargin) {
  Bounds3 b;
  b.Add({0, 0, 0});
  b.Add({10, 20, 2});
  const Camera3 parallel = Fit(AxisCamera(ViewAxis3::Z, false), b, 1.0);
  ExpectNear(parallel.target, {5, 10, 1});
  EXPECT_NEAR(parallel.halfHeight, 10 / 0.95, 1e-9);
  // On a picture twice as wide as high the height still decides; at half as wide the width.
  EXPECT_NEAR(Fit(AxisCamera(ViewAxis3::Z, false), b, 2.0).halfHeight, 10 / 0.95, 1e-9);
  EXPECT_NEAR(Fit(AxisCamera(ViewAxis3::Z, false), b, 0.25).halfHeight, 5 / 0.25 / 0.95, 1e-9);

  // From every side every corner lies inside the picture, and the box fills at least half of it.
  for (ViewAxis3 axis : {ViewAxis3::X, ViewAxis3::Y, ViewAxis3::Z, ViewAxis3::Iso}) {
    for (bool perspective : {true, false}) {
      const Camera3 c = Fit(AxisCamera(axis, perspective), b, 1280.0 / 800);
      double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
      for (int k = 0; k < 8; ++k) {
        const Projected p =
            ProjectToPixel(c, {(k & 1) ? 10.0 : 0.0, (k & 2) ? 20.0 : 0.0, (k & 4) ? 2.0 : 0.0}, 1280, 800);
        EXPECT_TRUE(p.inFront);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
      EXPECT_GE(x0, 0);
      EXPECT_LE(x1, 1280);
      EXPECT_GE(y0, 0);
      EXPECT_LE(y1, 800);
      EXPECT_TRUE(x1 - x0 >= 0.5 * 1280 || y1 - y0 >= 0.5 * 800) << static_cast<int>(axis) << perspective;
    }
  }
}

TEST(Camera3, MovesKeepTheCameraSound) {
  const Camera3 start = AxisCamera(ViewAxis3::Z);
  // A whole turn in pixels comes back where it started.
  Camera3 c = start;
  for (int k = 0; k < 100; ++k) c = Orbit(c, 2 * M_PI / 0.01 / 100, 0);
  ExpectNear(c.back, start.back, 1e-6);
  EXPECT_EQ(c.distance, start.distance);
  ExpectNear(Cross(c.right, c.up), c.back, 1e-12);

  // A pan of the whole view's height moves the target by the view's height at its distance.
  Camera3 p = start;
  p.perspective = false;
  p.halfHeight = 50;
  p = Pan(p, 0, 400, 400);
  ExpectNear(p.target, {0, 100, 0});

  // Zooming keeps the point under the pointer in place.
  for (bool perspective : {true, false}) {
    Camera3 z = AxisCamera(ViewAxis3::Z, perspective);
    z.distance = 500;
    z.halfHeight = 200;
    const Vec3 onTarget{60, -30, 0};
    const Projected before = ProjectToPixel(z, onTarget, 400, 300);
    const Camera3 closer = Zoom(z, 0.5, before.x, before.y, 400, 300);
    const Projected after = ProjectToPixel(closer, onTarget, 400, 300);
    EXPECT_NEAR(after.x, before.x, 1e-6);
    EXPECT_NEAR(after.y, before.y, 1e-6);
  }
}

TEST(Camera3, PickFindsTheSolidUnderThePixel) {
  MeshSolids s = TwoSpheres();
  s.AddBox(SolidPart::Cube, {0, 0, 255}, AxisAlignedBox({0, 20, 0}, 4));
  for (bool perspective : {true, false}) {
    const Camera3 c = Fit(AxisCamera(ViewAxis3::Z, perspective), SolidBounds(s), 1.0);
    auto at = [&](const Vec3& p) {
      const Projected q = ProjectToPixel(c, p, 300, 300);
      return PickSolid(s, PixelRay(c, q.x - 0.5, q.y - 0.5, 300, 300));
    };
    EXPECT_EQ(at({0, 0, 0}), 0);
    EXPECT_EQ(at({10, 0, 0}), 1);
    EXPECT_EQ(at({0, 20, 0}), 2);
    EXPECT_EQ(at({10, 20, 0}), -1);  // nothing there
  }
  // The nearer of two solids along the ray.
  MeshSolids stacked;
  stacked.AddSphere(SolidPart::Sphere, {1, 1, 1}, {0, 0, 0}, 2);
  stacked.AddSphere(SolidPart::Sphere, {2, 2, 2}, {0, 0, 10}, 2);
  EXPECT_EQ(PickSolid(stacked, {{0, 0, 100}, {0, 0, -1}}), 1);
  EXPECT_EQ(PickSolid(stacked, {{0, 0, -100}, {0, 0, 1}}), 0);
}

}  // namespace
}  // namespace veltrin
