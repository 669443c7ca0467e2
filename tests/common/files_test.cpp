#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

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

// Pieces of every size, some written in place through Room: a file of many megabytes goes to
// disk a buffer at a time on a thread of its own, and must come out whole and in order.
struct LargeText {
  std::string whole;
  // With large pieces, a block of a megabyte and more comes right after a buffer has filled up,
  // and then now and then; without, every piece is small.
  void Into(AtomicFile& f, uint64_t seed, bool largePieces = true) {
    RandomSource r(seed);
    whole.clear();
    for (size_t i = 0; whole.size() < (size_t{12} << 20); ++i) {
      const bool large = largePieces && (i == 256 || r.Next() < 0.01);
      const auto size = static_cast<size_t>(i <= 255 ? 4096 : large ? (1 << 20) + r.Next() * 300000 : r.Next() * 5000);
      std::string piece(size, static_cast<char>('a' + whole.size() % 26));
      if (!piece.empty()) piece.back() = '\n';
      whole += piece;
      if (i <= 256 || r.Next() < 0.5) {
        f.Write(piece);
      } else {
        char* room = f.Room(size + 100);
        std::copy(piece.begin(), piece.end(), room);
        f.Wrote(room + size);
      }
    }
  }
};

// A slow disk, which fails the write step number failAt (none when negative): buffers queue
// up behind the one being written.
struct SlowDisk : WriteFaultInjector {
  int failAt;
  int writes = 0;
  explicit SlowDisk(int n) : failAt(n) {}
  int Before(WriteStep step, const std::filesystem::path&) override {
    if (step != WriteStep::Write) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return writes++ == failAt ? ENOSPC : 0;
  }
};

TEST(AtomicFile, ALargeFileIsWrittenWholeOrNotAtAll) {
  ScratchDir dir;
  auto target = dir / "large.txt";
  LargeText text;
  for (uint64_t seed : {1, 2}) {  // the second replaces a large file
    SlowDisk slow(-1);
    SetWriteFaultInjector(&slow);
    AtomicFile f;
    ASSERT_TRUE(f.Open(target).ok());
    text.Into(f, seed);
    ASSERT_TRUE(f.Commit().ok());
    SetWriteFaultInjector(nullptr);
    ASSERT_EQ(ReadFile(target), text.whole) << seed;
  }
  const std::string before = text.whole;
  for (int failAt : {0, 3}) {  // the first piece, or one well inside the file
    SlowDisk fault(failAt);
    SetWriteFaultInjector(&fault);
    AtomicFile f;
    ASSERT_TRUE(f.Open(target).ok());
    text.Into(f, 3, false);  // every buffer written on the writing thread
    const Status s = f.Commit();
    SetWriteFaultInjector(nullptr);
    EXPECT_FALSE(s.ok()) << failAt;
    EXPECT_GT(fault.writes, failAt);
    EXPECT_EQ(ReadFile(target), before);
    EXPECT_TRUE(test::LeftoverTempFiles(dir.path()).empty());
  }
  {  // given up half way, with buffers still on their way to the file
    AtomicFile f;
    ASSERT_TRUE(f.Open(target).ok());
    text.Into(f, 4);
  }
  EXPECT_EQ(ReadFile(target), before);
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
