#include <gtest/gtest.h>

#include "common/message_strip.h"
#include "common/random_source.h"
#include "common/text_file.h"
#include "support/test_support.h"

namespace veltrin {
namespace {

using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

TEST(AtomicFile, ReplacesTheTargetOnlyWhenCommitted) {
  ScratchDir dir;
  auto target = dir / "out.txt";
  WriteFile(target, "old");
  {
    AtomicFile f;
    ASSERT_TRUE(f.Open(target).ok());
    f.WriteLine("new");
    EXPECT_EQ(ReadFile(target), "old");
    f.Abandon();
  }
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_TRUE(test::LeftoverTempFiles(dir.path()).empty());

  ASSERT_TRUE(WriteFileAtomically(target, "a\r\nb\r\n").ok());
  EXPECT_EQ(ReadFile(target), "a\r\nb\r\n");
  EXPECT_TRUE(test::LeftoverTempFiles(dir.path()).empty());
}

TEST(AtomicFile, ReportsAMissingFolderOrName) {
  ScratchDir dir;
  Status missing = WriteFileAtomically(dir / "no/such/folder.txt", "x");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("no/such"), std::string::npos);
  EXPECT_FALSE(WriteFileAtomically(dir.path() / "", "x").ok());
}

TEST(ReadTextLines, AcceptsCrLfAndLf) {
  ScratchDir dir;
  WriteFile(dir / "crlf", "one\r\n two \r\n\r\nlast");
  WriteFile(dir / "lf", "one\n two \n\nlast\n");
  auto a = ReadTextLines(dir / "crlf", {});
  auto b = ReadTextLines(dir / "lf", {});
  ASSERT_TRUE(a.ok());
  ASSERT_TRUE(b.ok());
  EXPECT_EQ(*a, (std::vector<std::string>{"one", " two ", "", "last"}));
  EXPECT_EQ(*a, *b);
}

TEST(ReadTextLines, RefusesBinaryLongAndMissingFiles) {
  ScratchDir dir;
  WriteFile(dir / "binary", std::string("ok\r\nbad\0byte\r\n", 14));
  WriteFile(dir / "long", "short\n" + std::string(2000, 'x') + "\n");
  WriteFile(dir / "big", std::string(5000, 'y'));
  TextLimits limits;
  limits.maxLineBytes = 1000;
  limits.maxFirstLineBytes = 1000;
  limits.maxFileBytes = 4000;
  auto binary = ReadTextLines(dir / "binary", limits);
  auto longLine = ReadTextLines(dir / "long", limits);
  auto big = ReadTextLines(dir / "big", limits);
  auto missing = ReadTextLines(dir / "missing", limits);
  EXPECT_NE(binary.error().find("not a text file"), std::string::npos);
  EXPECT_NE(longLine.error().find("line 2 is longer than 1000"), std::string::npos);
  EXPECT_NE(big.error().find("too large"), std::string::npos);
  EXPECT_NE(missing.error().find("Cannot open"), std::string::npos);
  EXPECT_NE(ReadTextLines(dir.path(), limits).error().find("is a folder"), std::string::npos);
}

TEST(MessageStrip, CollectsPiecesOnTheCurrentLine) {
  MessageStrip strip;
  strip.Print("preCompiler... ");
  strip.Print(" 0  ");
  EXPECT_EQ(strip.Lines(), std::vector<std::string>{"preCompiler...  0  "});
  strip.EndLine();
  strip.BreakLine();  // nothing open: no empty line
  strip.PrintLine("next");
  EXPECT_EQ(strip.Text(), "preCompiler...  0  \nnext");
  strip.Beep();
  strip.Clear();
  EXPECT_TRUE(strip.Empty());
  EXPECT_EQ(strip.Beeps(), 1);
}

TEST(MessageStrip, StopsAtItsCapWithOneNotice) {
  TextPane pane(20);
  for (int i = 0; i < 3; ++i) pane.PrintLine("12345");
  const uint64_t before = pane.Revision();
  for (int i = 0; i < 7; ++i) pane.PrintLine("12345");
  EXPECT_NE(pane.Revision(), before);  // the notice is news to a view
  auto lines = pane.Lines();
  ASSERT_EQ(lines.size(), 4u);  // three lines of 6 bytes fit in 20
  EXPECT_NE(lines.back().find("full"), std::string::npos);
  EXPECT_FALSE(pane.Accepting());
  const uint64_t clears = pane.Clears();
  pane.Clear();
  EXPECT_TRUE(pane.Accepting());
  EXPECT_EQ(pane.Clears(), clears + 1);
}

TEST(RandomSource, RepeatsFromTheSameStartAndStaysBelowOne) {
  RandomSource a, b, c(7);
  bool differs = false;
  for (int i = 0; i < 10000; ++i) {
    float x = a.Next();
    ASSERT_EQ(x, b.Next());
    differs |= x != c.Next();
    ASSERT_GE(x, 0.0f);
    ASSERT_LT(x, 1.0f);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace veltrin
