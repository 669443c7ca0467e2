// The render's framing, with the values worked out by hand from the fitting rule: the target is
// the middle of the box's extent across the view, and the eye stands back until every corner
// lies inside the picture with 5 % of each half to spare.

#include "render/pov_framing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veltrin {
namespace {

void ExpectVec(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6);
  EXPECT_NEAR(actual.y, expected.y, 1e-6);
  EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

TEST(PovFraming, PerspectiveAlongZFramesACubeAroundTheOrigin) {
  Bounds3 b;
  b.Add({0, 0, 0}, 1);  // -1..1 each way, a sphere of radius 1 at the origin
  const PovFrame f = FramePov(b, ViewAxis3::Z, true, 100, 100);
  // tan(20 deg) x 0.95 = 0.345771719; the near face (z = 1) decides: 1 + 1 / 0.345771719.
  ExpectVec(f.camera.Eye(), {0, 0, 3.892082});
  ExpectVec(f.camera.right, {1, 0, 0});
  ExpectVec(f.camera.up, {0, 1, 0});
  // The lights stand off by half the box's diagonal, sqrt(3).
  ExpectVec(f.keyLight, {1.7320508, 1.7320508, 3.892082});
  ExpectVec(f.fillLight, {-1.7320508, 0, 3.892082});
  const std::string text = PovFrameText(f);
  EXPECT_NE(text.find("perspective"), std::string::npos);
  // 0.5 / tan(20 deg) = 1.37373871: a 40 degree view from top to bottom.
  EXPECT_NE(text.find("direction <0,0,-1.3737387"), std::string::npos) << text;
  EXPECT_NE(text.find("right <1,0,0>"), std::string::npos) << text;
  EXPECT_NE(text.find("up <0,1,0>"), std::string::npos) << text;
  EXPECT_EQ(text.find("look_at"), std::string::npos);  // look_at would mirror the design
}

TEST(PovFraming, ParallelAlongYKeepsTheCanvasSideUp) {
  // x 0..10, y 0..2, z 0..4; the Y view shows z to the left and x downwards, as the canvas.
  Bounds3 b;
  b.Add({0, 0, 0});
  b.Add({10, 2, 4});
  const PovFrame f = FramePov(b, ViewAxis3::Y, false, 200, 100);
  ExpectVec(f.camera.right, {0, 0, -1});
  ExpectVec(f.camera.up, {-1, 0, 0});
  ExpectVec(f.camera.target, {5, 1, 2});
  // x spans 10 (half 5) up the picture, z spans 4 (half 2, over the aspect 2: 1): 5 / 0.95.
  EXPECT_NEAR(f.camera.halfHeight, 5.2631579, 1e-6);
  // The eye stands twice the half diagonal (sqrt(120) / 2) beyond the near face (y = 2).
  ExpectVec(f.camera.Eye(), {5, 12.9544512, 2});
  const std::string text = PovFrameText(f);
  EXPECT_NE(text.find("orthographic"), std::string::npos);
  EXPECT_NE(text.find("direction <0,-1,0>"), std::string::npos) << text;
  EXPECT_NE(text.find("right <0,0,-21.052631"), std::string::npos) << text;  // 2 x 5.263 x 2
  EXPECT_NE(text.find("up <-10.526315"), std::string::npos) << text;
}

TEST(PovFraming, AlongXWithNothingDrawnLooksAtTheOrigin) {
  const PovFrame f = FramePov(Bounds3{}, ViewAxis3::X, true, 64, 48);
  EXPECT_NEAR(f.aspect, 64.0 / 48.0, 1e-12);
  ExpectVec(f.camera.target, {0, 0, 0});
  ExpectVec(f.camera.right, {0, 1, 0});  // y to the right, z up, as the canvas's X view
  ExpectVec(f.camera.up, {0, 0, 1});
  EXPECT_GT(f.camera.Eye().x, 1);
}

}  // namespace
}  // namespace veltrin
