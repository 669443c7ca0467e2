/*
 * Unit tests of the turtle geometry routines: the home frame and the corner order of its box,
 * rotation about an axis line including degenerate inputs, scaling and moving boxes, and the
 * look-back that sums turn characters before a step. The Stepping fixture takes single steps as
 * the interpreter does, turn from the text first, then TakeStep and EndStep, and checks position
 * and box against boxes turned by hand about the vertical.
 */
#include "turtle/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veltrin {
namespace {

// The hand-built expected boxes use this pi; the default tolerance of 0.005 absorbs its error and
// the two-decimal figures in the tests.
constexpr double kPi = 3.14159265358979;

void ExpectNear(const Vec3& got, const Vec3& want, double tolerance = 0.005) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(Geometry, HomeFrameAndBoxCornerOrder) {
  TurtleFrame f;
  HomeFrame(f, 50);
  // With size 50 each tip lies half a size, 25, from the origin along its axis.
  EXPECT_EQ(f.tipX, (Vec3{25, 0, 0}));
  EXPECT_EQ(f.lastTipZ, (Vec3{0, 0, 25}));
  EXPECT_EQ(f.axisY.tip, (Vec3{0, 25, 0}));
  // Corners 0 to 3 are the z = +25 face and 4 to 7 the z = -25 face, each in the order (-,-),
  // (+,-), (+,+), (-,+).
  const std::array<Vec3, 8> corners = {Vec3{-25, -25, 25},  Vec3{25, -25, 25},  Vec3{25, 25, 25},  Vec3{-25, 25, 25},
                                       Vec3{-25, -25, -25}, Vec3{25, -25, -25}, Vec3{25, 25, -25}, Vec3{-25, 25, -25}};
  for (size_t k = 0; k < 8; ++k) EXPECT_EQ(f.box[k], corners[k]) << "corner " << k;
}

TEST(Geometry, RotationAboutAnAxisLine) {
  const AxisLine z{{0, 0, 0}, {0, 0, 25}};
  ExpectNear(RotateAboutAxis(z, {50, 0, 0}, 90), {0, 50, 0}, 1e-6);
  ExpectNear(RotateAboutAxis(z, {50, 0, 0}, -90), {0, -50, 0}, 1e-6);
  // Off the origin: a turn about the line x = 10, y = 0.
  ExpectNear(RotateAboutAxis({{10, 0, 0}, {10, 0, 1}}, {20, 0, 5}, 180), {0, 0, 5}, 1e-6);
  // The pi of the program is 3.1415926535, not a closer one.
  const Vec3 r = RotateAboutAxis(z, {1e6, 0, 0}, 180);
  // pi minus 3.1415926535 is about 9e-11, so y here is about 9e-5, far outside the 1e-9 tolerance
  // if a closer pi were used.
  EXPECT_NEAR(r.y, 1e6 * std::sin(3.1415926535), 1e-9);
}

TEST(Geometry, DegenerateRotationsLeaveThePointAlone) {
  const Vec3 p{1, 2, 3};
  // A zero-length axis, a NaN angle and an infinite axis end all return the point unchanged; an
  // infinite scale leaves the box as it was.
  EXPECT_EQ(RotateAboutAxis({{5, 5, 5}, {5, 5, 5}}, p, 30), p);
  EXPECT_EQ(RotateAboutAxis({{0, 0, 0}, {0, 0, 1}}, p, std::nan("")), p);
  EXPECT_EQ(RotateAboutAxis({{0, 0, 0}, {0, 0, INFINITY}}, p, 30), p);
  TurtleBox box = AxisAlignedBox({0, 0, 0}, 2);
  const TurtleBox before = box;
  ScaleBox({0, 0, 0}, INFINITY, box);
  EXPECT_EQ(box, before);
}

TEST(Geometry, ScaleAndMoveBoxes) {
  TurtleBox box = AxisAlignedBox({50, 0, 0}, 50);
  ScaleBox({50, 0, 0}, 0.5, box);
  EXPECT_EQ(box, AxisAlignedBox({50, 0, 0}, 25));
  ShiftBoxAlongHeading(Heading::Y, box, 10);
  EXPECT_EQ(box, AxisAlignedBox({50, 10, 0}, 25));
  TranslateBox({0, 0, 0}, {1, 2, 3}, box);
  EXPECT_EQ(box, AxisAlignedBox({51, 12, 3}, 25));
  // Here the result is the third point moved by second minus first: (0,0,0) + ((2,3,4) - (1,1,1)).
  EXPECT_EQ(OffsetPoint({1, 1, 1}, {2, 3, 4}, {0, 0, 0}), (Vec3{1, 2, 3}));
}

TEST(Geometry, LookBackAddsUpToFourTurnCharacters) {
  TurnValues v;  // angle 30, fixed 90
  // Two + before the last a give 2 × 30; at position 2 only the P lies before, so nothing is
  // added.
  EXPECT_EQ(LookBackTurn("P+a++a", 6, 30, v), 60);
  EXPECT_EQ(LookBackTurn("P+a++a", 2, 30, v), 0);
  EXPECT_EQ(LookBackTurn("+-+-a", 5, -30, v), 0);
  EXPECT_EQ(LookBackTurn("/+++++a", 7, 30, v), 120);  // four at most
  EXPECT_EQ(LookBackTurn("!++a", 4, 30, v), 60);      // ! ends the look-back
  EXPECT_EQ(LookBackTurn("x<>a", 4, 90, v), 0);
  v.randomFactor = -0.5;
  // With this random factor and angle -2.5, the two @ add up to -5.
  EXPECT_EQ(LookBackTurn("a@@a", 4, -2.5, v), -5);
  double t = 0;
  EXPECT_FALSE(TurnValue('!', v, &t));
  EXPECT_TRUE(TurnValue('\\', v, &t));
  EXPECT_EQ(t, -90);
}

// Steps with stages written as the interpreter writes them: Angle 30.
struct Stepping : ::testing::Test {
  TurtleFrame f;
  StageTable stages;
  TurnValues values;
  void SetUp() override {
    HomeFrame(f, 50);
    stages[0] = {'n', 0, 0, 0};
  }
  void Step(const std::string& text, size_t i) {
    TakeStep(f, 50, stages, FrameTurnBefore(text, i, values));
    EndStep(f);
  }
  // The home box moved to centre and turned by degrees about the vertical line through pivot.
  static TurtleBox TurnedBox(const Vec3& centre, double degrees, const Vec3& pivot) {
    TurtleBox b = AxisAlignedBox(centre, 50);
    const double th = degrees * kPi / 180;
    for (Vec3& c : b) {
      const double x = c.x - pivot.x, y = c.y - pivot.y;
      c = {pivot.x + x * std::cos(th) - y * std::sin(th), pivot.y + x * std::sin(th) + y * std::cos(th), c.z};
    }
    return b;
  }
  void ExpectBox(const TurtleBox& want) {
    for (size_t k = 0; k < 8; ++k) ExpectNear(f.box[k], want[k]);
  }
};

TEST_F(Stepping, NoStageMovesAlongTheHeading) {
  Step("aa", 1);
  Step("aa", 2);
  ExpectNear(f.position, {100, 0, 0});
  EXPECT_EQ(f.axisX.tip, (Vec3{125, 0, 0}));
  f.directionSign = -1;
  f.heading = Heading::Z;
  Step("aa", 1);
  ExpectNear(f.position, {100, 0, -50});
}

TEST_F(Stepping, OneStageTurnsTheFirstStepAndCarriesTheNext) {
  f.stageCount = 1;
  stages[1] = {'P', 0, 0, 30};
  Step("P+aa", 3);  // case B
  // One size along the heading turned 30 degrees: (50·cos 30, 50·sin 30) = (43.30, 25).
  ExpectNear(f.position, {43.30, 25, 0});
  ExpectBox(TurnedBox({50, 0, 0}, 30, {0, 0, 0}));
  EXPECT_FALSE(f.firstStageStep);
  Step("P+aa", 4);  // case C, no turn character before: the box is only carried along
  ExpectNear(f.position, {86.60, 50, 0});
  // The box is the home box moved one size on, centre 43.30 + 50 = 93.30, then turned 30 degrees
  // about the previous position.
  ExpectBox(TurnedBox({93.30, 25, 0}, 30, {43.30, 25, 0}));
}

TEST_F(Stepping, ATurnBeforeTheStepTurnsTheBoxByThatTurn) {
  f.stageCount = 1;
  stages[1] = {'P', 0, 0, 30};
  Step("P+a+a", 3);
  stages[1].turnZ = 60;
  Step("P+a+a", 5);
  // With the stage at 60: 43.30 + 50·cos 60 = 68.30 and 25 + 50·sin 60 = 68.30.
  ExpectNear(f.position, {68.30, 68.30, 0});
  // The box is at 60 degrees now: corner 1 (+,-,+) points 60 - 45 degrees from X.
  const Vec3 rel = f.box[1] - f.position;
  EXPECT_NEAR(std::atan2(rel.y, rel.x) * 180 / kPi, 15, 0.01);
}

TEST_F(Stepping, TwoStagesRebuildTheFrame) {
  f.stageCount = 2;
  stages[1] = {'P', 0, 0, 30};
  stages[2] = {'T', 0, 30, 30};
  Step("P+T+a", 5);  // case D
  // Both stages turn 30: x = 50·cos 30·cos 30 = 37.50, y = 50·cos 30·sin 30 = 21.65, z = -50·sin
  // 30 = -25.
  ExpectNear(f.position, {37.50, 21.65, -25.00});
  EXPECT_TRUE(f.firstStageStep);  // case D leaves it as it is
}

}  // namespace
}  // namespace veltrin
