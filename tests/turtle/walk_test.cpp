#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <tuple>

#include "common/number_text.h"
#include "support/test_support.h"
#include "turtle/bracket_blocks.h"

namespace veltrin {
namespace {

struct Walk : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;

  // Launches an axiom with no passes and presses "DOL parameteric LSystem".
  Status Run(const std::string& axiom) {
    s.grammar.TextAxioma = axiom;
    EXPECT_TRUE(s.launchSystem().ok());
    return s.pressDeterministic();
  }
  std::vector<Vec3> Positions() {
    std::vector<Vec3> out;
    for (size_t i = 0; i < RecordedCells(s.state); ++i) out.push_back({s.cells[i].x, s.cells[i].y, s.cells[i].z});
    return out;
  }
  std::string Stl() { return test::ReadFile(s.home.Root() / "PruebaSTL.STL"); }
};

TEST_F(Walk, PlacesObjectsWhereTheExamplesSay) {
  struct Case {
    const char* text;
    std::vector<Vec3> positions;
  };
  const std::vector<Case> cases = {
      {"a", {{50, 0, 0}}},
      {"aa", {{50, 0, 0}, {100, 0, 0}}},
      {"$aa", {{-50, 0, 0}, {-100, 0, 0}}},
      {"Yaa", {{0, 50, 0}, {0, 100, 0}}},
      {"aFa", {{50, 0, 0}, {150, 0, 0}}},
      {"+a", {{50, 0, 0}}},
      {"P+a", {{43.30, 25, 0}}},
      {"P+aa", {{43.30, 25, 0}, {86.60, 50, 0}}},
      {"P+a+a", {{43.30, 25, 0}, {68.30, 68.30, 0}}},
      {"aP+a+++++a", {{50, 0, 0}, {93.30, 25, 0}, {43.30, 25, 0}}},
      {"P+T+a", {{37.50, 21.65, -25.00}}},
      {"aOa", {{50, 0, 0}, {50, 0, 0}}},
      {"a[a]a", {{50, 0, 0}, {100, 0, 0}, {100, 0, 0}}},
      {"a:a", {{50, 0, 0}, {98.75, 0, 0}}},
      {"a|a", {{50, 0, 0}, {101.25, 0, 0}}},
      {"a::a", {{50, 0, 0}, {96.3125, 0, 0}}},
      {"a:#a", {{50, 0, 0}, {98.75, 0, 0}}},
      {"Pa[+a]a", {{50, 0, 0}, {93.30, 25, 0}, {93.30, 25, 0}}},
      {"afa", {{50, 0, 0}, {125, 0, 0}}},  // f steps by the space value, 25
      {"a G(h)= c", {{50, 0, 0}, {100, 0, 0}}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(c.text).ok()) << c.text;
    auto got = Positions();
    ASSERT_EQ(got.size(), c.positions.size()) << c.text;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.positions[i].x, 0.005) << c.text << " object " << i;
      EXPECT_NEAR(got[i].y, c.positions[i].y, 0.005) << c.text << " object " << i;
      EXPECT_NEAR(got[i].z, c.positions[i].z, 0.005) << c.text << " object " << i;
    }
  }
}

TEST_F(Walk, ReportsAndResetsAtTheEnd) {
  ASSERT_TRUE(Run("").ok());
  EXPECT_EQ(s.messages.Text(), "0 objects ramas:  0  OK!");
  EXPECT_EQ(Stl(), "solid prueba\r\nendsolid prueba\r\n");
  ASSERT_TRUE(Run("P+a[a][a]a:|[a]").ok());
  EXPECT_EQ(s.messages.Text(), "5 objects ramas:  3  OK!");
  EXPECT_EQ(s.cells[0].stringPosition, 3);
  EXPECT_EQ(s.state.Size, 50);
  EXPECT_EQ(s.state.Angle, 30);
  EXPECT_EQ(s.turtle.frame.heading, Heading::X);
  ASSERT_TRUE(Run("Z$a").ok());
  EXPECT_EQ(s.turtle.frame.directionSign, 1);
  EXPECT_EQ(s.turtle.frame.heading, Heading::X);
}

TEST_F(Walk, ASizeChangeAtTheEndCarriesItsCorrectionToTheNextWalk) {
  ASSERT_TRUE(Run("a:").ok());
  ASSERT_TRUE(Run("a").ok());
  EXPECT_DOUBLE_EQ(s.cells[0].x, 51.25);
}

TEST_F(Walk, InfoListsEveryStepWithItsStages) {
  ASSERT_TRUE(Run("P+af").ok());
  EXPECT_EQ(s.info.Lines(), (std::vector<std::string>{"", "a", "   n 0   0   0 ", "   P 0   0   30 ", "", "f"}));
}

TEST_F(Walk, CellsKeepOlderValuesAndMarksAcrossWalks) {
  ASSERT_TRUE(Run(std::string(20, 'c')).ok());
  s.cells[3].mark = 1;
  std::string ten(10, 'a');
  ASSERT_TRUE(s.walk(ten).ok());  // no new launch: marks stay
  EXPECT_EQ(s.state.ObjectCounter, 10);
  EXPECT_EQ(s.cells[15].x, 800);  // the 16th c of the older walk
  EXPECT_EQ(s.cells[3].mark, 1);
  ASSERT_TRUE(Run("f").ok());
  EXPECT_EQ(RecordedCells(s.state), 0u);
  EXPECT_EQ(s.cells[3].mark, 0);  // the launch cleared it
}

TEST_F(Walk, ObjectsBeyondTheCellBufferAreCountedButNotRecorded) {
  ASSERT_TRUE(Run(std::string(90003, 'c')).ok());
  EXPECT_EQ(s.state.ObjectCounter, 90003);
  EXPECT_EQ(RecordedCells(s.state), 90001u);
  EXPECT_EQ(s.cells[90000].x, 50.0 * 90001);
  auto lines = s.messages.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            " The cell buffer is full: objects after number 90000 are counted but not recorded for the exports and "
            "node tools.");
  EXPECT_EQ(lines[1], "90003 objects ramas:  0  OK!");
  // Past TO ("All" is 10000) nothing was drawn, and the strip says so rather than "drawn".
  EXPECT_EQ(lines[2],
            " 80002 objects after number 10000 were not drawn or exported; set TO to 90002 or more to draw them.");
}

TEST_F(Walk, BranchAndStageLimitsAreIgnoredWithOneMessage) {
  std::string deep = std::string(160, '[') + "a" + std::string(160, ']') + "]]a";
  ASSERT_TRUE(Run(deep).ok());
  EXPECT_DOUBLE_EQ(s.cells[1].x, 50);  // every ] matched: back at the origin
  auto lines = s.messages.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], " More than 151 branches open: the [ beyond them and their ] are ignored.");
  EXPECT_EQ(lines[1], " A ] with no branch open is ignored.");
  EXPECT_EQ(lines[2], "2 objects ramas:  151  OK!");

  ASSERT_TRUE(Run(std::string(1600, 'P') + "+a").ok());
  EXPECT_NE(s.messages.Text().find("More than 1500 rotation stages"), std::string::npos);
  EXPECT_TRUE(std::isfinite(s.cells[0].x));
}

TEST_F(Walk, AutoSizeAndAutoAngleActAtBranches) {
  s.options.Check3 = true;
  s.clickAutoSize();  // direction -1
  ASSERT_TRUE(Run("a[a]").ok());
  EXPECT_DOUBLE_EQ(s.cells[1].x, 93.75);
  ASSERT_TRUE(Run("a[a]a").ok());
  EXPECT_DOUBLE_EQ(s.cells[2].x, 93.75);  // ] brings back 50, then shrinks again before a
  s.options.Check3 = false;
  s.clickAutoSize();
  s.options.Check2 = true;
  s.clickAutoAngle();  // direction +1: 30 becomes 31.5 inside the branch
  ASSERT_TRUE(Run("P[+a]").ok());
  EXPECT_NEAR(s.cells[0].y, 50 * std::sin(31.5 * 3.1415926535 / 180), 1e-9);
  EXPECT_EQ(s.state.Angle, 30);  // back to the angle bar after the walk
}

TEST_F(Walk, InteractiveSymbolWaitsForInputAndWalksAgain) {
  // The press returns with the walk waiting at the i; "input" goes on with the typed text.
  ASSERT_TRUE(Run("aia").ok());
  ASSERT_TRUE(s.Waiting());
  EXPECT_TRUE(s.design.WaitingAtI);
  EXPECT_EQ(RecordedCells(s.state), 1u);  // drawn up to the i
  s.design.Text1 = "bb";
  ASSERT_TRUE(s.pressInput().ok());
  EXPECT_FALSE(s.Waiting());
  EXPECT_FALSE(s.design.WaitingAtI);
  EXPECT_EQ(s.state.SystemString, "abba");
  EXPECT_EQ(Positions().size(), 4u);
  EXPECT_EQ(s.cells[3].x, 200);
  EXPECT_EQ(s.messages.Beeps(), 1);
}

// The answer takes the place of every i of the string, wherever it stands.
TEST_F(Walk, TheAnswerReplacesEveryI) {
  const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
      {"aiai", "b", "abab"},
      {"iaa", "bb", "bbaa"},
      {"aii", "F", "aFF"},
      {"ai[i]ia", "b", "ab[b]ba"},
  };
  for (const auto& [axiom, answer, expected] : cases) {
    ASSERT_TRUE(Run(axiom).ok()) << axiom;
    ASSERT_TRUE(s.Waiting()) << axiom;
    s.design.Text1 = answer;
    ASSERT_TRUE(s.pressInput().ok()) << axiom;
    EXPECT_FALSE(s.Waiting()) << axiom;
    EXPECT_EQ(s.state.SystemString, expected) << axiom;
  }
}

TEST_F(Walk, InteractiveSymbolWithoutAnswerStopsCleanly) {
  ASSERT_TRUE(Run("aaia").ok());
  ASSERT_TRUE(s.Waiting());
  Status st = s.stopWaiting();
  EXPECT_FALSE(st.ok());
  EXPECT_FALSE(s.Waiting());
  EXPECT_NE(st.error().find("interactive symbol i (position 3)"), std::string::npos);
  const std::string stl = Stl();  // the two cubes before the i, and a whole file
  EXPECT_EQ(std::count(stl.begin(), stl.end(), '\n'), 2 + 2 * 84);
  EXPECT_EQ(stl.substr(stl.size() - 17), "endsolid prueba\r\n");
  EXPECT_EQ(s.state.Size, 50);
  // An input that brings in an i again needs another answer.
  ASSERT_TRUE(Run("i").ok());
  for (int answer = 0; answer < 3; ++answer) {
    ASSERT_TRUE(s.Waiting()) << answer;
    s.design.Text1 = "ai";
    EXPECT_TRUE(s.pressInput().ok());
  }
  EXPECT_EQ(s.state.SystemString, "aaai");
  EXPECT_FALSE(s.stopWaiting().ok());
}

TEST_F(Walk, AnotherActionEndsTheWaitFirst) {
  // A press of "Close and Launch System" and DOL during the wait once silently replaced the
  // waiting walk's design. Now the wait ends first, with its message, and the new press runs.
  ASSERT_TRUE(Run("aaaaaaaaaaiaaaaaaaaaaa").ok());
  ASSERT_TRUE(s.Waiting());
  s.setSizeBar(20);  // would change what the waiting walk draws
  EXPECT_FALSE(s.Waiting());
  EXPECT_NE(s.messages.Text().find("interactive symbol i (position 11): no input was given."), std::string::npos)
      << s.messages.Text();
  EXPECT_EQ(s.state.ObjectCounter, 10);
  // Opening a window to look does not end it.
  ASSERT_TRUE(Run("aia").ok());
  s.showInfo();
  s.openOptions();
  EXPECT_TRUE(s.Waiting());
  // "input" with no wait does nothing but set the counter.
  s.design.Text1 = "b";
  ASSERT_TRUE(s.pressInput().ok());
  ASSERT_TRUE(s.pressInput().ok());
  EXPECT_FALSE(s.Waiting());
  EXPECT_EQ(s.state.SystemString, "aba");
}

TEST_F(Walk, SavingASubSystemEndsWithTheRotationWarning) {
  s.grammar.Check3 = true;
  ASSERT_TRUE(Run("a").ok());
  EXPECT_FALSE(s.grammar.Check3);
  EXPECT_FALSE(s.state.SaveSubSystem);
  EXPECT_EQ(s.messages.Text(), " Please do not use rotations when creating a SubSystem...");
  EXPECT_EQ(s.messages.Beeps(), 1);
}

TEST_F(Walk, HugeSizesNeverPutInfinityIntoTheFrame) {
  s.state.SpaceValue = 1e308;
  ASSERT_TRUE(Run(std::string(3000, '|') + "affa" + std::string(10, 'f') + "P+a:a").ok());
  for (size_t i = 0; i < RecordedCells(s.state); ++i) EXPECT_TRUE(std::isfinite(s.cells[i].x)) << i;
  const TurtleFrame& fr = s.turtle.frame;
  for (const Vec3& c : fr.box) EXPECT_TRUE(IsFinite(c));
  EXPECT_TRUE(IsFinite(fr.position) && IsFinite(fr.tipX) && IsFinite(fr.axisZ.tip));
}


// The walk counts the brackets of blocks of symbols that act on nothing, until the first symbol
// that does; a studio that walks symbol by symbol must see exactly the same walk.
struct FastAndPlainWalks : ::testing::Test {
  test::StudioFixture fast, plain;

  FastAndPlainWalks() {
    plain.studio.plainWalk = true;
    for (Studio* s : {&fast.studio, &plain.studio}) {
      s->grammar.TextAxioma = "a";
      EXPECT_TRUE(s->launchSystem().ok());
    }
  }

  void ExpectTheSame(const std::string& text) {
    const Status a = fast.studio.walk(text);
    const Status b = plain.studio.walk(text);
    EXPECT_EQ(a.ok(), b.ok());
    const Studio& f = fast.studio;
    const Studio& p = plain.studio;
    EXPECT_EQ(f.messages.Lines(), p.messages.Lines());
    EXPECT_EQ(f.info.Lines(), p.info.Lines());
    ASSERT_EQ(f.state.ObjectCounter, p.state.ObjectCounter);
    for (size_t i = 0; i < RecordedCells(f.state); ++i) {
      EXPECT_EQ(f.cells[i].x, p.cells[i].x) << "object " << i;
      EXPECT_EQ(f.cells[i].y, p.cells[i].y) << "object " << i;
      EXPECT_EQ(f.cells[i].z, p.cells[i].z) << "object " << i;
    }
    EXPECT_EQ(test::ReadFile(f.home.Root() / "PruebaSTL.STL"), test::ReadFile(p.home.Root() / "PruebaSTL.STL"));
    EXPECT_EQ(f.turtle.frame.position.x, p.turtle.frame.position.x);
    EXPECT_EQ(f.turtle.frame.tipY.y, p.turtle.frame.tipY.y);
    EXPECT_EQ(f.state.Size, p.state.Size);
    // The same random numbers were drawn.
    EXPECT_EQ(f.turtle.randomFactor, p.turtle.randomFactor);
    EXPECT_EQ(fast.studio.random.Next(), plain.studio.random.Next());
  }
};

// Random designs: long runs of symbols that act on nothing (letters the walk ignores, turns with
// no stage open, any other byte), brackets that go past 151 and below none, and symbols that
// act, alone or in branches, anywhere.
TEST_F(FastAndPlainWalks, RandomDesignsWalkAlike) {
  std::mt19937 gen(20261213);
  const std::string acting = "abcdepgFfXYZ$PTD@O:|#AB";
  const std::string quiet = "w+-!/\\<>xyzhW ";
  auto pick = [&](const std::string& from) { return from[gen() % from.size()]; };
  auto anyQuietByte = [&] {
    for (;;) {
      const char c = static_cast<char>(gen() % 256);
      if (acting.find(c) == std::string::npos && c != 'i' && c != '[' && c != ']') return c;
    }
  };
  for (int design = 0; design < 300; ++design) {
    std::string text;
    const int pieces = 1 + static_cast<int>(gen() % 14);
    for (int piece = 0; piece < pieces; ++piece) {
      const size_t length = 1 + gen() % 200;
      switch (gen() % 7) {
        case 0:
          for (size_t k = 0; k < length; ++k) text += gen() % 8 ? pick(quiet) : anyQuietByte();
          break;
        case 1:
          text.append(length, '[');
          break;
        case 2:
          text.append(length, ']');
          break;
        case 3:
        case 4:
          for (size_t k = 0; k < 2 * length; ++k) text += pick("[[]]ww+");
          break;
        case 5:
          text += pick(acting);
          break;
        default:
          text += gen() % 2 ? "[+a]" : "[-P+a]";
          break;
      }
    }
    SCOPED_TRACE("design " + std::to_string(design) + ": " + text);
    ExpectTheSame(text);
    if (HasFailure()) return;
  }
}

// The 152nd [ at every place in a block, with the branches then closed past the first ]; and a
// ] with none open at every place, before and after the first object.
TEST_F(FastAndPlainWalks, TheBranchLimitFallsAnywhereInABlock) {
  for (size_t k = 0; k < 64; ++k) {
    const std::string lead(k, 'w');
    for (const std::string& text : {lead + std::string(155, '[') + "w]a" + std::string(160, ']') + "a[a",
                                    lead + std::string(152, '[') + "+]" + std::string(100, 'w') + "[[ww]a",
                                    lead + "]" + std::string(70, '[') + "a" + std::string(71, ']') + "a",
                                    "[[" + lead + "]]]" + std::string(64, 'w') + "a]a"}) {
      SCOPED_TRACE(text);
      ExpectTheSame(text);
    }
  }
}

// Every byte in the middle of a block that could otherwise be counted at once.
TEST_F(FastAndPlainWalks, EveryByteInABlockWalksAlike) {
  for (int byte = 0; byte < 256; ++byte) {
    if (byte == 'i') continue;  // the walk waits there; its own tests follow it
    const std::string text = std::string(10, 'w') + static_cast<char>(byte) + std::string(30, '[') +
                             std::string(80, '+') + std::string(31, ']') + "P+a";
    SCOPED_TRACE(byte);
    ExpectTheSame(text);
  }
}

#if defined(__SSE2__)
// Sixteen symbols at a time against one by one: blocks of brackets only (depths to -64 and 64),
// of brackets among other symbols, with a symbol that acts anywhere.
TEST(BracketBlocks, SixteenAtATimeCountsAsOneByOne) {
  std::mt19937 gen(7);
  for (int round = 0; round < 200000; ++round) {
    unsigned char block[kBracketBlock];
    const int mix = round % 4;
    for (unsigned char& c : block) {
      const unsigned r = gen() % 100;
      c = mix == 0 ? (r < 50 ? '[' : ']') : mix == 1 ? (r < 90 ? '[' : 'w') : r < 30 ? '[' : r < 60 ? ']' : 'w';
      if (mix == 3 && r == 99) c = static_cast<unsigned char>(gen() % 256);
    }
    if (round % 1000 == 1) std::fill(std::begin(block), std::end(block), round % 2000 == 1 ? '[' : ']');
    const BracketBlock plain = CountBracketsPlainly(block);
    const BracketBlock fast = CountBracketsSse2(block);
    ASSERT_EQ(fast.acts, plain.acts) << round;
    if (plain.acts) continue;
    ASSERT_EQ(std::tie(fast.depth, fast.lowest, fast.highest, fast.opens),
              std::tie(plain.depth, plain.lowest, plain.highest, plain.opens))
        << std::string(block, block + kBracketBlock);
  }
}
#endif

// The progress observer is asked at the same symbols, and a cancel stops both at the same place.
TEST_F(FastAndPlainWalks, TheProgressObserverIsAskedAtTheSameSymbols) {
  struct Asked : ProgressObserver {
    std::vector<uint64_t> at;
    size_t stopAfter = SIZE_MAX;
    void Phase(std::string_view, uint64_t) override {}
    bool Continue(uint64_t done) override {
      at.push_back(done);
      return at.size() < stopAfter;
    }
  };
  std::string text;
  for (int k = 0; text.size() < 300000; ++k) text += k % 3 ? "w[+w]w[-w]w" : "[[[w]]]";
  text += "a";
  for (size_t stopAfter : {SIZE_MAX, size_t{3}}) {
    Asked f, p;
    f.stopAfter = p.stopAfter = stopAfter;
    fast.studio.watcher = &f;
    plain.studio.watcher = &p;
    ExpectTheSame(text);
    EXPECT_EQ(f.at, p.at);
    EXPECT_GE(f.at.size(), 3u);
  }
  fast.studio.watcher = plain.studio.watcher = nullptr;
}

}  // namespace
}  // namespace veltrin
