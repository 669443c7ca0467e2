#include <gtest/gtest.h>

#include "support/test_support.h"

namespace veltrin {
namespace {

using test::ReadFile;
using test::WriteFile;

struct GrammarFiles : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;
  std::filesystem::path Grammars(const std::string& name) { return s.home.Grammars() / name; }
  Status Save(const std::string& name) {
    s.grammar.Text11 = name;
    return s.saveGrammar();
  }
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
    const std::string keep = s.grammar.Text11;
    EXPECT_TRUE(Save("snapshot.cad").ok());
    s.grammar.Text11 = keep;
    return ReadFile(Grammars("snapshot.cad"));
  }
};

TEST_F(GrammarFiles, TheLayoutOfAFreshStart) {
  ASSERT_TRUE(Save("start.cad").ok());
  EXPECT_EQ(test::CompareWithGolden(ReadFile(Grammars("start.cad")), "start.cad"), "");
  EXPECT_EQ(s.grammar.File1.Names, std::vector<std::string>{"start.cad"});
  EXPECT_TRUE(s.messages.Text().find("saved") == std::string::npos);  // no message on saving
}

TEST_F(GrammarFiles, SaveThenLoadRestoresEveryText) {
  int n = 0;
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
  s.grammar.MText = "";
  s.grammar.TextR[5] = "";
  s.grammar.TextNumS = "seven";
  const std::string before = Snapshot();
  ASSERT_TRUE(Save("all.cad").ok());
  test::StudioFixture other;
  std::filesystem::copy_file(Grammars("all.cad"), other.studio.home.Grammars() / "all.cad");
  ASSERT_TRUE(other.studio.loadGrammarFrom(other.studio.home.Grammars() / "all.cad").ok());
  other.studio.grammar.Text11 = "snapshot.cad";
  ASSERT_TRUE(other.studio.saveGrammar().ok());
  EXPECT_EQ(ReadFile(other.studio.home.Grammars() / "snapshot.cad"), before);
  EXPECT_EQ(other.studio.state.RulesB.ContextRules[6][4].Production, s.state.RulesB.ContextRules[6][4].Production);
  EXPECT_EQ(other.studio.messages.LastLine(), "Grammar import complete.");
}

TEST_F(GrammarFiles, LoadingSetsTheBarsAndTheRulesButNotTheLaunchedAxiom) {
  std::string file = ReadFile(test::VeltrinData("start.cad"));
  file.replace(file.find(" 50 "), 4, " 37.9 ");
  file.replace(file.find("\r\n 5 \r\n"), 7, "\r\n 6.5 \r\n");
  WriteFile(Grammars("g.cad"), file);
  s.state.RulesA.ContextEnabled[2] = true;
  s.state.RulesA.StochasticRule[0] = "changed";
  ASSERT_TRUE(Load("g.cad").ok());
  EXPECT_EQ(s.state.Size, 37);
  EXPECT_EQ(s.state.BaseSize, 37);
  EXPECT_EQ(s.controls.TextSize, "Size: 37");
  EXPECT_EQ(s.controls.HSDecay.Value, 20);  // 6.5 x 3 = 19.5, to even
  EXPECT_EQ(s.state.Decay, 20 / 3.0);
  EXPECT_EQ(s.controls.TextDecay, "Decay: 6.66666666666667");
  EXPECT_EQ(s.state.RulesA.StochasticRule[0], "a");  // at once
  EXPECT_TRUE(s.state.RulesA.ContextEnabled[2]);     // not switched
  EXPECT_EQ(s.grammar.TextAxioma, "aaaaaaa");
  EXPECT_EQ(s.state.Axiom, "");  // only the next launch takes it
}

TEST_F(GrammarFiles, ValuesOutsideTheBarsAreClampedAndSaid) {
  std::string file = ReadFile(test::VeltrinData("start.cad"));
  file.replace(file.find(" 50 "), 4, " 500 ");
  file.replace(file.find(" 30 "), 4, "-10 ");
  WriteFile(Grammars("far.cad"), file);
  ASSERT_TRUE(Load("far.cad").ok());
  EXPECT_EQ(s.state.Size, 170);
  EXPECT_EQ(s.state.Angle, 0);
  auto lines = s.messages.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], " The grammar's size 500 is outside 1 to 170; 170 is used.");
  EXPECT_EQ(lines[lines.size() - 2], " The grammar's angle -10 is outside 0 to 180; 0 is used.");
}

TEST_F(GrammarFiles, FilesWithLfLineEndsLoadToo) {
  std::string file = ReadFile(test::VeltrinData("start.cad"));
  std::string lf;
  for (char c : file) {
    if (c != '\r') lf += c;
  }
  lf.replace(lf.find("aaaaaaa"), 7, "lf axiom");
  WriteFile(Grammars("lf.cad"), lf);
  ASSERT_TRUE(Load("lf.cad").ok());
  EXPECT_EQ(s.grammar.TextAxioma, "lf axiom");
}

TEST_F(GrammarFiles, BadFilesChangeNothing) {
  const std::string start = ReadFile(test::VeltrinData("start.cad"));
  s.grammar.TextAxioma = "mine";
  s.state.RulesA.StochasticRule[3] = "mine too";
  const std::string before = Snapshot();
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
  EXPECT_FALSE(s.loadGrammarFrom(s.home.Grammars()).ok());
}

TEST_F(GrammarFiles, TheListsShowTheirExtensionsSortedByName) {
  for (const char* name : {"b.cad", "A.CAD", "c.sub", "notes.txt", "plain"}) WriteFile(Grammars(name), "x");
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
  s.grammar.TextB[4] = "b\nb";
  Status st = Save("broken.cad");
  EXPECT_FALSE(st.ok());
  EXPECT_NE(st.error().find("the rule of b of step 4 holds a line break"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Grammars("broken.cad")));
}

}  // namespace
}  // namespace veltrin
