// Pixels of drawn designs, their places and colours worked out by hand from the drawing rules:
// one step of 50 along X from the origin, the default Z view (eye 1950, screen plane 650, so
// f = (650 - 1950) / (0 - 1950) = 2/3 at z = 0) and the default centre (390, 300). The step runs
// from (390, 300) to (423.33, 300) on the canvas.

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace veltrin {
namespace {

struct Pixel {
  int x, y;
  Rgb colour;
  const char* why;
};

const Rgb kField{192, 192, 192};

void Expect(const Studio& s, const std::vector<Pixel>& pixels, const char* design) {
  for (const Pixel& p : pixels) {
    EXPECT_EQ(s.surface.Visible().at(p.x, p.y), p.colour) << design << ": (" << p.x << ", " << p.y << ") " << p.why;
  }
}

struct CanvasPixels : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;
  void Draw(const std::string& axiom, int kindOfA) {
    s.grammar.TextAxioma = axiom;
    s.grammar.List1 = kindOfA;
    ASSERT_TRUE(s.launchSystem().ok());
    ASSERT_TRUE(s.pressDeterministic().ok());
  }
};

TEST_F(CanvasPixels, ALineStepRunsFromTheOriginToItsEndMarker) {
  Draw("a", 0);
  // The object's segment (10, 20, 20) over the path marker; its end circle of radius 3, blue
  // raised by 20, centred on (423, 300) after rounding. No circle at the start.
  Expect(s,
         {{400, 300, {10, 20, 20}, "on the segment"},
          {426, 300, {10, 20, 40}, "end circle, right"},
          {423, 303, {10, 20, 40}, "end circle, below"},
          {390, 303, kField, "nothing around the start"},
          {357, 300, kField, "nothing behind the start"}},
         "a as Line");
}

TEST_F(CanvasPixels, ASphereIsARedCircleOfItsProjectedSize) {
  Draw("a", 1);
  // The sphere's radius on the canvas: half the projected size, |2/3 x 50| / 2 = 16.67 -> 17,
  // red (sphere 1) around (423, 300); under it the grey path segment (70, 80, 80).
  Expect(s,
         {{440, 300, {255, 0, 0}, "sphere circle, right"},
          {423, 283, {255, 0, 0}, "sphere circle, top"},
          {406, 300, {255, 0, 0}, "sphere circle, left"},
          {400, 290, kField, "inside the sphere, off the segment"},
          {400, 300, {70, 80, 80}, "the grey segment"}},
         "a as Sphere 1");
}

TEST_F(CanvasPixels, TheYViewTurnsTheStepDownwards) {
  // Y view: X = 390 + f z, Y = 300 - f x with f = (1950 - 650) / (0 - 1950) = -2/3 at y = 0,
  // so the step along X ends at (390, 333.33).
  s.pressViewAxis('Y');
  Draw("a", 0);
  Expect(s,
         {{390, 320, {10, 20, 20}, "on the segment"},
          {390, 336, {10, 20, 40}, "end circle, below"},
          {400, 300, kField, "nothing to the right"}},
         "a as Line, Y view");
}

}  // namespace
}  // namespace veltrin
