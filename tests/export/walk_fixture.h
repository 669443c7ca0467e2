#pragma once
// A studio on a scratch home that walks a design with chosen object kinds, for the tests of the
// files a walk writes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/test_support.h"

namespace veltrin::test {

struct WalkFixture : ::testing::Test {
  StudioFixture f;
  Studio& s = f.studio;

  // Kinds of a, b, g, p as the Grammar window's lists and the options window give them.
  void Kinds(int a, int b, int g, int p) {
    s.grammar.List1 = a;
    s.grammar.List2 = b;
    s.state.ObjectKindG = static_cast<int16_t>(g);
    s.state.ObjectKindP = static_cast<int16_t>(p);
  }
  void Walk(const std::string& axiom) {
    s.grammar.TextAxioma = axiom;
    ASSERT_TRUE(s.launchSystem().ok());
    ASSERT_TRUE(s.pressDeterministic().ok()) << s.messages.Text();
  }
  // Ticks " Save POVRay .POV": the walk writes Objects/NAME.pov.
  void PovOn(const std::string& name) {
    s.grammar.ExportNameText2 = name;
    s.grammar.Check1 = true;
    s.clickCheck1();
  }
  std::string Pov(const std::string& name) { return ReadFile(s.home.Objects() / (name + ".pov")); }
};

// Whether a program the exports are meant for is installed.
inline bool Have(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace veltrin::test
