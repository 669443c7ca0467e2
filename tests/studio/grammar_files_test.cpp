/*
 * Tests the grammar file round trip through a Studio fixture: saving, with the replace question
 * answered, and loading, either through the file list or from a direct path. Snapshot saves the
 * whole grammar to a scratch file, so comparing two snapshots checks every text the file holds at
 * once. Each refused load must leave that snapshot unchanged. Other tests cover the line-by-line
 * layout checks, clamping of out-of-range numbers, LF line ends, extreme doubles, every example
 * grammar, and how the .cad and .sub lists are filtered, sorted and selected after a save.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/test_support.h"

namespace veltrin {
namespace {

using test::ReadFile;
using test::WriteFile;

struct GrammarFiles : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;
  // Every path used by these tests lies in the fixture's grammar folder.
  std::filesystem::path Grammars(const std::string& name) { return s.home.Grammars() / name; }
  // "Save grammar", answering Yes when it asks to replace a file.
  Status Save(const std::string& name) {
    s.grammar.Text11 = name;
    Status asked = s.saveGrammar();
    return asked.ok() ? s.answerReplaceGrammar(true) : asked;
  }
  // When the list shows the name, the file is picked through the list, as a click would. A name
  // the list lacks, because of another extension or no file at all, is loaded straight from its
  // path.
  Status Load(const std::string& name) {
    s.refreshFileLists();
    auto& names = s.grammar.File1.Names;
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return s.loadGrammarFrom(Grammars(name));
    s.clickFile1(static_cast<int>(it - names.begin()));
    return s.loadGrammar();
  }
  // Everything a grammar file holds, as a file: equal texts give equal bytes.
  std::string Snapshot() {
    // Text11 is restored because Save overwrites it, so taking a snapshot leaves the typed name as
    // it was.
    const std::string keep = s.grammar.Text11;
    EXPECT_TRUE(Save("snapshot.cad").ok());
    s.grammar.Text11 = keep;
    return ReadFile(Grammars("snapshot.cad"));
  }
};

// The saved file must match the golden byte for byte, and the save must print nothing.
TEST_F(GrammarFiles, TheLayoutOfAFreshStart) {
  ASSERT_TRUE(Save("start.cad").ok());
  EXPECT_EQ(test::CompareWithGolden(ReadFile(Grammars("start.cad")), "start.cad"), "");
  EXPECT_EQ(s.grammar.File1.Names, std::vector<std::string>{"start.cad"});
  EXPECT_TRUE(s.messages.Text().find("saved") == std::string::npos);  // no message on saving
}

TEST_F(GrammarFiles, SaveThenLoadRestoresEveryText) {
  int n = 0;
  // Each call gives a distinct text, " t0 [a] ", " t1 [a] " and so on, so a text landing in the
  // wrong field changes the snapshot.
  auto text = [&] { return " t" + std::to_string(n++) + " [a] "; };  // blanks inside and around
  s.grammar.TextAxioma = text();
  for (auto& r : s.grammar.TextA) r = text();
  for (auto& r : s.grammar.TextB) r = text();
  for (char symbol : {'a', 'b'}) {
    SymbolRules& rules = s.state.Rules(symbol);
    for (auto& r : rules.StochasticRule) r = text();
    for (auto& step : rules.ContextRules) {
      for (auto& rule : step) rule = {text(), text(), text()};
    }
  }
  // Empty texts and a non-number in a number box must also come back exactly as they were typed.
  s.grammar.MText = "";
  s.grammar.TextR[5] = "";
  s.grammar.TextNumS = "seven";
  const std::string before = Snapshot();
  ASSERT_TRUE(Save("all.cad").ok());
  // A second studio does the load, so nothing kept in the first studio's memory can make the
  // comparison pass.
  test::StudioFixture other;
  std::filesystem::copy_file(Grammars("all.cad"), other.studio.home.Grammars() / "all.cad");
  ASSERT_TRUE(other.studio.loadGrammarFrom(other.studio.home.Grammars() / "all.cad").ok());
  other.studio.grammar.Text11 = "snapshot.cad";
  ASSERT_TRUE(other.studio.saveGrammar().ok());
  EXPECT_EQ(ReadFile(other.studio.home.Grammars() / "snapshot.cad"), before);
  // One context rule is also compared field to field, besides the byte comparison.
  EXPECT_EQ(other.studio.state.RulesB.ContextRules[6][4].Production, s.state.RulesB.ContextRules[6][4].Production);
  EXPECT_EQ(other.studio.messages.LastLine(), "Grammar import complete.");
}

TEST_F(GrammarFiles, LoadingSetsTheBarsAndTheRulesButNotTheLaunchedAxiom) {
  // The edits below find the first " 50 " (the size) and the first " 5 " line (the decay) of the
  // fresh-start file and replace them.
  std::string file = ReadFile(test::VeltrinData("start.cad"));
  file.replace(file.find(" 50 "), 4, " 37.9 ");
  file.replace(file.find("\r\n 5 \r\n"), 7, "\r\n 6.5 \r\n");
  WriteFile(Grammars("g.cad"), file);
  s.state.RulesA.ContextEnabled[2] = true;
  s.state.RulesA.StochasticRule[0] = "changed";
  ASSERT_TRUE(Load("g.cad").ok());
  // 37.9 becomes 37: the size is cut down, not rounded.
  EXPECT_EQ(s.state.Size, 37);
  EXPECT_EQ(s.state.BaseSize, 37);
  EXPECT_EQ(s.controls.TextSize, "Size: 37");
  EXPECT_EQ(s.controls.HSDecay.Value, 20);  // 6.5 x 3 = 19.5, to even
  // The decay is the bar value divided by three, 20/3, not the 6.5 the file holds.
  EXPECT_EQ(s.state.Decay, 20 / 3.0);
  EXPECT_EQ(s.controls.TextDecay, "Decay: 6.66666666666667");
  EXPECT_EQ(s.state.RulesA.StochasticRule[0], "a");  // at once
  EXPECT_TRUE(s.state.RulesA.ContextEnabled[2]);     // not switched
  EXPECT_EQ(s.grammar.TextAxioma, "aaaaaaa");
  EXPECT_EQ(s.state.Axiom, "");  // only the next launch takes it
}

TEST_F(GrammarFiles, ValuesOutsideTheBarsAreClampedAndSaid) {
  std::string file = ReadFile(test::VeltrinData("start.cad"));
  // Size 500 is above 170 and angle -10 is below 0. Each is set to the nearest end of its range
  // and reported on its own line.
  file.replace(file.find(" 50 "), 4, " 500 ");
  file.replace(file.find(" 30 "), 4, "-10 ");
  WriteFile(Grammars("far.cad"), file);
  ASSERT_TRUE(Load("far.cad").ok());
  EXPECT_EQ(s.state.Size, 170);
  EXPECT_EQ(s.state.Angle, 0);
  auto lines = s.messages.Lines();
  ASSERT_GE(lines.size(), 3u);
  // The two clamp lines come just before the last line of the strip.
  EXPECT_EQ(lines[lines.size() - 3], " The grammar's size 500 is outside 1 to 170; 170 is used.");
  EXPECT_EQ(lines[lines.size() - 2], " The grammar's angle -10 is outside 0 to 180; 0 is used.");
}

TEST_F(GrammarFiles, FilesWithLfLineEndsLoadToo) {
  std::string file = ReadFile(test::VeltrinData("start.cad"));
  std::string lf;
  // Drops every CR, so each line ends in LF alone.
  for (char c : file) {
    if (c != '\r') lf += c;
  }
  // A distinct axiom proves that the LF file was actually read.
  lf.replace(lf.find("aaaaaaa"), 7, "lf axiom");
  WriteFile(Grammars("lf.cad"), lf);
  ASSERT_TRUE(Load("lf.cad").ok());
  EXPECT_EQ(s.grammar.TextAxioma, "lf axiom");
}

TEST_F(GrammarFiles, BadFilesChangeNothing) {
  // Each bad file must fail with "Nothing was changed." and leave the snapshot unchanged,
  // including the edits set just below.
  const std::string start = ReadFile(test::VeltrinData("start.cad"));
  s.grammar.TextAxioma = "mine";
  s.state.RulesA.StochasticRule[3] = "mine too";
  const std::string before = Snapshot();
  // The bad files are: the file cut in half, the file followed by two binary bytes, a first line
  // of 3 << 20 = 3,145,728 characters, and a name with no file.
  WriteFile(Grammars("short.cad"), start.substr(0, start.size() / 2));
  WriteFile(Grammars("binary.cad"), start + std::string("\0\1", 2));
  WriteFile(Grammars("long.cad"), std::string(3 << 20, 'a') + "\r\n" + start);
  const std::vector<std::string> bad = {"short.cad", "binary.cad", "long.cad", "missing.cad"};
  for (const std::string& name : bad) {
    Status st = Load(name);
    EXPECT_FALSE(st.ok()) << name;
    EXPECT_NE(st.error().find("Nothing was changed."), std::string::npos) << st.error();
    EXPECT_EQ(Snapshot(), before) << name;
  }
  // A folder given in place of a file is refused as well.
  EXPECT_FALSE(s.loadGrammarFrom(s.home.Grammars()).ok());
}

// A text file of another kind is refused at its first line that does not fit the layout: a
// separator line holds a single blank, a number line a number.
TEST_F(GrammarFiles, FilesOfAnotherKindAreRefusedAtTheirFirstWrongLine) {
  const std::string start = ReadFile(test::VeltrinData("start.cad"));
  // Splits the start file on CRLF, replaces the line with the given number (counted from 1), and
  // joins the lines again with CRLF.
  auto withLine = [&](size_t number, const std::string& text) {
    std::vector<std::string> lines;
    std::string rest = start;
    for (size_t at; (at = rest.find("\r\n")) != std::string::npos; rest.erase(0, at + 2))
      lines.push_back(rest.substr(0, at));
    lines[number - 1] = text;
    return test::CrLf(lines);
  };
  struct Case {
    const char* name;
    std::string file;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"hello.txt", test::CrLf(std::vector<std::string>(273, "hello")),
       "line 2 is \"hello\" where a grammar file has a separator line (a single blank)"},
      {"empty-separator.cad", withLine(124, ""), "line 124 is empty where a grammar file has a separator line"},
      {"two-blanks.cad", withLine(272, "  "), "line 272 is \"  \" where a grammar file has a separator line"},
      {"word-size.cad", withLine(265, "big"), "line 265 is \"big\" where a grammar file has a number (the size)"},
      {"number-and-text.cad", withLine(273, " 12abc "),
       "line 273 is \" 12abc \" where a grammar file has a number (the random angle)"},
      {"empty-angle.cad", withLine(269, ""), "line 269 is empty where a grammar file has a number (the angle)"},
      {"long-line.cad", withLine(2, std::string(100, 'x')), "line 2 is \"" + std::string(40, 'x') + "...\" where"},
      {"short-and-wrong.cad", test::CrLf({"aaaaaaa", "not a separator"}), "line 2 is \"not a separator\""},
      {"more.cad", start + "more\r\n", "line 274 holds text after the 273 lines of a grammar file"},
  };
  s.grammar.TextAxioma = "mine";
  s.state.RulesA.StochasticRule[3] = "mine too";
  const std::string before = Snapshot();
  for (const Case& c : cases) {
    WriteFile(Grammars(c.name), c.file);
    s.messages.PrintLine("before");
    Status st = s.loadGrammarFrom(Grammars(c.name));
    ASSERT_FALSE(st.ok()) << c.name;
    EXPECT_NE(st.error().find(c.said), std::string::npos) << c.name << ": " << st.error();
    // The whole error must be the fixed prefix with the path, followed directly by the message
    // that starts with "line ".
    EXPECT_EQ(st.error(), " Cannot load the grammar " + Grammars(c.name).string() + ": " +
                              st.error().substr(st.error().find("line ")));
    EXPECT_TRUE(st.error().ends_with(". Nothing was changed.")) << st.error();
    EXPECT_EQ(s.messages.Text().find("Grammar import complete."), std::string::npos) << c.name;
    EXPECT_EQ(Snapshot(), before) << c.name;
  }
  // Blanks around a number and empty lines after the last are harmless.
  std::string padded = withLine(265, "37");
  // The 8 characters "\r\n 30 \r\n" become an angle of 45 with two blanks before it and none
  // after.
  padded.replace(padded.find("\r\n 30 \r\n"), 8, "\r\n  45\r\n");
  WriteFile(Grammars("padded.cad"), padded + "\r\n\r\n");
  ASSERT_TRUE(Load("padded.cad").ok()) << s.messages.Text();
  EXPECT_EQ(s.state.Size, 37);
  EXPECT_EQ(s.state.Angle, 45);
}

// Whatever number the program prints into a grammar file, it reads back as a number.
TEST_F(GrammarFiles, ExtremeNumbersTheStudioSavesLoadAgain) {
  // The largest double, its negative, the smallest denormal, a tiny negative and an 18-digit whole
  // number are each saved with opposite signs in the two angles. Each file must then load without
  // error.
  for (double v : {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                   std::numeric_limits<double>::denorm_min(), -1e-300, 123456789012345678.0}) {
    s.state.FixedAngle = v;
    s.state.RandomAngle = -v;
    ASSERT_TRUE(Save("extreme.cad").ok());
    Status loaded = Load("extreme.cad");
    EXPECT_TRUE(loaded.ok()) << v << ": " << loaded.error();
  }
}

TEST_F(GrammarFiles, EveryExampleGrammarLoads) {
  // Every .cad file in the examples folder must load. The check loaded > 0 keeps an empty or wrong
  // folder from passing unnoticed.
  const auto examples = std::filesystem::path(VELTRIN_SOURCE_DIR) / "examples/grammars";
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(examples)) {
    if (entry.path().extension() != ".cad") continue;
    EXPECT_TRUE(s.loadGrammarFrom(entry.path()).ok()) << entry.path() << ": " << s.messages.Text();
    ++loaded;
  }
  EXPECT_GT(loaded, 0);
  EXPECT_TRUE(s.loadGrammarFrom(test::VeltrinData("start.cad")).ok()) << s.messages.Text();
}

// Saving over a file asks first; the answer decides. The saved file is the one the list then
// has chosen, so "Load grammar" brings back what was saved.
TEST_F(GrammarFiles, SavingOverAFileAsksFirst) {
  WriteFile(Grammars("kept.cad"), "the user's file\r\n");
  WriteFile(Grammars("other.cad"), "x");
  s.refreshFileLists();
  // Choosing other.cad and then typing kept.cad shows that the save uses the typed name. After
  // Yes, the list choice moves to the saved file.
  s.clickFile1(1);  // other.cad chosen, then a name typed
  s.grammar.Text11 = "kept.cad";
  s.grammar.TextAxioma = "new axiom";
  const std::string strip = s.messages.Text();
  ASSERT_TRUE(s.saveGrammar().ok());
  EXPECT_EQ(s.grammar.ReplaceQuestion,
            "The grammar file " + Grammars("kept.cad").string() + " already exists. Replace it?");
  EXPECT_EQ(ReadFile(Grammars("kept.cad")), "the user's file\r\n");
  // Nothing is written while the question is open.
  EXPECT_TRUE(s.filesWritten.empty());

  ASSERT_TRUE(s.answerReplaceGrammar(false).ok());  // No
  EXPECT_EQ(s.grammar.ReplaceQuestion, "");
  EXPECT_EQ(ReadFile(Grammars("kept.cad")), "the user's file\r\n");
  // No adds nothing to the strip and keeps other.cad chosen.
  EXPECT_EQ(s.messages.Text(), strip);
  EXPECT_EQ(s.grammar.File1.Selected, 1);
  EXPECT_TRUE(s.answerReplaceGrammar(true).ok());  // no question open: nothing happens
  EXPECT_EQ(ReadFile(Grammars("kept.cad")), "the user's file\r\n");

  ASSERT_TRUE(s.saveGrammar().ok());
  ASSERT_TRUE(s.answerReplaceGrammar(true).ok());  // Yes
  EXPECT_EQ(s.grammar.ReplaceQuestion, "");
  // The file starts with the axiom line ended by CRLF: 9 characters plus 2.
  EXPECT_EQ(ReadFile(Grammars("kept.cad")).substr(0, 11), "new axiom\r\n");
  ASSERT_NE(s.grammar.File1.SelectedName(), nullptr);
  EXPECT_EQ(*s.grammar.File1.SelectedName(), "kept.cad");
  s.grammar.TextAxioma = "changed since";
  // loadGrammar reads the chosen list row, so it brings back kept.cad.
  ASSERT_TRUE(s.loadGrammar().ok());
  EXPECT_EQ(s.grammar.TextAxioma, "new axiom");
}

TEST_F(GrammarFiles, ANewFileIsWrittenAtOnceAndChosenWhenTheListShowsIt) {
  WriteFile(Grammars("a.cad"), "x");
  s.refreshFileLists();
  s.clickFile1(0);
  s.grammar.TextAxioma = "fresh";
  ASSERT_TRUE(Save("b.cad").ok());
  EXPECT_EQ(s.grammar.ReplaceQuestion, "");
  // The list is refreshed after the save, and the new file, row 1, is chosen.
  EXPECT_EQ(s.grammar.File1.Names, (std::vector<std::string>{"a.cad", "b.cad"}));
  EXPECT_EQ(s.grammar.File1.Selected, 1);
  // A name the list does not show leaves nothing chosen: "Load grammar" must not load a.cad.
  s.clickFile1(0);
  // clickFile1(0) puts a.cad into Text11, so this save only asks, and the question is left
  // unanswered.
  ASSERT_TRUE(s.saveGrammar().ok());  // Text11 is a.cad now: asked, not written
  s.grammar.Text11 = "plain";
  ASSERT_TRUE(s.saveGrammar().ok());
  EXPECT_TRUE(std::filesystem::exists(Grammars("plain")));
  EXPECT_EQ(s.grammar.ReplaceQuestion, "");
  EXPECT_EQ(s.grammar.File1.Selected, -1);
  // a.cad keeps its bytes: the unanswered question never led to a write.
  EXPECT_EQ(ReadFile(Grammars("a.cad")), "x");
}

TEST_F(GrammarFiles, TheListsShowTheirExtensionsSortedByName) {
  // A.CAD appears in the .cad list despite its upper-case extension and sorts before b.cad.
  // notes.txt and plain appear in neither list.
  for (const char* name : {"b.cad", "A.CAD", "c.sub", "notes.txt", "plain"}) WriteFile(Grammars(name), "x");
  // The name is saved as typed, with no extension added, so it appears in no list.
  ASSERT_TRUE(Save("typed-without-extension").ok());
  s.refreshFileLists();
  EXPECT_EQ(s.grammar.File1.Names, (std::vector<std::string>{"A.CAD", "b.cad"}));
  EXPECT_EQ(s.grammar.File2.Names, (std::vector<std::string>{"c.sub"}));
  s.clickFile1(1);
  EXPECT_EQ(s.grammar.Text11, "b.cad");
  s.clickFile2(0);
  EXPECT_EQ(s.grammar.TextSubS, "c.sub");
  s.grammar.Text11.clear();
  EXPECT_TRUE(s.saveGrammar().ok());  // an empty name does nothing
}

TEST_F(GrammarFiles, TextsWithLineBreaksAreNotSaved) {
  // The file holds one text per line, so a text with a line break refuses the whole save and no
  // file is created.
  s.grammar.TextB[4] = "b\nb";
  Status st = Save("broken.cad");
  EXPECT_FALSE(st.ok());
  EXPECT_NE(st.error().find("the rule of b of step 4 holds a line break"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Grammars("broken.cad")));
}

}  // namespace
}  // namespace veltrin
