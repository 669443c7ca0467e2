// Progress and cancel: a watcher sees the phases of a press, and a cancel at any of its
// checks leaves the design, the cells and the files exactly as they were before the press.

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace veltrin {
namespace {

// Lets `allowed` checks through, then asks to stop; records what it was told.
struct CancelAfter : ProgressObserver {
  explicit CancelAfter(int allowed) : left(allowed) {}
  int left;
  int checks = 0;
  std::vector<std::string> phases;
  void Phase(std::string_view text, uint64_t total) override {
    phases.push_back(std::string(text) + " " + std::to_string(total));
  }
  bool Continue(uint64_t) override {
    ++checks;
    return left-- > 0;
  }
};

struct Cancel : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;
  std::string File(const std::filesystem::path& p) { return test::ReadFile(p); }

  // A first walk leaves cells and files behind; then a long design is launched: four a for
  // every a, nine passes, 262144 objects.
  void Prepare() {
    s.grammar.ExportNameText2 = "scene";
    s.grammar.Check1 = true;
    s.clickCheck1();
    s.grammar.List1 = 1;
    s.grammar.TextAxioma = "aa[+a]a";
    ASSERT_TRUE(s.launchSystem().ok());
    ASSERT_TRUE(s.pressDeterministic().ok());
    s.grammar.TextAxioma = "a";
    for (auto& rule : s.grammar.TextA) rule = "aaaa";
    ASSERT_TRUE(s.launchSystem().ok());
    s.setIterationsBar(9);
  }
};

TEST_F(Cancel, TheWatcherSeesEveryPassAndTheWalk) {
  Prepare();
  CancelAfter never(1000);
  s.watcher = &never;
  ASSERT_TRUE(s.pressDeterministic().ok());
  EXPECT_EQ(never.phases, (std::vector<std::string>{"Rewriting 9", "Walking 262144"}));
  // Nine passes, then the walk asks at symbols 1, 65537, 131073 and 196609: a counter compare
  // between, so a watcher costs next to nothing.
  EXPECT_EQ(never.checks, 9 + 4);
  EXPECT_EQ(s.state.ObjectCounter, 262144);
}

TEST_F(Cancel, ACancelAtAnyCheckLeavesEverythingAsItWas) {
  Prepare();
  const DesignState design = s.state;
  const CellBuffer cells = s.cells;
  const std::string stl = File(s.home.Root() / "PruebaSTL.STL");
  const std::string pov = File(s.home.Objects() / "scene.pov");
  const std::string toBox = s.display.Text4;
  for (int k = 0; k < 13; ++k) {
    CancelAfter cancel(k);
    s.watcher = &cancel;
    Status pressed = s.pressDeterministic();
    s.watcher = nullptr;
    ASSERT_FALSE(pressed.ok()) << k;
    EXPECT_NE(pressed.error().find(k < 9 ? "rewriting was cancelled" : "walk was cancelled"), std::string::npos)
        << k << ": " << pressed.error();
    EXPECT_NE(s.messages.Text().find("cancelled"), std::string::npos) << k;
    EXPECT_TRUE(s.state == design) << k;
    EXPECT_TRUE(s.cells == cells) << k;
    EXPECT_EQ(s.display.Text4, toBox) << k;
    EXPECT_EQ(File(s.home.Root() / "PruebaSTL.STL"), stl) << k;
    EXPECT_EQ(File(s.home.Objects() / "scene.pov"), pov) << k;
    EXPECT_TRUE(test::LeftoverTempFiles(s.home.Root()).empty()) << k;
    EXPECT_TRUE(test::LeftoverTempFiles(s.home.Objects()).empty()) << k;
  }
  // The same press, not cancelled, goes through and writes.
  ASSERT_TRUE(s.pressDeterministic().ok());
  EXPECT_EQ(s.state.ObjectCounter, 262144);
  EXPECT_NE(File(s.home.Root() / "PruebaSTL.STL"), stl);
}

// A short design's string fits the canvas's information box: a cancel, in the rewriting or in
// the walk, leaves the box with the string it showed before the press.
TEST_F(Cancel, ACancelledShortDesignLeavesTheInformationBox) {
  s.grammar.TextAxioma = "a";
  ASSERT_TRUE(s.launchSystem().ok());
  ASSERT_TRUE(s.pressDeterministic().ok());
  const std::string shown = s.canvas.Text1;
  ASSERT_EQ(shown, "a");
  for (auto& rule : s.grammar.TextA) rule = "ab";
  ASSERT_TRUE(s.launchSystem().ok());
  s.setIterationsBar(2);
  for (int allowed = 0; allowed < 3; ++allowed) {  // two passes, then the walk's first check
    CancelAfter cancel(allowed);
    s.watcher = &cancel;
    EXPECT_FALSE(s.pressDeterministic().ok()) << allowed;
    s.watcher = nullptr;
    EXPECT_EQ(s.canvas.Text1, shown) << allowed;
  }
  ASSERT_TRUE(s.pressDeterministic().ok());
  EXPECT_EQ(s.canvas.Text1, "abb");
}

TEST_F(Cancel, ALongPassStopsBetweenBlocksOfSymbols) {
  // Eight a for every a, eight passes: the last pass reads 8^7 symbols and asks again after
  // every block of 2^20 of them, so a cancel need not wait for the pass to end.
  s.grammar.TextAxioma = "a";
  for (auto& rule : s.grammar.TextA) rule = "aaaaaaaa";
  ASSERT_TRUE(s.launchSystem().ok());
  s.setIterationsBar(8);
  const DesignState design = s.state;
  CancelAfter cancel(8);  // one check before each pass, then the first inside the last one
  s.watcher = &cancel;
  Status pressed = s.pressDeterministic();
  s.watcher = nullptr;
  ASSERT_FALSE(pressed.ok());
  EXPECT_EQ(pressed.error(), " The rewriting was cancelled during pass 7 of 8; the design is as it was.");
  EXPECT_EQ(cancel.checks, 9);
  EXPECT_TRUE(s.state == design);
}

TEST_F(Cancel, ALongSubSystemCopyStopsPartWay) {
  s.grammar.TextAxioma = "aA";
  ASSERT_TRUE(s.launchSystem().ok());
  s.state.Slot(SlotId::A).SubSystemString = std::string(200000, 'F');
  CancelAfter cancel(1);  // the walk's own check at symbol 1, then the copy's after 65536 symbols
  s.watcher = &cancel;
  Status walked = s.pressDeterministic();
  s.watcher = nullptr;
  ASSERT_FALSE(walked.ok());
  EXPECT_NE(walked.error().find("walk was cancelled before symbol 2 of 2"), std::string::npos) << walked.error();
  EXPECT_EQ(cancel.checks, 2);
}

TEST_F(Cancel, ACancelWhileAWalkWaitsAtIPutsThePressBack) {
  s.grammar.TextAxioma = "aia";
  ASSERT_TRUE(s.launchSystem().ok());
  const DesignState design = s.state;
  CancelAfter cancelOnResume(1);  // the first walk's one check passes; the resumed walk stops
  s.watcher = &cancelOnResume;
  ASSERT_TRUE(s.pressDeterministic().ok());
  ASSERT_TRUE(s.Waiting());
  s.design.Text1 = "bb";
  EXPECT_FALSE(s.pressInput().ok());
  EXPECT_FALSE(s.Waiting());
  EXPECT_TRUE(s.state == design);  // SystemString is "" again, not "abba"
}

}  // namespace
}  // namespace veltrin
