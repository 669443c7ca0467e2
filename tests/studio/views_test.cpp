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

}  // namespace
}  // namespace veltrin
