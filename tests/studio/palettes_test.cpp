/*
 * Tests the Controls, Display, Canvas and Options palettes. Each press, bar move or label release
 * writes the design state or the view and rewrites the palette's caption texts. A bar set to the
 * value it already holds runs no handler, so state edited directly stays as it is. Each test
 * starts from a fresh StudioFixture.
 */
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace veltrin {
namespace {

struct Palettes : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;
};

TEST_F(Palettes, ControlsBarsWriteTheDesignAndTheirTexts) {
  s.setSizeBar(62);
  EXPECT_EQ(s.state.Size, 62);
  EXPECT_EQ(s.state.BaseSize, 62);
  EXPECT_EQ(s.controls.TextSize, "Size: 62");
  EXPECT_EQ(s.controls.TextDecay, "Decay: 5%");
  EXPECT_EQ(s.state.Decay, 5);  // the bar's start value, undivided, until it first moves
  s.setDecayBar(5);             // no change: nothing runs
  EXPECT_EQ(s.state.Decay, 5);
  // Moving to 4 and back to 5 makes the handler run, which divides the bar value by 3: 5 / 3 shows
  // as 1.66666666666667, and 90 gives 30.
  s.setDecayBar(4);
  s.setDecayBar(5);
  EXPECT_EQ(s.controls.TextDecay, "Decay: 1.66666666666667");
  s.setDecayBar(90);
  EXPECT_EQ(s.state.Decay, 30);
  EXPECT_EQ(s.controls.TextDecay, "Decay: 30");
  s.setAngleBar(45);
  EXPECT_EQ(s.state.Angle, 45);
  EXPECT_EQ(s.controls.TextAngle, "Angle: 45");
}

TEST_F(Palettes, SubSystemButtonsRetargetTheSizeBar) {
  s.state.Slot(SlotId::A).SubSize = 20;
  s.state.Slot(SlotId::A).SubAngle = 60;
  // Pressing A points the size bar at slot A (SizeTarget 1): the bar takes the slot's SubSize and
  // later moves write SubSize while Size stays at 50.
  s.pressA();
  EXPECT_EQ(s.state.SizeTarget, 1);
  EXPECT_EQ(s.controls.HSSize.Value, 20);
  EXPECT_EQ(s.controls.TextSize, "SizeA: 20");
  EXPECT_EQ(s.controls.TextAngle, "AngleA: 60");
  EXPECT_EQ(s.state.Angle, 60);  // the angle bar's handling ran
  EXPECT_EQ(s.state.Size, 50);
  s.setSizeBar(30);
  EXPECT_EQ(s.state.Slot(SlotId::A).SubSize, 30);
  EXPECT_EQ(s.state.Size, 50);
  // The angle bar moved after a sub-system press writes the plain "Angle" caption again.
  s.setAngleBar(40);
  EXPECT_EQ(s.controls.TextAngle, "Angle: 40");
  s.state.Slot(SlotId::B).SubSize = 0;  // outside the bar: clamped and said
  s.pressB();
  EXPECT_EQ(s.controls.HSSize.Value, 1);
  EXPECT_NE(s.messages.Text().find("Size 0 is outside 1 to 170; set to 1."), std::string::npos);
}

TEST_F(Palettes, LsPutsTheSizeBackOnTheBar) {
  s.state.Size = 62.5;
  // LS puts the state's size on the bar truncated, 62.5 to 62, and the change runs the size
  // handler, which sets Size and BaseSize to 62.
  s.pressLS();
  EXPECT_EQ(s.controls.HSSize.Value, 62);
  EXPECT_EQ(s.state.Size, 62);
  EXPECT_EQ(s.state.BaseSize, 62);
  s.state.Size = 62.5;
  s.pressLS();  // the bar already shows 62: no change runs
  EXPECT_EQ(s.state.Size, 62.5);
}

TEST_F(Palettes, DisplayButtonsSetTheView) {
  s.pressViewAxis('Y');
  EXPECT_EQ(s.view.ViewAxis, 'Y');
  s.pressParallel();
  EXPECT_EQ(s.state.ProjectionMode, 1);
  s.pressPerspective();
  EXPECT_EQ(s.state.ProjectionMode, 0);
  s.pressAxisOn();
  EXPECT_TRUE(s.state.ShowAxes);
  s.setViewPointBar(1900);
  EXPECT_EQ(s.view.ViewPoint, 1900);
  EXPECT_EQ(s.display.TextVP, "View Point: 1900");
  // 5000 is refused by the bar, which keeps 1900.
  s.setViewPointBar(5000);
  EXPECT_EQ(s.display.HSViewPoint.Value, 1900);
}

TEST_F(Palettes, CanvasLabelsMoveTheOrigin) {
  // Three releases of label 3 with true step the origin to (420, 270); the marker sits 3 pixels up
  // and left of it, at (417, 267).
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(s.releaseCanvasLabel(3, true).ok());  // "+-"
  EXPECT_EQ(s.display.TextCx, "420");
  EXPECT_EQ(s.display.TextcY, "270");
  EXPECT_EQ(s.canvas.MarkerLeft, 417);
  EXPECT_EQ(s.canvas.MarkerTop, 267);
  // With false, label 3 jumps to (790, 40), and here the marker is not offset.
  s.releaseCanvasLabel(3, false);
  EXPECT_EQ(s.display.TextCx, "790");
  EXPECT_EQ(s.display.TextcY, "40");
  EXPECT_EQ(s.canvas.MarkerLeft, 790);
  s.releaseCanvasLabel(2, false);
  EXPECT_EQ(s.display.TextCx, "416");
  // Centre puts the origin at (417, 337), with the marker on it.
  s.pressCenter();
  EXPECT_EQ(s.display.TextCx, "417");
  EXPECT_EQ(s.display.TextcY, "337");
  EXPECT_EQ(s.canvas.MarkerTop, 337);
  // A centre text that is not a number makes the release fail without overwriting the text.
  s.display.TextCx = "left";
  EXPECT_FALSE(s.releaseCanvasLabel(4, true).ok());
  EXPECT_EQ(s.display.TextCx, "left");  // nothing lost
}

// The typed centre is read only when a walk runs: "100" is taken and "abc" reads as 0.
TEST_F(Palettes, TypedCentreTakesEffectAtTheNextWalk) {
  s.display.TextCx = "100";
  s.display.TextcY = "abc";
  EXPECT_EQ(s.view.CenterX, 390);
  std::string text = "a";
  ASSERT_TRUE(s.walk(text).ok());
  EXPECT_EQ(s.view.CenterX, 100);
  EXPECT_EQ(s.view.CenterY, 0);
}

// Clear resets the surface, the canvas text, the message and info strips and the output image, but
// keeps the design's object counter and cells.
TEST_F(Palettes, ClearWipesCanvasAndWindowsButNotTheDesign) {
  std::string text = "aaa";
  ASSERT_TRUE(s.walk(text).ok());
  s.canvas.Text1 = "aaa";
  ASSERT_NE(s.surface.Visible(), DrawingSurface::Background());
  s.pressClear();
  EXPECT_EQ(s.surface.Visible(), DrawingSurface::Background());
  EXPECT_TRUE(s.canvas.Text1.empty());
  EXPECT_TRUE(s.messages.Empty());
  EXPECT_TRUE(s.info.Empty());
  // Pixels on both sides of column 870 of the output image are checked after the clear.
  EXPECT_EQ(s.outputImage.Pixels().at(869, 679), (Rgb{255, 255, 255}));
  EXPECT_EQ(s.outputImage.Pixels().at(870, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(s.state.ObjectCounter, 3);
  EXPECT_EQ(s.cells[2].x, 150);
}

TEST_F(Palettes, OptionsSwitchesActAtOnce) {
  s.options.Check2 = true;
  s.clickAutoAngle();
  EXPECT_TRUE(s.state.AutoAngle);
  EXPECT_EQ(s.state.AutoAngleDirection, 1);
  EXPECT_EQ(s.design.Label2, " Auto angle on");
  // Unticking auto angle keeps direction 1 and sets AngleButtonShown to 1; ticking auto size
  // starts its direction at -1 until a direction button sets it.
  s.options.Check2 = false;
  s.clickAutoAngle();
  EXPECT_EQ(s.state.AutoAngleDirection, 1);
  EXPECT_EQ(s.options.AngleButtonShown, 1);
  EXPECT_EQ(s.design.Label2, " Auto angle off");
  s.options.Check3 = true;
  s.clickAutoSize();
  EXPECT_EQ(s.state.AutoSizeDirection, -1);
  s.pressAutoSizeDirection(1);
  EXPECT_EQ(s.state.AutoSizeDirection, 1);
  EXPECT_EQ(s.design.Label3, " Auto size on");
}

}  // namespace
}  // namespace veltrin
