// veltrin-batch and the files around a run: grammar files of another kind, grammar files
// replaced by name, symbol texts in the user's encoding, and the walk's own STL file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "support/test_support.h"

namespace veltrin {
namespace {

using test::ReadFile;
using test::WriteFile;

// Sets an environment variable for the binaries a test starts, and puts it back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct BatchInputsAndFiles : ::testing::Test {
  test::ScratchDir dir;
  std::filesystem::path Home() const { return dir / "home"; }
  std::filesystem::path Grammars(const std::string& name) const { return Home() / "Grammars" / name; }
  std::vector<std::string> WithHome(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--home", Home().string()});
    return args;
  }
  test::BatchRun Run(std::vector<std::string> args) { return test::RunBatchInProcess(WithHome(std::move(args))); }
  test::BatchRun RunBinary(std::vector<std::string> args) { return test::RunBatchBinary(WithHome(std::move(args))); }
  // Line k (from 1) of a CR LF file.
  static std::string Line(const std::string& file, size_t k) {
    size_t at = 0;
    for (size_t i = 1; i < k; ++i) at = file.find("\r\n", at) + 2;
    return file.substr(at, file.find("\r\n", at) - at);
  }
};

TEST_F(BatchInputsAndFiles, ATextFileOfAnotherKindIsNotLoadedAsAGrammar) {
  WriteFile(dir / "hello.txt", test::CrLf(std::vector<std::string>(273, "hello")));
  auto run = Run({"--grammar", (dir / "hello.txt").string(), "--print-string", "--messages"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("line 2 is \"hello\" where a grammar file has a separator line (a single blank)"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("Grammar import complete."), std::string::npos) << run.err;
}

TEST_F(BatchInputsAndFiles, SaveGrammarReplacesAFileOfThatName) {
  ASSERT_EQ(Run({"--axiom", "ab", "--save-grammar", "g.cad", "--quiet"}).status, 0);
  auto again = Run({"--axiom", "ba", "--save-grammar", "g.cad", "--quiet"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Line(ReadFile(Grammars("g.cad")), 1), "ba");
}

// One rule typed on the command line gives the grammar file the studio saves for the same
// rule typed into its box: one Latin-1 byte per character.
TEST_F(BatchInputsAndFiles, SymbolTextsAreTakenFromTheLocaleAsLatin1) {
  test::StudioFixture studio;
  studio.studio.grammar.TextA[0] = "a\xE9";
  studio.studio.grammar.TextAxioma = "\xE9\xFF!";
  studio.studio.grammar.Text11 = "studio.cad";
  ASSERT_TRUE(studio.studio.saveGrammar().ok());
  const std::string fromStudio = ReadFile(studio.studio.home.Grammars() / "studio.cad");

  struct Case {
    const char* locale;
    std::string rule, axiom;
  };
  const std::vector<Case> cases = {
      {"C.UTF-8", "0=a\xC3\xA9", "\xC3\xA9\xC3\xBF!"},
      // The plain locale reads UTF-8 when the text is UTF-8, else the bytes as they are.
      {"C", "0=a\xC3\xA9", "\xC3\xA9\xC3\xBF!"},
      {"C", "0=a\xE9", "\xE9\xFF!"},
      {"POSIX", "0=a\xC3\xA9", "\xE9\xFF!"},
  };
  for (const Case& c : cases) {
    ScopedEnv locale("LC_ALL", c.locale);
    std::filesystem::remove(Grammars("batch.cad"));
    auto run = RunBinary({"--rule-a", c.rule, "--axiom", c.axiom, "--save-grammar", "batch.cad", "--quiet"});
    ASSERT_EQ(run.status, 0) << c.locale << ": " << run.err;
    EXPECT_EQ(ReadFile(Grammars("batch.cad")), fromStudio) << c.locale << " " << c.rule;
  }

  // Every flag whose value becomes symbols is converted; the drawn string shows it.
  ScopedEnv locale("LC_ALL", "C.UTF-8");
  auto run = RunBinary({"--axiom", "R\xC3\xA9M", "--macro", "\xC3\xBC", "--r-length", "0", "--r-symbols",
                        "\xC3\xA0,\xC3\xA0,\xC3\xA0,\xC3\xA0,\xC3\xA0,\xC3\xA0", "--print-string", "--quiet"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "\xE0\xE9\xFC\n");
  // File names are the system's own and stay as they are.
  ASSERT_EQ(RunBinary({"--axiom", "a", "--save-grammar", "\xC3\xA9t\xC3\xA9.cad", "--quiet"}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(Grammars("\xC3\xA9t\xC3\xA9.cad")));
}

TEST_F(BatchInputsAndFiles, ACharacterWithoutALatin1FormIsRefusedByName) {
  struct Case {
    const char* locale;
    std::vector<std::string> args;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"C.UTF-8", {"--rule-a", "0=a\xE2\x82\xAC"}, "bad value for --rule-a: the character \"\xE2\x82\xAC\" (U+20AC)"},
      {"C", {"--axiom", "\xF0\x9F\x8C\xB3"}, "bad value for --axiom: the character \"\xF0\x9F\x8C\xB3\" (U+1F333)"},
      {"C.UTF-8", {"--context-a", "0:1=a,b,\xCE\xB1"}, "the character \"\xCE\xB1\" (U+03B1) has no Latin-1 form"},
      {"C.UTF-8", {"--input", "\xE2\x80\x94"}, "(U+2014)"},
      // In a UTF-8 locale a byte that is not UTF-8 is not text.
      {"C.UTF-8", {"--macro", "F\xE9"}, "bad value for --macro: the bytes 0xE9 are not text in the locale's encoding"},
  };
  for (const Case& c : cases) {
    ScopedEnv locale("LC_ALL", c.locale);
    auto args = c.args;
    args.insert(args.end(), {"--save-grammar", "never.cad"});
    auto run = RunBinary(args);
    EXPECT_EQ(run.status, 2) << c.args[1];
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(Grammars("never.cad")));
  }
}

// With --no-walk-stl the walk's STL file is neither written nor opened, so a home folder where
// nothing can be written does not stop a run whose files go elsewhere.
TEST_F(BatchInputsAndFiles, WithoutTheWalkStlAReadOnlyHomeDoesNotStopTheRun) {
  for (const char* sub : {"Grammars", "Objects", "MaxScripts"}) std::filesystem::create_directories(Home() / sub);
  // A folder in the STL file's place stops its write even for a user whom permissions do not.
  std::filesystem::create_directories(Home() / "PruebaSTL.STL");
  ASSERT_EQ(::chmod(Home().c_str(), 0555), 0);
  const auto out = dir / "elsewhere";
  std::filesystem::create_directories(out);
  const std::vector<std::string> args = {
      "--axiom", "aFa", "--canvas", (out / "x.png").string(), "--mesh", (out / "x.obj").string()};

  auto withStl = RunBinary(args);
  EXPECT_EQ(withStl.status, 1);
  EXPECT_NE(withStl.err.find("PruebaSTL.STL"), std::string::npos) << withStl.err;

  auto flagged = args;
  flagged.push_back("--no-walk-stl");
  auto run = RunBinary(flagged);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(out / "x.png"));
  EXPECT_TRUE(std::filesystem::is_regular_file(out / "x.obj"));
  EXPECT_EQ(run.out.find("PruebaSTL"), std::string::npos) << run.out;
  EXPECT_TRUE(test::LeftoverTempFiles(Home()).empty());
  ::chmod(Home().c_str(), 0755);

  // The studio's own run writes it as ever, and --save-stl-cubes still writes it on request.
  std::filesystem::remove(Home() / "PruebaSTL.STL");
  ASSERT_EQ(Run({"--axiom", "aFa", "--quiet"}).status, 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(Home() / "PruebaSTL.STL"));
  std::filesystem::remove(Home() / "PruebaSTL.STL");
  ASSERT_EQ(Run({"--axiom", "aFa", "--no-walk-stl", "--quiet"}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(Home() / "PruebaSTL.STL"));
  ASSERT_EQ(Run({"--axiom", "aFa", "--no-walk-stl", "--save-stl-cubes", "--quiet"}).status, 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(Home() / "PruebaSTL.STL"));
}

}  // namespace
}  // namespace veltrin
