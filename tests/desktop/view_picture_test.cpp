// The 3D view's pictures, drawn with OpenGL on the X display (Mesa's software renderer under
// Xvfb): where the solids land, their colours, the fit, the outline of a picked object.

#include "view3d/view_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace veltrin {
namespace {

struct Picture : ::testing::Test {
  MeshSolids solids;
  const Vec3 sphereAt{-60, 10, 0}, cubeAt{60, -10, 0};
  void SetUp() override {
    solids.AddSphere(SolidPart::Sphere, {255, 0, 0}, sphereAt, 25);
    solids.AddBox(SolidPart::Cube, {0, 255, 0}, AxisAlignedBox(cubeAt, 50));
  }
  Raster Draw(const Camera3& camera, int w, int h, long outlined = -1) {
    ViewPictureRequest r;
    r.solids = &solids;
    r.camera = camera;
    r.width = w;
    r.height = h;
    r.outlined = outlined;
    Result<Raster> picture = RenderViewPicture(r);
    EXPECT_TRUE(picture.ok()) << picture.error();
    return picture.ok() ? picture.value() : Raster(w, h);
  }
  static Rgb At(const Raster& r, const Projected& p) {
    return r.at(static_cast<int>(p.x), static_cast<int>(p.y));
  }
};

TEST_F(Picture, SolidsLandWhereTheCameraProjectsThemAndAFitFramesThemAll) {
  const int w = 640, h = 400;
  for (ViewAxis3 axis : {ViewAxis3::Z, ViewAxis3::Iso}) {
    for (bool perspective : {true, false}) {
      SCOPED_TRACE(std::string(perspective ? "perspective " : "parallel ") + std::to_string(static_cast<int>(axis)));
      const Camera3 camera = Fit(AxisCamera(axis, perspective), SolidBounds(solids), double(w) / h);
      const Raster picture = Draw(camera, w, h);
      const Rgb red = At(picture, ProjectToPixel(camera, sphereAt, w, h));
      EXPECT_GT(red.r, 150);
      EXPECT_LT(red.g, 40);
      EXPECT_LT(red.b, 40);
      const Rgb green = At(picture, ProjectToPixel(camera, cubeAt, w, h));
      EXPECT_GT(green.g, 60);
      EXPECT_LT(green.r, 40);
      EXPECT_LT(green.b, 40);
      // Every pixel that is not the background lies off the border, and together they span at
      // least half the picture.
      int left = w, right = -1, top = h, bottom = -1;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          if (picture.at(x, y) == kViewBackground) continue;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
      EXPECT_GT(left, 0);
      EXPECT_LT(right, w - 1);
      EXPECT_GT(top, 0);
      EXPECT_LT(bottom, h - 1);
      EXPECT_TRUE(right - left >= w / 2 || bottom - top >= h / 2) << left << ".." << right << ", " << top << ".." << bottom;
    }
  }
}

TEST_F(Picture, APickedSolidIsOutlinedInTheHighlightAndNothingElseIs) {
  const int w = 320, h = 200;
  const Camera3 camera = Fit(AxisCamera(ViewAxis3::Z), SolidBounds(solids), double(w) / h);
  auto highlighted = [&](const Raster& r, bool leftHalf) {
    int n = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = leftHalf ? 0 : w / 2; x < (leftHalf ? w / 2 : w); ++x) n += r.at(x, y) == kViewHighlight;
    }
    return n;
  };
  const Raster plain = Draw(camera, w, h);
  EXPECT_EQ(highlighted(plain, true) + highlighted(plain, false), 0);
  const Raster sphere = Draw(camera, w, h, 0);  // the sphere lies on the left
  EXPECT_GT(highlighted(sphere, true), 20);
  EXPECT_EQ(highlighted(sphere, false), 0);
  const Raster cube = Draw(camera, w, h, 1);
  EXPECT_EQ(highlighted(cube, true), 0);
  EXPECT_GT(highlighted(cube, false), 20);
}

TEST_F(Picture, NoSolidsDrawTheBackgroundOnly) {
  solids.Clear();
  const Raster picture = Draw(AxisCamera(ViewAxis3::Iso), 64, 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_EQ(picture.at(x, y), kViewBackground) << x << "," << y;
  }
}

}  // namespace
}  // namespace veltrin
