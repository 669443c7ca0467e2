// The Help menu's topics and the Examples palette's tree.

#include <gtest/gtest.h>

#include <cmath>

#include "studio/help_topics.h"
#include "studio/tree_example.h"
#include "support/test_support.h"

namespace veltrin {
namespace {

TEST(Help, EachTopicClearsThenPrintsItsLinesUnderItsCaption) {
  test::StudioFixture f;
  Studio& s = f.studio;
  EXPECT_FALSE(s.help.Created);
  struct Case {
    const char* item;
    const char* caption;
    size_t lines;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {"MQuick", "Help - Quick overview", 27, "VELTRIN 1.0",
       "    g) To generate different specimens of the system, change controls parameters, clear the canvas and "
       "restart the growing process."},
      {"MOverw", "Help: the Grammar Window", 26, "",
       "      Custom objects are macro and functions that can be written by the user. See library files."},
      {"MSub", "Help: the Grammar Window", 23, "", nullptr},
      {"MRules", "Help: rules", 27, nullptr, nullptr},
      {"MControls", "Help: Controls and Display", 19, nullptr, nullptr},
      {"Mobjects", "Help: 2D and 3D objects", 12, nullptr, nullptr},
      {"Mdg", "Help - Tips and tricks", 16, nullptr, nullptr},
      {"MHow", "Help - How to", 12, nullptr, nullptr},
      {"MW", "Help: Warnings", 16, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    s.chooseHelpTopic(c.item);
    EXPECT_TRUE(s.help.Created && s.help.Visible) << c.item;
    EXPECT_EQ(s.help.Top, 250);
    EXPECT_EQ(s.help.Left, 900);
    EXPECT_EQ(s.help.Caption, c.caption) << c.item;
    EXPECT_EQ(s.help.Lines.size(), c.lines) << c.item;  // cleared first: texts never pile up
    if (c.first) {
      EXPECT_EQ(s.help.Lines.front(), c.first) << c.item;
    }
    if (c.last) {
      EXPECT_EQ(s.help.Lines.back(), c.last) << c.item;
    }
  }
  // Leading and trailing blanks are kept.
  s.chooseHelpTopic("MQuick");
  EXPECT_EQ(s.help.Lines[4],
            "    window to preview and edit your system.  The architecture is made of 2 modules: Grammar Design and "
            "Parametric Controls. ");
  s.closeHelp();
  EXPECT_FALSE(s.help.Visible);
}

// The tree's first segments worked out by hand: the three leading "-" turn the trunk to -90
// degrees with k = 3.14 / 180; the trunk is "b" of length 70 from (390, 550); then "[:-" takes
// length 51 and angle -120 for the first branch's "b".
TEST(TreeExample, StringLinesNestingAndFirstSegments) {
  std::vector<int> cycles;
  const std::string s = TreeString([&](int i) { cycles.push_back(i); });
  EXPECT_EQ(cycles, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(s.size(), 52480u);
  std::vector<TreeLine> lines;
  const int deepest = WalkTree(s, [&](const TreeLine& l) { lines.push_back(l); });
  EXPECT_EQ(deepest, 8);
  ASSERT_EQ(lines.size(), 13121u);
  const double k = 3.14 / 180;
  EXPECT_DOUBLE_EQ(lines[0].x1, 390);
  EXPECT_DOUBLE_EQ(lines[0].y1, 550);
  EXPECT_NEAR(lines[0].x2, 390.0557, 1e-4);  // 70 cos(-90k): 3.14 is a little short of pi
  EXPECT_DOUBLE_EQ(lines[0].y2, 480);        // 550 - 69.99998, rounded
  EXPECT_EQ(lines[0].colour, (Rgb{0, 0, 0}));
  EXPECT_NEAR(lines[1].x2, 390.0557 + 51 * std::cos(-120 * k), 1e-4);  // 364.57
  EXPECT_DOUBLE_EQ(lines[1].y2, 436);                                  // 480 - 44.17, rounded
  // Seven "!" on one branch turn its lines pink; six leave them green 210.
  size_t pink = 0, green210 = 0;
  for (const TreeLine& l : lines) {
    pink += l.colour == Rgb{255, 0, 128};
    green210 += l.colour == Rgb{0, 210, 0};
  }
  EXPECT_GT(pink, 0u);
  EXPECT_GT(green210, 0u);
}

TEST(TreeExample, PressDrawsOnTheCanvasAndSaysOneLineLeavingTheDesignAlone) {
  test::StudioFixture f;
  Studio& s = f.studio;
  s.messages.Clear();
  s.messages.Print("before");
  const DesignState design = s.state;
  const ViewSettings view = s.view;
  const size_t cells = s.cells.size();
  s.pressTree();
  // Not cleared first: the line goes on after what the strip held.
  const std::string line =
      "Ciclo  0  - Ciclo  1  - Ciclo  2  - Ciclo  3  - Ciclo  4  - Ciclo  5  - Ciclo  6  - "
      "La cadena tiene:  52480  caracteres ";
  EXPECT_EQ(s.messages.Lines(), (std::vector<std::string>{"before" + line}));
  // The trunk, from (390, 550) up to (390, 480), is black; the first branch's midpoint near
  // (377, 458) too.
  EXPECT_EQ(s.surface.Visible().at(390, 515), (Rgb{0, 0, 0}));
  EXPECT_EQ(s.surface.Visible().at(390, 481), (Rgb{0, 0, 0}));
  EXPECT_EQ(s.surface.Visible().at(377, 458), (Rgb{0, 0, 0}));
  EXPECT_NE(DrawingSurface::Background().at(390, 515), (Rgb{0, 0, 0}));
  EXPECT_TRUE(s.state == design);
  EXPECT_TRUE(s.view.ViewAxis == view.ViewAxis && s.view.ViewPoint == view.ViewPoint &&
              s.view.CenterX == view.CenterX && s.view.CenterY == view.CenterY);
  EXPECT_EQ(s.cells.size(), cells);
  // A second press draws the same tree again and says the same line again.
  const Raster first = s.surface.Visible();
  s.pressTree();
  EXPECT_TRUE(s.surface.Visible() == first);
  EXPECT_EQ(s.messages.Lines(), (std::vector<std::string>{"before" + line, line}));
}

}  // namespace
}  // namespace veltrin
