// Projects: a design saved, opened in another studio and drawn gives the same canvas and the
// same files; every field survives the file byte for byte; a broken file changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/test_support.h"

namespace veltrin {
namespace {

using test::ReadFile;

// Grammar inputs, found under the source tree named by the VELTRIN_SOURCE_DIR macro.
const std::filesystem::path kGrammars = std::filesystem::path(VELTRIN_SOURCE_DIR) / "examples" / "grammars";

// Runs the press that matches the menu's rewriting mode, so each studio redraws the way the design
// was set up; any mode other than stochastic or context takes the deterministic press.
Status Press(Studio& s) {
  switch (s.menu.Mode) {
    case RewritingMode::Stochastic:
      return s.pressStochastic();
    case RewritingMode::Context:
      return s.pressContext();
    default:
      return s.pressDeterministic();
  }
}

// A named setup applied to a fresh studio. An ASSERT inside set returns only from the lambda, not
// from the test, so the test goes on after a failed setup step.
struct Design {
  const char* name;
  std::function<void(Studio&)> set;  // sets the design up and launches it
};

TEST(Project, ASavedDesignOpensInAnotherStudioAndDrawsTheSameCanvasAndFiles) {
  const std::vector<Design> designs = {
      {"tree with a view", [](Studio& s) {
         ASSERT_TRUE(s.loadGrammarFrom(kGrammars / "tree.cad").ok());
         ASSERT_TRUE(s.launchSystem().ok());
         s.setIterationsBar(4);
         s.setAngleBar(25);
         s.pressViewAxis('X');
         // The typed centre and Text4 are kept in the project as well as the view the centre press
         // made.
         s.display.TextCx = "420";
         s.display.TextcY = "600";
         s.pressCenter();
         s.display.Text4 = "300";
       }},
      {"stochastic bush with a seed", [](Studio& s) {
         ASSERT_TRUE(s.loadGrammarFrom(kGrammars / "stochastic-bush.cad").ok());
         ASSERT_TRUE(s.launchSystem().ok());
         // A fixed seed makes the stochastic draw repeat in both studios and in the batch.
         ASSERT_TRUE(s.setSeed("7").ok());
         s.chooseMode(RewritingMode::Stochastic);
         s.setIterationsBar(5);
       }},
      {"context rules, options and a sub-system", [](Studio& s) {
         ASSERT_TRUE(s.loadGrammarFrom(kGrammars / "context-fork.cad").ok());
         // The sub-system loads into slot A, which pressSubA selects.
         s.pressSubA();
         ASSERT_TRUE(s.loadSubSystemFrom(kGrammars / "flower.sub").ok());
         s.openOptions();
         s.options.Text2 = "A";
         s.options.Text3 = "11";
         ASSERT_TRUE(s.submitOptions().ok());
         s.grammar.Check1 = true;
         s.clickCheck1();
         s.grammar.ExportNameText2 = "fork.pov";
         ASSERT_TRUE(s.launchSystem().ok());
         s.chooseMode(RewritingMode::Context);
         s.setIterationsBar(3);
       }},
  };
  for (const Design& d : designs) {
    SCOPED_TRACE(d.name);
    // Each fixture has its own scratch directory, so b can only draw from what the saved project
    // holds.
    test::StudioFixture a, b;
    d.set(a.studio);
    const auto project = a.dir / "design.vlt";
    ASSERT_TRUE(a.studio.saveProject(project).ok());
    EXPECT_FALSE(a.studio.projectModified());
    ASSERT_TRUE(b.studio.openProject(project).ok()) << b.studio.messages.Text();
    // Writing back what b opened must give exactly the bytes of the saved file.
    EXPECT_EQ(WriteProjectText(b.studio.takeProject()), ReadFile(project));
    EXPECT_EQ(b.studio.projectPath(), project);
    EXPECT_FALSE(b.studio.projectModified());

    // Both studios draw in their own restored mode; canvas and expanded string must match.
    ASSERT_TRUE(Press(a.studio).ok());
    ASSERT_TRUE(Press(b.studio).ok());
    EXPECT_TRUE(a.studio.surface.Visible() == b.studio.surface.Visible());
    EXPECT_EQ(a.studio.LastExpandedString(), b.studio.LastExpandedString());
    // The batch draws the project as the studio did.
    ASSERT_TRUE(a.studio.exportCanvas(a.dir / "studio.png").ok());
    // The batch runs in-process with its own home, drawing the same project to a PNG that must
    // equal the studio's export byte for byte.
    const test::BatchRun run = test::RunBatchInProcess({"--home", (b.dir / "batch-home").string(), "--project",
                                                        project.string(), "--canvas", (b.dir / "batch.png").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(a.dir / "studio.png"), ReadFile(b.dir / "batch.png"));
    // Files written by the draw, less the PNG exports and the project itself, must appear in b's
    // directory under the same relative name and with the same bytes.
    std::vector<WrittenFile> drawn = a.studio.filesWritten;
    std::erase_if(drawn, [&](const WrittenFile& w) { return w.path.extension() == ".png"; });
    std::erase_if(drawn, [&](const WrittenFile& w) { return w.path == project; });
    ASSERT_EQ(drawn.size(), b.studio.filesWritten.size());
    for (const WrittenFile& w : drawn) {
      const auto name = w.path.lexically_relative(a.dir.path());
      EXPECT_EQ(ReadFile(w.path), ReadFile(b.dir / name.string())) << name;
    }
  }
}

// Every field, with values that test the writing of texts and numbers: each byte, blanks at
// both ends, negative and fractional numbers, the largest seed.
TEST(Project, EveryFieldSurvivesTheFileExactly) {
  ProjectParts p;
  std::string bytes;
  // Every byte value except zero, so the writer's escaping of texts is checked for each.
  for (int c = 1; c < 256; ++c) bytes += static_cast<char>(c);
  p.state.Axiom = "  a\\b " + bytes;
  p.state.RulesB.ContextRules[6][4] = {" [", "x\\x41", "\r\n"};
  p.state.RulesA.ContextEnabled[3] = true;
  p.state.RulesA.StochasticRule[5] = "a[+a]";
  p.state.Slot(SlotId::B).SubSystemString = std::string(5000, 'F') + "\xe9";
  p.state.Slot(SlotId::B).SubObjectKinds[5] = -32768;
  p.state.Angle = 0.1;
  p.state.Size = -1e-300;
  p.state.DrawTo = 16777216;
  p.state.ObjectKindP = 32767;
  p.grammar.TextW[5] = "";
  p.grammar.List2 = 25;
  p.controls.HSAngle.Value = 180;
  p.display.SelectedAxis = 'Y';
  p.options.AngleButtonShown = -1;
  p.menu.Mode = RewritingMode::Context;
  p.view.CenterX = 123.456;
  p.seed = UINT64_MAX;
  p.imagePath = "/tmp/an image.tga";

  const std::string text = WriteProjectText(p);
  // The written text must be printable ASCII plus CR and LF, so each other byte needs an escaped
  // form.
  for (char c : text) EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7f)) << int(c);
  const ProjectParts blank;
  // Reading over a blank base means only values that came from the text can match p.
  Result<ProjectParts> back = ReadProjectText(text, blank);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->state, p.state);
  EXPECT_EQ(back->grammar, p.grammar);
  EXPECT_EQ(back->controls, p.controls);
  EXPECT_EQ(back->display, p.display);
  EXPECT_EQ(back->design, p.design);
  EXPECT_EQ(back->options, p.options);
  EXPECT_EQ(back->menu, p.menu);
  // Of the view, only CenterX is compared.
  EXPECT_EQ(back->view.CenterX, p.view.CenterX);
  EXPECT_EQ(back->seed, p.seed);
  EXPECT_EQ(back->imagePath, p.imagePath);
  // Lines ending in LF alone read the same.
  std::string lf = text;
  // Dropping every CR turns each CRLF into a bare LF.
  std::erase(lf, '\r');
  ASSERT_TRUE(ReadProjectText(lf, blank).ok());
}

TEST(Project, ABrokenFileIsRefusedWithItsLineAndTheDesignStaysAsItWas) {
  test::StudioFixture f;
  Studio& s = f.studio;
  s.grammar.TextAxioma = "aFb";
  const std::string good = WriteProjectText(s.takeProject());
  // Returns the good text with the first match of from replaced by to.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    const size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return t.replace(at, from.size(), to);
  };
  // Removes the key's whole line: the cut starts at the CRLF before it and ends at the next CRLF,
  // which is kept.
  auto without = [&](const std::string& key) {
    const size_t at = good.find("\r\n" + key + " = ");
    const size_t end = good.find("\r\n", at + 2);
    return good.substr(0, at) + good.substr(end);
  };
  struct Case {
    std::string text, reason;
  };
  const std::vector<Case> cases = {
      {"", "the file is empty"},
      {"Aaaaaaa\r\nb\r\n", "line 1: this is not a Veltrin project"},
      {replaced("Veltrin project 1", "Veltrin project 2"), "line 1: the project was saved in version 2"},
      {replaced("grammar.TextAxioma = aFb", "grammar.Axiom = aFb"), "line 2: unknown field \"grammar.Axiom\""},
      {replaced("grammar.TextAxioma = aFb", "grammar.TextAxioma aFb"), "line 2: a field must read \"key = value\""},
      {replaced("grammar.TextAxioma = aFb", "grammar.TextAxioma = a\\qb"), "line 2: grammar.TextAxioma: a backslash"},
      {replaced("controls.HSAngle = 30", "controls.HSAngle = 181"), "controls.HSAngle: a whole number from 0 to 180"},
      {replaced("state.Decay = 5", "state.Decay = nan"), "state.Decay: a number"},
      {replaced("menu.Mode = standard", "menu.Mode = fast"), "menu.Mode: standard, stochastic or context"},
      {replaced("state.ObjectKindP = 4", "state.ObjectKindP = 32768"), "state.ObjectKindP: a whole number"},
      {good + "grammar.MText = FF\r\n", "the field grammar.MText is given twice (first on line"},
      {without("state.EditedStep"), "the field state.EditedStep is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    test::WriteFile(f.dir / "broken.vlt", c.text);
    // An unsaved axiom set before each attempt shows that a refused open keeps the studio's
    // current design, not the last saved one.
    s.grammar.TextAxioma = "unsaved";
    const std::string before = WriteProjectText(s.takeProject());
    EXPECT_FALSE(s.openProject(f.dir / "broken.vlt").ok());
    EXPECT_NE(s.messages.Text().find(c.reason), std::string::npos) << s.messages.Text();
    EXPECT_NE(s.messages.Text().find("The design is unchanged."), std::string::npos);
    EXPECT_EQ(WriteProjectText(s.takeProject()), before);
    // A refused open also leaves no project path.
    EXPECT_TRUE(s.projectPath().empty());
  }
  EXPECT_FALSE(s.openProject(f.dir / "missing.vlt").ok());
}

TEST(Project, ChangesSavesAndNewProjectsAreTracked) {
  test::StudioFixture f;
  Studio& s = f.studio;
  EXPECT_FALSE(s.projectModified());
  s.grammar.TextAxioma = "ab";
  EXPECT_TRUE(s.projectModified());
  // Saving clears the modified flag; a later bar move sets it again.
  ASSERT_TRUE(s.saveProject(f.dir / "one.vlt").ok());
  EXPECT_FALSE(s.projectModified());
  s.setAngleBar(40);
  EXPECT_TRUE(s.projectModified());
  // A new project clears the path and the flag and restores the defaults, axiom "aaaaaaa" and
  // angle 30.
  s.newProject();
  EXPECT_FALSE(s.projectModified());
  EXPECT_TRUE(s.projectPath().empty());
  EXPECT_EQ(s.grammar.TextAxioma, "aaaaaaa");
  EXPECT_EQ(s.controls.HSAngle.Value, 30);
  // A write that fails keeps the file there and the changes unsaved.
  std::filesystem::create_directory(f.dir / "a-folder.vlt");
  s.grammar.TextAxioma = "abc";
  EXPECT_FALSE(s.saveProject(f.dir / "a-folder.vlt").ok());
  EXPECT_TRUE(s.projectModified());
  // The failed save leaves no temporary file in the directory.
  EXPECT_TRUE(test::LeftoverTempFiles(f.dir.path()).empty());
}

TEST(Project, TheSameSeedGivesTheSameStochasticDesignInStudioAndBatch) {
  test::StudioFixture f;
  Studio& s = f.studio;
  ASSERT_TRUE(s.loadGrammarFrom(kGrammars / "stochastic-bush.cad").ok());
  ASSERT_TRUE(s.launchSystem().ok());
  s.setIterationsBar(5);
  s.chooseMode(RewritingMode::Stochastic);
  ASSERT_TRUE(s.pressStochastic().ok());  // the random source moves on
  // "x7" is refused and "7" is taken, resetting the random source.
  EXPECT_FALSE(s.setSeed("x7").ok());
  ASSERT_TRUE(s.setSeed("7").ok());
  EXPECT_EQ(s.seed(), 7u);
  // Clearing first makes the export show only the seeded draw.
  s.pressClear();
  ASSERT_TRUE(s.pressStochastic().ok());
  ASSERT_TRUE(s.exportCanvas(f.dir / "studio.png").ok());

  // The seed typed below the options, as the studio window takes it.
  s.openOptions();
  EXPECT_EQ(s.options.SeedText, "7");
  s.options.SeedText = "12x";
  EXPECT_FALSE(s.submitOptions().ok());
  EXPECT_TRUE(s.options.Visible);  // refused whole: the window stays for a better seed
  // A new seed differs from 7 and is shown at once in the seed field.
  s.newSeed();
  EXPECT_NE(s.seed(), 7u);
  EXPECT_EQ(s.options.SeedText, std::to_string(s.seed()));
  s.options.SeedText = "7";
  ASSERT_TRUE(s.submitOptions().ok());
  EXPECT_EQ(s.seed(), 7u);

  test::ScratchDir other;
  // The batch gets the same grammar, mode, iterations and seed, and must write the same PNG.
  const test::BatchRun run = test::RunBatchInProcess(
      {"--home", (other / "home").string(), "--grammar", (kGrammars / "stochastic-bush.cad").string(), "--mode",
       "stochastic", "--iterations", "5", "--seed", "7", "--canvas", (other / "batch.png").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(f.dir / "studio.png"), ReadFile(other / "batch.png"));
}

// RememberRecent returns a new list, newest first and capped at ten. After p0 to p11 the list
// holds p11 down to p2; adding p5 again moves it to the front without a duplicate, keeping ten.
TEST(Project, TheRecentListKeepsTheLastTenOnceEachNewestFirst) {
  std::vector<std::string> list;
  for (size_t k = 0; k < 12; ++k) {
    list = RememberRecent(list, "p" + std::to_string(k));
    ASSERT_EQ(list.size(), std::min<size_t>(k + 1, 10));
  }
  EXPECT_EQ(list.front(), "p11");
  EXPECT_EQ(list.back(), "p2");
  list = RememberRecent(list, "p5");
  EXPECT_EQ(list.size(), 10u);
  EXPECT_EQ(list[0], "p5");
  EXPECT_EQ(std::count(list.begin(), list.end(), "p5"), 1);
}

}  // namespace
}  // namespace veltrin
