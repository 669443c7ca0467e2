// The 3D view's studio side: its camera after walks, picking an object by a pixel, the canvas's
// mark, and its pictures through whatever renderer the front end hands over.

#include <gtest/gtest.h>

#include "image/png.h"
#include "support/test_support.h"

namespace veltrin {
namespace {

struct View3D : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;
  // A straight row of objects: a drawn as kind 1 (red spheres), b as kind 11 (red cubes).
  void Draw(const std::string& axiom) {
    s.grammar.TextAxioma = axiom;
    s.grammar.List1 = 1;
    s.grammar.List2 = 11;
    ASSERT_TRUE(s.launchSystem().ok());
    ASSERT_TRUE(s.pressDeterministic().ok());
  }
  // The pixel of the view where the centre of solid k lands.
  Projected PixelOf(size_t k) {
    size_t at = 0;
    Vec3 c{};
    s.drawnSolids().ForEach([&](const SolidView& v) {
      if (at++ != k) return;
      if (v.sphere) {
        c = {v.v[0], v.v[1], v.v[2]};
      } else {
        for (int i = 0; i < 8; ++i) c = c + (1.0 / 8) * Vec3{v.v[3 * i], v.v[3 * i + 1], v.v[3 * i + 2]};
      }
    });
    return ProjectToPixel(s.view3d.Camera, c, s.view3d.Width, s.view3d.Height);
  }
};

TEST_F(View3D, AClickPicksTheObjectUnderThePointerAndMarksItOnTheCanvas) {
  s.openView3D();
  s.resizeView3D(600, 400);
  Draw("abab");
  ASSERT_EQ(s.drawnSolids().Count(), 4u);
  EXPECT_EQ(s.view3d.Status, "4 objects.");
  const Projected third = PixelOf(2);
  ASSERT_TRUE(third.inFront);
  s.pickIn3D(third.x, third.y);
  ASSERT_EQ(s.view3d.Picked, 2);
  ASSERT_GE(s.view3d.Panel.size(), 6u);
  EXPECT_EQ(s.view3d.Panel[0], "Object 2");
  EXPECT_EQ(s.view3d.Panel[1], "Symbol a");
  EXPECT_EQ(s.view3d.Panel[2], "Kind Sphere1 red");
  EXPECT_EQ(s.view3d.Panel[5], "String position 3");
  EXPECT_EQ(s.view3d.Panel[6], "From a sub-system copy: no");
  const Projected fourth = PixelOf(3);
  s.pickIn3D(fourth.x, fourth.y);
  EXPECT_EQ(s.view3d.Panel[1], "Symbol b");
  EXPECT_EQ(s.view3d.Panel[2], "Kind Cube1 red");
  ASSERT_TRUE(s.canvasMark().has_value());
  // A click on nothing picks nothing; the next walk forgets the pick.
  s.pickIn3D(1, 1);
  EXPECT_EQ(s.view3d.Picked, -1);
  EXPECT_TRUE(s.view3d.Panel.empty());
  EXPECT_FALSE(s.canvasMark().has_value());
  s.pickIn3D(fourth.x, fourth.y);
  ASSERT_TRUE(s.pressDeterministic().ok());
  EXPECT_EQ(s.view3d.Picked, -1);
  EXPECT_FALSE(s.canvasMark().has_value());
}

TEST_F(View3D, TheCameraIsFittedAfterEachWalkOnlyWhileAsked) {
  s.resizeView3D(400, 400);
  Draw("aa");
  const Camera3 fitted = s.view3d.Camera;
  const Bounds3 two = SolidBounds(s.drawnSolids());
  EXPECT_EQ(fitted, Fit(AxisCamera(ViewAxis3::Z), two, 1.0));
  s.orbitView3D(40, 10);
  const Camera3 turned = s.view3d.Camera;
  EXPECT_NE(turned, fitted);
  s.setFitAfterWalk3D(false);
  Draw("aaaaaaaa");
  EXPECT_EQ(s.view3d.Camera, turned);
  s.setFitAfterWalk3D(true);
  Draw("aaaa");
  EXPECT_EQ(s.view3d.Camera, Fit(turned, SolidBounds(s.drawnSolids()), 1.0));
  // The X, Y and Z buttons look along the canvas's axes, fitted; the switch keeps the framing.
  s.lookAlong3D(ViewAxis3::X);
  EXPECT_EQ(s.view3d.Camera, Fit(AxisCamera(ViewAxis3::X), SolidBounds(s.drawnSolids()), 1.0));
  s.setPerspective3D(false);
  EXPECT_FALSE(s.view3d.Camera.perspective);
  s.setPerspective3D(true);
  EXPECT_NEAR(s.view3d.Camera.distance, Fit(AxisCamera(ViewAxis3::X), SolidBounds(s.drawnSolids()), 1.0).distance,
              1e-6 * s.view3d.Camera.distance);
  // A walk that draws nothing says so.
  s.grammar.List1 = 0;
  s.grammar.TextAxioma = "c";
  ASSERT_TRUE(s.launchSystem().ok());
  ASSERT_TRUE(s.pressDeterministic().ok());
  EXPECT_EQ(s.view3d.Status, "No objects: the last walk drew nothing the view can show.");
}

TEST_F(View3D, SavingThePictureWritesWhatTheRendererDrawsOrRefusesWithTheReason) {
  Draw("ab");
  const auto png = s.home.Root() / "view.png";
  // No renderer: refused, nothing written.
  EXPECT_FALSE(s.saveViewPicture(png).ok());
  EXPECT_NE(s.messages.Text().find("this program cannot draw the 3D view"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(png));

  ViewPictureRequest seen;
  s.viewRenderer = [&](const ViewPictureRequest& r) -> Result<Raster> {
    seen = r;
    return Raster(r.width, r.height, {1, 2, 3});
  };
  s.resizeView3D(300, 200);
  ASSERT_TRUE(s.setViewPictureSize("").ok());
  ASSERT_TRUE(s.saveViewPicture(png).ok());
  EXPECT_EQ(seen.width, 300);
  EXPECT_EQ(seen.height, 200);
  EXPECT_EQ(seen.solids, &s.drawnSolids());
  Result<Raster> back = DecodePng(test::ReadFile(png));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->at(5, 5), (Rgb{1, 2, 3}));

  struct Case {
    const char* size;
    bool taken;
  };
  for (const Case& c : {Case{"64x48", true}, Case{"8192x1", true}, Case{"8193x10", false}, Case{"0x10", false},
                        Case{"12", false}, Case{"10x", false}, Case{"-5x5", false}, Case{"5x5x5", false}}) {
    EXPECT_EQ(s.setViewPictureSize(c.size).ok(), c.taken) << c.size;
  }
  ASSERT_TRUE(s.setViewPictureSize("64x48").ok());
  ASSERT_TRUE(s.saveViewPicture(png).ok());
  EXPECT_EQ(seen.width, 64);

  // A renderer that cannot draw: refused with its reason, the previous picture kept.
  const std::string before = test::ReadFile(png);
  s.viewRenderer = [](const ViewPictureRequest&) -> Result<Raster> {
    return Result<Raster>::Fail("there is no OpenGL 3.3 or ES 3.0 context to draw with");
  };
  EXPECT_FALSE(s.saveViewPicture(png).ok());
  EXPECT_NE(s.messages.Text().find("no OpenGL 3.3"), std::string::npos);
  EXPECT_EQ(test::ReadFile(png), before);
  EXPECT_FALSE(s.saveViewPicture(s.home.Root() / "view.jpg").ok());
}

TEST_F(View3D, TheBatchRefusesABadSizeOrAxisAndSaysWhyItCannotDraw) {
  const test::ScratchDir home;
  for (const char* bad : {"--view-size=9000x9000", "--view-size=wide", "--view-axis=w"}) {
    const std::string flag(bad);
    const size_t eq = flag.find('=');
    const test::BatchRun run = test::RunBatchInProcess(
        {"--home", home.path().string(), "--axiom", "a", flag.substr(0, eq), flag.substr(eq + 1)});
    EXPECT_EQ(run.status, 2) << bad << run.err;
  }
  // In-process there is no renderer: the picture fails the run.
  const test::BatchRun run =
      test::RunBatchInProcess({"--home", home.path().string(), "--axiom", "a", "--view-png", (home.path() / "v.png").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot draw the 3D view"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace veltrin
