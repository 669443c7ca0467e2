/*
 * Tests of sub-systems: loading a .sub file into slot A or B, the checks that refuse a file and
 * keep the slot, and how a loaded copy continues the main walk. The SubSystems fixture writes a
 * file of one text line and six numeric lines into the grammar folder and drives the studio as a
 * user would: slot button, file click, load; then axiom, launch and the deterministic press.
 * Sphere centres come back from the POV-Ray scene that PovOn turns on. Saving a walked string as a
 * sub-system and saving the L-system string file are covered too.
 */
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace veltrin {
namespace {

using test::ReadFile;
using test::WriteFile;

struct SubSystems : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;

  // The fourth number becomes the slot size and the sixth its angle, as the first test shows with
  // 20 and 45; each number is padded with spaces and ends in CR LF.
  void WriteSub(const std::string& name, const std::string& text,
                const std::string& numbers = " 1 \r\n 1 \r\n 4 \r\n 50 \r\n 5 \r\n 30 \r\n") {
    WriteFile(s.home.Grammars() / name, text + "\r\n" + numbers);
    s.refreshFileLists();
  }
  Status LoadInto(char slot, const std::string& name) {
    // The slot button comes before the file click; the click passes the name's position in
    // File2.Names.
    if (slot == 'A')
      s.pressSubA();
    else
      s.pressSubB();
    auto& names = s.grammar.File2.Names;
    s.clickFile2(static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin()));
    return s.loadSubSystem();
  }
  Status Walk(const std::string& axiom) {
    s.grammar.TextAxioma = axiom;
    EXPECT_TRUE(s.launchSystem().ok());
    return s.pressDeterministic();
  }
  // The centres of the spheres in the POV-Ray scene of the last walk.
  std::vector<std::string> Spheres() {
    std::string pov = ReadFile(s.home.Objects() / "subs.pov");
    std::vector<std::string> out;
    // Takes the text between each "  <" and the next ">", so "  <50,0,0>" yields "50,0,0".
    for (size_t at = pov.find("  <"); at != std::string::npos; at = pov.find("  <", at + 1)) {
      out.push_back(pov.substr(at + 3, pov.find('>', at) - at - 3));
    }
    return out;
  }
  void PovOn() {
    s.grammar.ExportNameText2 = "subs";
    // The box is ticked before its click handler runs, as after a real click, so the handler sees
    // it on.
    s.grammar.Check1 = true;
    s.clickCheck1();
  }
};

TEST_F(SubSystems, LoadingFillsASlotAndSaysSo) {
  WriteSub("three.sub", "aaa", " 1 \r\n 2 \r\n 5 \r\n 20 \r\n 5 \r\n 45 \r\n");
  ASSERT_TRUE(LoadInto('A', "three.sub").ok());
  const SubSystemSlot& a = s.state.Slot(SlotId::A);
  EXPECT_EQ(a.SubSystemString, "aaa");
  EXPECT_EQ(a.SubObjectKinds, (std::array<int16_t, 6>{1, 2, 0, 0, 0, 5}));
  EXPECT_EQ(a.SubSize, 20);
  EXPECT_EQ(a.SubAngle, 45);
  EXPECT_EQ(s.messages.Text(),
            "Loading subgrammar A: " + (s.home.Grammars() / "three.sub").string() + " aaa 20  5  45 ");
  EXPECT_TRUE(s.controls.CommandAEnabled);
  EXPECT_FALSE(s.controls.CommandBEnabled);
  EXPECT_TRUE(s.state.Slot(SlotId::B).SubSystemString.empty());
}

TEST_F(SubSystems, LoadingRefusesAndKeepsTheSlot) {
  WriteSub("good.sub", "a[X:@!]aYZ");
  // Each refusal beeps, which gives the two beeps counted below.
  EXPECT_EQ(s.loadSubSystem().error(), "Please select a file");
  s.clickFile2(0);
  EXPECT_EQ(s.loadSubSystem().error(), "Please assign the file to A or B");
  EXPECT_EQ(s.messages.Beeps(), 2);
  ASSERT_TRUE(LoadInto('B', "good.sub").ok());
  WriteSub("minus.sub", "aa-a");
  WriteSub("d.sub", "aDa");
  // A - or a D in the text is refused with that symbol named in the message.
  EXPECT_EQ(LoadInto('B', "minus.sub").error(), " Invalid SubSystem!!! - found!!!");
  EXPECT_EQ(s.messages.Text(), " Invalid SubSystem!!! - found!!!");
  EXPECT_EQ(LoadInto('B', "d.sub").error(), " Invalid SubSystem!!! D found!!!");
  WriteSub("short.sub", "aa", " 1 \r\n 1 \r\n");
  WriteSub("kinds.sub", "aa", " 1 \r\n 99999 \r\n 4 \r\n 50 \r\n 5 \r\n 30 \r\n");
  WriteSub("numbers.sub", "aa", " 1 \r\n 1 \r\n 4 \r\n" + std::string(5000, '5') + "\r\n 5 \r\n 30 \r\n");
  // Too few numbers, a kind out of range and a number of 5000 digits must each fail and leave B
  // holding good.sub's text.
  for (const char* name : {"short.sub", "kinds.sub", "numbers.sub"}) {
    Status st = LoadInto('B', name);
    EXPECT_FALSE(st.ok()) << name;
    EXPECT_NE(st.error().find("Slot B is unchanged."), std::string::npos) << st.error();
  }
  EXPECT_EQ(s.state.Slot(SlotId::B).SubSystemString, "a[X:@!]aYZ");
}

TEST_F(SubSystems, TheCopyContinuesTheMainWalk) {
  WriteSub("three.sub", "aaa");
  ASSERT_TRUE(LoadInto('A', "three.sub").ok());
  PovOn();
  ASSERT_TRUE(Walk("aAa").ok());
  // The main a at 50, the copy's three at 100, 150 and 200, and the last main a at 250.
  EXPECT_EQ(Spheres(), (std::vector<std::string>{"50,0,0", "100,0,0", "150,0,0", "200,0,0", "250,0,0"}));
  EXPECT_EQ(RecordedCells(s.state), 2u);  // the copy records no cell
  EXPECT_EQ(s.cells[1].x, 250);
  EXPECT_EQ(s.messages.Text(), "SubSystem= aaa 2 objects ramas:  0  OK!");
}

TEST_F(SubSystems, SizesAndCorrections) {
  WriteSub("three.sub", "aaa", " 1 \r\n 1 \r\n 4 \r\n 20 \r\n 5 \r\n 30 \r\n");
  ASSERT_TRUE(LoadInto('A', "three.sub").ok());
  PovOn();
  ASSERT_TRUE(Walk("aAa").ok());
  // subCorrection 15: the copy's first object 35 after the main one; then -15 back again.
  EXPECT_EQ(Spheres(), (std::vector<std::string>{"50,0,0", "85,0,0", "105,0,0", "125,0,0", "160,0,0"}));
  s.setDecayBar(15);  // decay 5: each : takes 5 percent of the slot size (1), not of what is left
  ASSERT_TRUE(Walk("a::A").ok());
  // Size 45.125 and slot size 18 after the two :, so the copy starts (45.125 - 18) / 2 + 18 on.
  EXPECT_EQ(Spheres()[1], "81.5625,0,0");
}

TEST_F(SubSystems, ACopyStartsWithItsOwnHeadingAndFollowsTheStages) {
  WriteSub("three.sub", "aaa");
  ASSERT_TRUE(LoadInto('A', "three.sub").ok());
  PovOn();
  ASSERT_TRUE(Walk("Y$aA").ok());
  // After Y$ the main a goes to -50 in y, yet the copy runs along +x from there.
  EXPECT_EQ(Spheres(), (std::vector<std::string>{"0,-50,0", "50,-50,0", "100,-50,0", "150,-50,0"}));
  ASSERT_TRUE(Walk("P+aA").ok());
  auto spheres = Spheres();
  ASSERT_EQ(spheres.size(), 4u);
  // The copy's first sphere follows the stage turn: 43.30 + 50·cos 30 = 86.60.
  EXPECT_EQ(spheres[1].substr(0, 7), "86.6025");
}

TEST_F(SubSystems, StarRulesFollowTheSymbolBefore) {
  WriteSub("star.sub", "a*a");
  ASSERT_TRUE(LoadInto('B', "star.sub").ok());
  s.state.ParamRuleB = "bb";
  ASSERT_TRUE(Walk("bB").ok());
  // The * takes the rule of the symbol before the B: b with rule "bb" makes "abba"; a with an
  // empty rule, and c, make "aa".
  EXPECT_EQ(s.messages.Text(), "SubSystem= abba 1 objects ramas:  0  OK!");
  ASSERT_TRUE(Walk("aB").ok());  // ParamRuleA is empty
  EXPECT_EQ(s.messages.Text(), "SubSystem= aa 1 objects ramas:  0  OK!");
  EXPECT_EQ(s.state.Slot(SlotId::B).SubSystemString, "a*a");  // given back unchanged
  ASSERT_TRUE(Walk("cB").ok());
  EXPECT_EQ(s.messages.Text(), "SubSystem= aa 1 objects ramas:  0  OK!");
}

TEST_F(SubSystems, AnEmptySlotMovesNothingButTheCorrection) {
  ASSERT_TRUE(Walk("aAa").ok());
  EXPECT_EQ(s.cells[1].x, 75);  // 50 + 50 + (0 - 50) / 2
}

TEST_F(SubSystems, BranchLimitsInsideACopy) {
  WriteSub("deep.sub", std::string(60, '[') + "a" + std::string(60, ']') + "]a");
  ASSERT_TRUE(LoadInto('A', "deep.sub").ok());
  ASSERT_TRUE(Walk("A").ok());
  // 60 nested [ pass the 51 branches a copy may open.
  EXPECT_NE(s.messages.Text().find("More than 51 branches open in a sub-system"), std::string::npos);
}

TEST_F(SubSystems, RunsSaveTheirStringOnceAfterALaunch) {
  s.grammar.SubNameText = "saved.sub";
  s.grammar.Check3 = true;
  s.clickCheck3();
  EXPECT_EQ(s.messages.Text(), " Please do not use rotations when creating a SubSystem...");
  s.grammar.List1 = 12;
  ASSERT_TRUE(Walk("aXa").ok());
  EXPECT_EQ(ReadFile(s.home.Grammars() / "saved.sub"),
            test::CrLf({"aXa", " 12 ", " 1 ", " 4 ", " 50 ", " 5 ", " 30 "}));
  EXPECT_FALSE(s.grammar.Check3);
  EXPECT_EQ(s.messages.Text(), " Please do not use rotations when creating a SubSystem...");
  EXPECT_EQ(s.grammar.File2.Names, std::vector<std::string>{"saved.sub"});
  std::filesystem::remove(s.home.Grammars() / "saved.sub");
  // The walk unticked the box, so this second press writes nothing.
  ASSERT_TRUE(s.pressDeterministic().ok());  // the box is off now: no second file
  EXPECT_FALSE(std::filesystem::exists(s.home.Grammars() / "saved.sub"));
}

TEST_F(SubSystems, StochasticRunsNameTheFileFromTheList) {
  s.grammar.Check3 = true;
  s.grammar.TextSubS = "";
  s.grammar.TextAxioma = "a";
  ASSERT_TRUE(s.launchSystem().ok());
  s.chooseMode(RewritingMode::Stochastic);
  Status st = s.pressStochastic();
  EXPECT_FALSE(st.ok());
  EXPECT_NE(s.messages.LastLine().find("not saved: it has no file name"), std::string::npos);
  // The save fails for lack of a name, but one cell is still recorded.
  EXPECT_EQ(RecordedCells(s.state), 1u);  // the walk still ran
}

TEST_F(SubSystems, TheStringFileHoldsTheLastDeterministicResult) {
  s.grammar.Text3 = "";
  EXPECT_FALSE(s.saveLSystemString().ok());
  s.grammar.Text3 = "LSystem.lsy";
  ASSERT_TRUE(s.saveLSystemString().ok());
  EXPECT_EQ(ReadFile(s.home.Grammars() / "LSystem.lsy"), "\r\n");
  ASSERT_TRUE(Walk("ab").ok());
  s.chooseMode(RewritingMode::Stochastic);
  s.grammar.TextAxioma = "ccc";
  s.launchSystem();
  ASSERT_TRUE(s.pressStochastic().ok());
  ASSERT_TRUE(s.saveLSystemString().ok());
  // The stochastic walk does not replace the last deterministic result "ab".
  EXPECT_EQ(ReadFile(s.home.Grammars() / "LSystem.lsy"), "ab\r\n");
}

}  // namespace
}  // namespace veltrin
