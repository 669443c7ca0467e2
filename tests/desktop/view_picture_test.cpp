// The 3D view's pictures, drawn with OpenGL on the X display (Mesa's software renderer under
// Xvfb): where the solids land, their colours, the fit, the outline of a picked object.

#include "view3d/view_picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "view3d/view_renderer.h"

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
  for (bool perspective : {true, false}) {
    SCOPED_TRACE(perspective ? "perspective" : "parallel");
    const Camera3 camera = Fit(AxisCamera(ViewAxis3::Z, perspective), SolidBounds(solids), double(w) / h);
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
    // A ring around the sphere: its middle still shows the sphere.
    EXPECT_EQ(At(sphere, ProjectToPixel(camera, sphereAt, w, h)), At(plain, ProjectToPixel(camera, sphereAt, w, h)));
    const Raster cube = Draw(camera, w, h, 1);
    EXPECT_EQ(highlighted(cube, true), 0);
    EXPECT_GT(highlighted(cube, false), 20);
  }
}

// A slanted box, its edges at odd angles to each other: corners in the store's order.
TurtleBox Slanted(const Vec3& o, double scale) {
  const Vec3 a = scale * Vec3{40, 10, 5}, b = scale * Vec3{-8, 30, 6}, c = scale * Vec3{4, -6, 25};
  return {o, o + a, o + a + b, o + b, o + c, o + a + c, o + a + b + c, o + b + c};
}

// Pixels where two pictures differ by more than a few levels in some channel.
int Differing(const Raster& a, const Raster& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const Rgb p = a.at(x, y), q = b.at(x, y);
      n += std::abs(p.r - q.r) > 6 || std::abs(p.g - q.g) > 6 || std::abs(p.b - q.b) > 6;
    }
  }
  return n;
}

int Covered(const Raster& r) {
  int n = 0;
  for (int y = 0; y < r.height(); ++y) {
    for (int x = 0; x < r.width(); ++x) n += !(r.at(x, y) == kViewBackground);
  }
  return n;
}

// A box whose corners make a parallelepiped is drawn from its rays, any other from its
// triangles: moving one corner a hair past the parallelepiped must leave the picture as it
// was, in every view: the same pixels, faces and shades, the same depth against a sphere that
// cuts into it.
TEST_F(Picture, ABoxDrawnByItsRaysLooksAsItsTrianglesDo) {
  const int w = 320, h = 240;
  const Vec3 o{-20, -15, -10};
  MeshSolids byRays, byTriangles;
  TurtleBox moved = Slanted(o, 1);
  moved[6] = moved[6] + Vec3{0.2, -0.2, 0.2};  // a third of a percent of the box's size
  for (MeshSolids* m : {&byRays, &byTriangles}) {
    m->AddSphere(SolidPart::Sphere, {255, 0, 0}, o + Vec3{20, 15, 35}, 14);
    m->AddBox(SolidPart::Cube, {0, 255, 0}, m == &byRays ? Slanted(o, 1) : moved);
  }
  for (ViewAxis3 axis : {ViewAxis3::X, ViewAxis3::Z, ViewAxis3::Iso}) {
    for (bool perspective : {true, false}) {
      SCOPED_TRACE(std::string(perspective ? "perspective " : "parallel ") + std::to_string(static_cast<int>(axis)));
      const Camera3 camera = Fit(AxisCamera(axis, perspective), SolidBounds(byRays), double(w) / h);
      solids = byRays;
      const Raster rays = Draw(camera, w, h);
      solids = byTriangles;
      const Raster triangles = Draw(camera, w, h);
      const int covered = Covered(triangles);
      EXPECT_GT(covered, w * h / 8);
      EXPECT_LE(Differing(rays, triangles), covered / 100) << "of " << covered;
      EXPECT_LE(std::abs(Covered(rays) - covered), covered / 200);
    }
  }
}

// From inside a box nothing of it is drawn, by its rays or its triangles, nor from a hair
// outside, where its face lies before the near plane: only the sphere beyond it shows, and the
// background around.
TEST_F(Picture, ABoxAroundTheEyeOrBeforeTheNearPlaneHidesNothing) {
  const int w = 200, h = 150;
  for (double eyeZ : {20.0, 50.02}) {
    for (bool rays : {true, false}) {
      SCOPED_TRACE(std::string(rays ? "by rays, " : "by triangles, ") + "the eye at z " + std::to_string(eyeZ));
      solids.Clear();
      TurtleBox box = AxisAlignedBox({0, 0, 0}, 100);  // its faces at -50 and 50
      if (!rays) box[6] = box[6] + Vec3{0.5, 0.5, 0};
      solids.AddBox(SolidPart::Cube, {0, 255, 0}, box);
      solids.AddSphere(SolidPart::Sphere, {255, 0, 0}, {0, 0, -400}, 60);
      Camera3 camera = AxisCamera(ViewAxis3::Z);
      camera.target = {0, 0, -400};
      camera.distance = 400 + eyeZ;
      ASSERT_GT(DepthRange(camera, SolidBounds(solids))[0], eyeZ - 50) << "the face is not before the near plane";
      const Raster picture = Draw(camera, w, h);
      const Rgb centre = picture.at(w / 2, h / 2);
      EXPECT_GT(centre.r, 150);
      EXPECT_LT(centre.g, 40);
      EXPECT_EQ(picture.at(2, 2), kViewBackground);
      EXPECT_EQ(picture.at(w - 3, h - 3), kViewBackground);
    }
  }
}

// A sphere fills the pixels whose rays meet it, and no others, near the middle of the view or
// off to its side and close to the eye, where its outline is stretched the most.
TEST_F(Picture, ASphereFillsThePixelsWhoseRaysMeetIt) {
  const int w = 320, h = 200;
  struct Case {
    Vec3 centre;
    double radius;
  };
  // The third is seen 22 degrees off the middle, towards a corner, and 12 degrees wide.
  for (const Case& c : {Case{{0, 0, 0}, 50}, Case{{-100, -50, 150}, 25}, Case{{46, 29, 166}, 30}}) {
    for (bool perspective : {true, false}) {
      SCOPED_TRACE(std::string(perspective ? "perspective, " : "parallel, ") + "x " + std::to_string(c.centre.x));
      solids.Clear();
      solids.AddSphere(SolidPart::Sphere, {255, 0, 0}, c.centre, c.radius);
      Camera3 camera = AxisCamera(ViewAxis3::Z, perspective);
      camera.distance = 300;
      camera.halfHeight = 110;
      const Raster picture = Draw(camera, w, h);
      int met = 0, wrong = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const bool meets = PickSolid(solids, PixelRay(camera, x, y, w, h)) == 0;
          met += meets;
          wrong += meets != !(picture.at(x, y) == kViewBackground);
        }
      }
      EXPECT_GT(met, 500);
      EXPECT_LE(wrong, met / 100) << "of " << met;
    }
  }
}

// The renderer drawing straight into a framebuffer, as the view's window does.
struct Direct : Picture {
  QOpenGLContext context;
  QOffscreenSurface surface;
  void SetUp() override {
    Picture::SetUp();
    Draw(AxisCamera(ViewAxis3::Z), 8, 8);  // makes the application the context needs
    context.setFormat(ViewSurfaceFormat());
    ASSERT_TRUE(context.create());
    surface.setFormat(context.format());
    surface.create();
    ASSERT_TRUE(context.makeCurrent(&surface));
  }
  void TearDown() override { context.doneCurrent(); }
  static Raster Read(QOpenGLFramebufferObject& fbo) {
    const QImage image = fbo.toImage(true).convertToFormat(QImage::Format_RGB888);
    Raster r(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const uchar* p = image.constScanLine(y) + 3 * x;
        r.at(x, y) = {p[0], p[1], p[2]};
      }
    }
    return r;
  }
};

// While the camera moves, a frame may be drawn at half the size and stretched: the solids stay
// where the camera puts them, and the drawing leaves the window's framebuffer and viewport as
// a full frame does.
TEST_F(Direct, AReducedFrameShowsTheSolidsWhereAFullOneDoesAndLeavesTheFramebufferBound) {
  const int w = 320, h = 200;
  QOpenGLFramebufferObjectFormat format;
  format.setAttachment(QOpenGLFramebufferObject::Depth);
  QOpenGLFramebufferObject fbo(w, h, format);
  ASSERT_TRUE(fbo.bind());
  QOpenGLExtraFunctions* gl = context.extraFunctions();
  ViewRenderer renderer;
  ASSERT_EQ(renderer.Initialize(), "");
  renderer.Upload(solids);
  const Camera3 camera = Fit(AxisCamera(ViewAxis3::Iso), SolidBounds(solids), double(w) / h);
  renderer.Draw(camera, w, h, kViewBackground, -1, solids);
  const Raster full = Read(fbo);
  for (int reduce : {2, 3}) {
    SCOPED_TRACE(reduce);
    ASSERT_TRUE(fbo.bind());
    renderer.Draw(camera, w, h, kViewBackground, -1, solids, reduce);
    GLint drawn = 0, read = 0, viewport[4] = {};
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(static_cast<GLuint>(drawn), fbo.handle());
    EXPECT_EQ(static_cast<GLuint>(read), fbo.handle());
    EXPECT_EQ(viewport[2], w);
    EXPECT_EQ(viewport[3], h);
    const Raster reduced = Read(fbo);
    const Rgb red = At(reduced, ProjectToPixel(camera, sphereAt, w, h));
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.g, 40);
    const Rgb green = At(reduced, ProjectToPixel(camera, cubeAt, w, h));
    EXPECT_GT(green.g, 60);
    EXPECT_LT(green.r, 40);
    // Only the outlines, blurred by the stretch, differ.
    EXPECT_LT(Differing(full, reduced), Covered(full) / 3);
    EXPECT_GT(Covered(reduced), Covered(full) * 8 / 10);
  }
  renderer.Release();
  fbo.release();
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
