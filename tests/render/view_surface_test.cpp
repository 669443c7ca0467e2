/*
 * Tests the view projection, the drawing surface with its background and persistent layer, and the
 * 24-bit bitmap encoder. ProjectPoint maps a 3D point to canvas pixels according to the view axis
 * around the centre (390, 300). DrawingSurface draws lines, circles and pixels onto a visible 840
 * x 680 image, clipping whatever falls off it, and copies drawings into a persistent image only
 * while persistence is on. EncodeBmp writes rows bottom-up, each padded to four bytes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/surface.h"
#include "common/view.h"
#include "support/test_support.h"

namespace veltrin {
namespace {

TEST(Projection, FollowsTheTableForEachAxis) {
  ViewSettings v;  // Z, viewpoint 600, centre 390, 300
  auto p = ProjectPoint(v, 0, {30, 60, 0});
  // At z = 0 the factor is 2/3: 390 + 30 x 2/3 = 410 and 300 - 60 x 2/3 = 260, so y runs up the
  // canvas.
  EXPECT_NEAR(p.x, 410, 1e-9);  // two thirds at z = 0
  EXPECT_NEAR(p.y, 260, 1e-9);
  v.ViewAxis = 'Y';
  p = ProjectPoint(v, 0, {30, 0, 60});
  EXPECT_NEAR(p.x, 390 + 60.0 * (1950 - 650) / (0 - 1950), 1e-9);  // z runs to the left
  EXPECT_NEAR(p.y, 300 - 30.0 * (1950 - 650) / (0 - 1950), 1e-9);  // x runs down
  v.ViewAxis = 'X';
  p = ProjectPoint(v, 0, {0, 30, 60});
  // The X view puts y to the right and z up, so (0, 30, 60) lands where (30, 60, 0) did in the Z
  // view.
  EXPECT_NEAR(p.x, 410, 1e-9);
  EXPECT_NEAR(p.y, 260, 1e-9);
  // An unknown axis letter projects every point to (0, 0).
  v.ViewAxis = 'Q';
  p = ProjectPoint(v, 0, {1, 2, 3});
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
}

TEST(Projection, EdgeValues) {
  ViewSettings v;
  v.ViewPoint = 1900;  // V = D: every point on the centre
  auto p = ProjectPoint(v, 0, {123, -45, 67});
  EXPECT_EQ(p.x, 390);
  EXPECT_EQ(p.y, 300);
  v.ViewPoint = 600;
  p = ProjectPoint(v, 0, {1, 0, 1950});  // divisor 0 becomes 0.01
  // (650 - 1950) / 0.01 = -130000, far to the left of the canvas.
  EXPECT_NEAR(p.x, 390 + (650.0 - 1950) / 0.01, 1e-6);
  p = ProjectPoint(v, 1, {100, 0, 0});  // near-parallel: close to 1
  EXPECT_NEAR((p.x - 390) / 100, 0.9936, 1e-4);
}

TEST(Surface, BackgroundPicture) {
  const Raster& bg = DrawingSurface::Background();
  EXPECT_EQ(bg.at(0, 0), (Rgb{171, 171, 171}));
  EXPECT_EQ(bg.at(839, 679), (Rgb{171, 171, 171}));
  EXPECT_EQ(bg.at(100, 100), (Rgb{192, 192, 192}));
  EXPECT_EQ(bg.at(420, 340), bg.at(420, 100));  // the middle grid lines cross at (420, 340)
  // The pixel right of the grid line at x = 420 differs from it, as does the pixel below the line
  // at y = 340.
  EXPECT_NE(bg.at(420, 100), bg.at(421, 100));
  EXPECT_NE(bg.at(100, 340), bg.at(100, 341));
}

TEST(Surface, LinesCirclesAndPixelsClipSilently) {
  DrawingSurface s;
  const Rgb red{255, 0, 0};
  s.DrawLine(-1e9, 100, 1e9, 100, red);  // far end points cost nothing and draw across
  EXPECT_EQ(s.Visible().at(0, 100), red);
  EXPECT_EQ(s.Visible().at(839, 100), red);
  // A NaN end, a huge radius and shapes wholly off the canvas are only required to return; their
  // pixels are not checked.
  s.DrawLine(10, 10, NAN, 20, red);
  s.DrawCircle(420, 340, 1e12, red);
  s.DrawCircle(5000, 5000, 3, red);
  s.SetPixel(-3, 2, red);
  s.SetPixel(2000, 2, red);
  s.DrawCircle(200, 200, 3, red);
  EXPECT_EQ(s.Visible().at(203, 200), red);
  EXPECT_EQ(s.Visible().at(200, 197), red);
  // The circle is an outline: its centre keeps the background.
  EXPECT_EQ(s.Visible().at(200, 200), DrawingSurface::Background().at(200, 200));
  // A channel above 255 is clamped to 255.
  EXPECT_EQ(ClampRgb(20, 20, 20 + 250), (Rgb{20, 20, 255}));
  s.ClearSurface();
  EXPECT_EQ(s.Visible(), DrawingSurface::Background());
}

TEST(Surface, PersistentLayerTakesOnlyDrawingsWhileOn) {
  DrawingSurface s;
  s.DrawLine(10, 10, 20, 10, {1, 2, 3});
  s.SetPersistent(true);
  s.DrawLine(10, 20, 20, 20, {4, 5, 6});
  // The line drawn before persistence was on is missing from the persistent image but present in
  // the visible one.
  EXPECT_EQ(s.PersistentImage().at(15, 10), DrawingSurface::Background().at(15, 10));
  EXPECT_EQ(s.PersistentImage().at(15, 20), (Rgb{4, 5, 6}));
  EXPECT_EQ(s.Visible().at(15, 10), (Rgb{1, 2, 3}));
}

TEST(Bitmap, RowsBottomUpPaddedToFourBytes) {
  Raster r(3, 2);
  r.at(0, 0) = {1, 2, 3};  // top left
  r.at(2, 1) = {7, 8, 9};  // bottom right
  std::vector<uint8_t> b = EncodeBmp(r);
  // Each row of three pixels is 9 bytes padded to 12, with two rows after the 54-byte header.
  ASSERT_EQ(b.size(), 54u + 2 * 12);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(b[2], 54 + 24);  // file size
  EXPECT_EQ(b[10], 54);      // pixel offset
  EXPECT_EQ(b[14], 40);      // header size
  EXPECT_EQ(b[18], 3);       // width
  EXPECT_EQ(b[22], 2);       // height, positive: bottom-up
  EXPECT_EQ(b[28], 24);      // bits per pixel
  // First stored row is the bottom one: its last pixel is (7, 8, 9) as blue, green, red.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54, b.begin() + 66),
            (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 9, 8, 7, 0, 0, 0}));
  // The second stored row is the top one, beginning with (1, 2, 3) stored as 3, 2, 1.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 66, b.begin() + 69), (std::vector<uint8_t>{3, 2, 1}));
}

TEST(Bitmap, MatchesTheHandWrittenFile) {
  Raster r(3, 2);
  r.at(0, 0) = {1, 2, 3};
  r.at(2, 1) = {7, 8, 9};
  std::vector<uint8_t> b = EncodeBmp(r);
  // An empty string from CompareWithGolden means the bytes equal the stored file.
  EXPECT_EQ(test::CompareWithGolden(std::string(b.begin(), b.end()), "tiny.bmp"), "");
}

TEST(Bitmap, CanvasSaveIsA24BitFileOfThePersistentImage) {
  test::ScratchDir dir;
  DrawingSurface s;
  ASSERT_TRUE(s.SaveSurfaceBitmap(dir / "canvas.bmp").ok());
  // 840 pixels at 3 bytes is 2520, a multiple of four, so the rows carry no padding.
  EXPECT_EQ(test::ReadFile(dir / "canvas.bmp").size(), 54u + 840 * 3 * 680);
  // Saving into a directory that does not exist returns a failed status.
  EXPECT_FALSE(s.SaveSurfaceBitmap(dir / "missing/canvas.bmp").ok());
}

}  // namespace
}  // namespace veltrin
