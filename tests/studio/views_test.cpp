// The Windows and Tools menus switch between the canvas view and the Grammar view, and among
// the palettes of the right-hand column.

#include <gtest/gtest.h>

#include <functional>

#include "support/test_support.h"

namespace veltrin {
namespace {

// Which windows are visible and which are enabled, as letters: C canvas, G grammar, c controls,
// d display, D design, E examples, P edit palette, I info, A data, N notes, H help.
std::string Visible(const Studio& s) {
  std::string out;
  const std::pair<char, const WindowState*> windows[] = {
      {'C', &s.canvas},   {'G', &s.grammar},  {'c', &s.controls},   {'d', &s.display}, {'D', &s.design},
      {'E', &s.examples}, {'P', &s.progress}, {'I', &s.infoWindow}, {'A', &s.data},    {'N', &s.notes},
      {'H', &s.help}};
  for (auto [letter, w] : windows) {
    if (w->Visible) out += letter;
  }
  out += '/';
  for (auto [letter, w] : windows) {
    if (w->Enabled) out += letter;
  }
  return out;
}

TEST(Views, MenusShowHideEnableAndDisableTheWindows) {
  struct Case {
    const char* what;
    std::function<void(Studio&)> before;  // from the start-up layout
    std::function<void(Studio&)> choose;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"start-up", [](Studio&) {}, [](Studio&) {}, "CcdDN/CcdDN"},
      {"Grammar", [](Studio&) {}, [](Studio& s) { s.chooseGrammarView(); }, "GcdDN/GN"},
      // Canvas enables the Examples and Edit palettes without showing them.
      {"Grammar then Canvas", [](Studio& s) { s.chooseGrammarView(); }, [](Studio& s) { s.chooseCanvasView(); },
       "CcdDN/CcdDEPN"},
      {"Examples hides Design", [](Studio&) {}, [](Studio& s) { s.showExamples(); }, "CcdEN/CcdEN"},
      {"In Progress hides Design", [](Studio&) {}, [](Studio& s) { s.openProgress(); }, "CcdPN/CcdPN"},
      {"Design brings it back", [](Studio& s) { s.showExamples(); }, [](Studio& s) { s.showDesign(); },
       "CcdDN/CcdDN"},
      // Design leaves the Edit palette as it is.
      {"Design after In Progress", [](Studio& s) { s.openProgress(); }, [](Studio& s) { s.showDesign(); },
       "CcdDPN/CcdDPN"},
      {"Hide Info hides Data", [](Studio& s) { s.showData(); }, [](Studio& s) { s.hideInfo(); }, "CcdDN/CcdDAN"},
      {"Show Info leaves Data hidden", [](Studio&) {}, [](Studio& s) { s.showInfo(); }, "CcdDN/CcdDN"},
      // A help topic disables the canvas and the five palettes; "Close" enables all five, shown
      // or not, and leaves a Grammar view's canvas hidden.
      {"Help topic", [](Studio&) {}, [](Studio& s) { s.chooseHelpTopic("MQuick"); }, "CcdDNH/NH"},
      {"Help Close", [](Studio& s) { s.chooseHelpTopic("MRules"); }, [](Studio& s) { s.closeHelp(); },
       "CcdDN/CcdDEPNH"},
      {"Help Close over the Grammar view", [](Studio& s) { s.chooseGrammarView(); s.chooseHelpTopic("MW"); },
       [](Studio& s) { s.closeHelp(); }, "GcdDN/CGcdDEPNH"},
      {"Common mistakes has no text", [](Studio&) {}, [](Studio& s) { s.chooseHelpTopic("Mcm"); }, "CcdDN/CcdDN"},
  };
  for (const Case& c : cases) {
    test::StudioFixture f;
    c.before(f.studio);
    c.choose(f.studio);
    EXPECT_EQ(Visible(f.studio), c.expected) << c.what;
  }
}

TEST(Views, DrawMenuAndScratch) {
  test::StudioFixture f;
  Studio& s = f.studio;
  const DesignState design = s.state;
  s.chooseEuler();
  EXPECT_EQ(s.design.Label1, " Euler angles on");
  EXPECT_TRUE(s.state == design);
  s.setScratchVisible(true);
  EXPECT_TRUE(s.grammar.ScratchVisible);
  s.setScratchVisible(false);
  EXPECT_FALSE(s.grammar.ScratchVisible);
  EXPECT_EQ(s.notes.Lines.size(), 5u);
  EXPECT_EQ(s.notes.Lines[2], "");
}

// Fit drawing: CENTER moves the box of the drawn objects to the middle of the canvas (worked out
// by hand for one sphere of size 50 seen from the front: it lies a step along x, where the view
// scales by 2/3, so its outline is a circle of radius 16.7 about (CENTER x + 33.3, CENTER y)),
// and a drawing wider than the canvas is said.
TEST(FitDrawing, CentresTheDrawnBoxAndSaysWhenItIsLargerThanTheCanvas) {
  test::StudioFixture f;
  Studio& s = f.studio;
  EXPECT_FALSE(s.fitDrawing().ok());  // nothing drawn yet
  s.grammar.TextAxioma = "a";
  s.grammar.List1 = 1;
  ASSERT_TRUE(s.launchSystem().ok());
  s.display.TextCx = "100";
  s.display.TextcY = "60";
  ASSERT_TRUE(s.pressDeterministic().ok());
  ASSERT_TRUE(s.fitDrawing().ok());
  EXPECT_EQ(s.display.TextCx, "387");  // 100 + 420 - 133.3
  EXPECT_EQ(s.display.TextcY, "340");  // 60 + 340 - 60
  EXPECT_EQ(s.messages.LastLine(), " CENTER is now 387, 340: the drawing lies in the middle of the canvas at the next press.");
  s.pressClear();
  ASSERT_TRUE(s.pressDeterministic().ok());
  // The red outline's pixels now lie about (420, 340).
  int left = 10000, right = -1, top = 10000, bottom = -1;
  const Raster& r = s.surface.Visible();
  for (int y = 0; y < r.height(); ++y) {
    for (int x = 0; x < r.width(); ++x) {
      const Rgb c = r.at(x, y);
      if (c.r > 200 && c.g < 60 && c.b < 60) {
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  }
  ASSERT_GE(right, 0);
  EXPECT_NEAR((left + right) / 2.0, 420, 1.5);
  EXPECT_NEAR((top + bottom) / 2.0, 340, 1.5);
  EXPECT_NEAR(right - left, 33, 2);

  // Thirty spheres a step of 50 apart: 967 pixels between the outer centres, 1000 in all.
  s.grammar.TextAxioma = std::string(30, 'a');
  ASSERT_TRUE(s.launchSystem().ok());
  ASSERT_TRUE(s.pressDeterministic().ok());
  ASSERT_TRUE(s.fitDrawing().ok());
  EXPECT_NE(s.messages.Text().find(" The drawing is larger than the canvas in this view (1000 x 34 pixels)"),
            std::string::npos)
      << s.messages.Text();
}

}  // namespace
}  // namespace veltrin
