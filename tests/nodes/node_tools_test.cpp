/*
 * Checks the intersection search, the cell listing and the studio's node tools against rules
 * stated in the tests themselves. Pairwise is the slow reference: every ordered pair of cells
 * closer than s / 3 on all three axes lists the first cell's stringPosition. FindIntersections
 * must match that order, cut the list to kIntersectionListSize entries, report the uncut count and
 * leave marks on exactly the close cells. The fixture tests drive a Studio through launch, press
 * and check, then read the rewritten string, the message lines and the canvas text.
 */
#include "nodes/node_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "common/random_source.h"
#include "support/test_support.h"

namespace veltrin {
namespace {

// The rule as stated: every ordered pair, listing cell i's position once per close neighbour.
std::vector<int32_t> Pairwise(const CellBuffer& c, size_t n, double s) {
  std::vector<int32_t> out;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      // Strict less-than on each axis separately: cells exactly s / 3 apart on any axis are not
      // close, a cell never pairs with itself, and two cells sharing a place each count the other.
      if (i != j && std::fabs(c[i].x - c[j].x) < s / 3 && std::fabs(c[i].y - c[j].y) < s / 3 &&
          std::fabs(c[i].z - c[j].z) < s / 3) {
        // One push per neighbour, so a cell close to k others appears k times, grouped in order of
        // i.
        out.push_back(c[i].stringPosition);
      }
    }
  }
  return out;
}

TEST(Intersections, MatchTheRuleForEveryPair) {
  // A fixed seed gives every run the same layouts.
  RandomSource r(5);
  for (int trial = 0; trial < 20; ++trial) {
    CellBuffer cells;
    const size_t n = 300;
    for (size_t i = 0; i < n; ++i) {
      // Points on a coarse lattice, so that distances of exactly s / 3 and shared places occur.
      cells[i] = {std::floor(r.Next() * 12) * 5, std::floor(r.Next() * 12) * 5, std::floor(r.Next() * 3) * 5, 0,
                  static_cast<int32_t>(i + 1)};
    }
    const double s = 15 + trial % 3 * 10;  // s / 3 of 5 (the lattice step), 8.33, 11.67
    auto expected = Pairwise(cells, n, s);
    // The search keeps only the first kIntersectionListSize entries in pair order, so the
    // expectation is cut the same way.
    if (expected.size() > kIntersectionListSize) expected.resize(kIntersectionListSize);
    IntersectionResult got = FindIntersections(cells, n, s);
    EXPECT_EQ(got.listed, expected) << "trial " << trial;
    // count is the uncut number of ordered pairs, so it is compared with a fresh Pairwise rather
    // than the truncated copy.
    EXPECT_EQ(got.count, Pairwise(cells, n, s).size());
    // Only cells in the cut list are checked for a mark here; the random-layout test also checks
    // that other cells stay at 0.
    for (size_t i = 0; i < n; ++i) {
      const bool listed = std::find(expected.begin(), expected.end(), cells[i].stringPosition) != expected.end();
      if (listed) {
        EXPECT_EQ(cells[i].mark, 1);
      }
    }
  }
}

// The sweep against the rule on random layouts: lattices whose steps are exactly s / 3,
// points on and beside the grid lines, clusters with shared places, huge coordinates, a flat
// layer, and objects at infinite or undefined places.
TEST(Intersections, SweepMatchesThePairwiseRuleOnRandomLayouts) {
  RandomSource r(25);
  const double inf = std::numeric_limits<double>::infinity();
  auto pick = [&](int k) { return static_cast<int>(r.Next() * k); };
  using Layout = std::function<Cell(size_t)>;
  // g is the distance at which cells stop counting as close; the lattice and grid-line layouts put
  // points on multiples of it.
  const double s = 15, g = s / 3;
  const std::pair<const char*, Layout> layouts[] = {
      {"lattice", [&](size_t) { return Cell{(pick(24) - 12) * g, (pick(24) - 12) * g, (pick(6) - 3) * g}; }},
      {"uniform", [&](size_t) { return Cell{r.Next() * 200 - 100, r.Next() * 200 - 100, r.Next() * 60 - 30}; }},
      {"grid lines",
       [&](size_t) {
         auto near = [&] {
           const double v = (pick(16) - 8) * g;
           const int side = pick(3);
           // The value on the line, or the next double just below or above it, so pairs fall just
           // inside, exactly on or just outside g of each other.
           return side == 0 ? v : side == 1 ? std::nextafter(v, -inf) : std::nextafter(v, inf);
         };
         return Cell{near(), near(), near()};
       }},
      {"clusters",
       [&](size_t) {
         const double cx = pick(8) * 40, cy = pick(4) * 40;
         if (pick(3) == 0) return Cell{cx, cy, 0};  // a shared place
         // Other draws scatter within g of the centre in x and y.
         return Cell{cx + r.Next() * 2 * g - g, cy + r.Next() * 2 * g - g, r.Next() * g};
       }},
      {"huge", [&](size_t) { return Cell{1e15 + pick(40) * 2.0, -1e15 - pick(40) * 2.0, std::ldexp(1, 60) + pick(4) * 256.0}; }},
      {"flat", [&](size_t) { return Cell{r.Next() * 150, r.Next() * 150, pick(2) ? 0.0 : -0.0}; }},
      {"not finite",
       [&](size_t) {
         // With an infinite or NaN coordinate, differences such as inf - inf are NaN and any
         // comparison with NaN is false, so in Pairwise such a cell is close to nothing; the sweep
         // must agree.
         const double odd[] = {inf, -inf, std::nan(""), 0, 1};
         return Cell{odd[pick(5)], pick(2) ? 0.0 : odd[pick(5)], pick(4) ? 2.0 : odd[pick(5)]};
       }},
  };
  for (const auto& [name, layout] : layouts) {
    for (int trial = 0; trial < 4; ++trial) {
      CellBuffer cells;
      const size_t n = 200 + static_cast<size_t>(pick(1200));
      for (size_t i = 0; i < n; ++i) {
        cells[i] = layout(i);
        // Positions 1, 4, 7, ... are distinct and never 0, so each found position points back to
        // exactly one cell.
        cells[i].stringPosition = static_cast<int32_t>(3 * i + 1);
      }
      // A copy taken before the search writes marks, so the close list below is built from
      // unmarked cells.
      const CellBuffer before = cells;
      const std::vector<int32_t> all = Pairwise(cells, n, s);
      IntersectionResult got = FindIntersections(cells, n, s);
      std::vector<int32_t> listed(all.begin(), all.begin() + static_cast<ptrdiff_t>(std::min(all.size(), kIntersectionListSize)));
      EXPECT_EQ(got.listed, listed) << name << " " << trial;
      EXPECT_EQ(got.count, all.size()) << name << " " << trial;
      std::vector<int32_t> close;
      // Every cell with at least one close neighbour must be marked 1 and every other 0, and
      // closePositions lists each close cell once, in buffer order.
      for (size_t i = 0; i < n; ++i) {
        const bool isClose = std::find(all.begin(), all.end(), before[i].stringPosition) != all.end();
        if (isClose) close.push_back(before[i].stringPosition);
        EXPECT_EQ(cells[i].mark, isClose ? 1 : 0) << name << " " << trial << " cell " << i;
      }
      EXPECT_EQ(got.closePositions, close) << name << " " << trial;
    }
  }
}

TEST(Intersections, ManyCloseObjectsKeepTheListWithinItsSize) {
  CellBuffer cells;
  // 90001 cells at the origin: every ordered pair is close, 90001 x 90000 = 8,100,090,000 pairs,
  // beyond 32-bit range.
  for (size_t i = 0; i < 90001; ++i) cells[i] = {0, 0, 0, 0, static_cast<int32_t>(40000 + i)};
  IntersectionResult got = FindIntersections(cells, 90001, 50);
  EXPECT_EQ(got.listed.size(), kIntersectionListSize);
  EXPECT_EQ(got.count, 90001ull * 90000);
  EXPECT_EQ(got.listed.front(), 40000);  // positions above 32767 stay exact
  EXPECT_EQ(got.closePositions.size(), 90001u);
  // With s = 0 nothing is strictly closer than 0, and with s = NaN every comparison is false, so
  // both lists are empty.
  EXPECT_TRUE(FindIntersections(cells, 100, 0).listed.empty());
  EXPECT_TRUE(FindIntersections(cells, 100, NAN).listed.empty());
}

TEST(Intersections, ACrowdOfDistinctPlacesCanBeCancelledWithNothingMarked) {
  // 20000 distinct places inside one grid cell: every pair is compared, so the check asks its
  // observer every 256 places and stops at the first refusal before marking anything.
  struct StopAt : ProgressObserver {
    int allowed;
    std::vector<uint64_t> asked;
    explicit StopAt(int a) : allowed(a) {}
    void Phase(std::string_view, uint64_t) override {}
    bool Continue(uint64_t done) override {
      asked.push_back(done);
      // The post-decrement lets the first allowed calls through; with stop(2) the answers are
      // true, true, false, which is why asked ends at 512.
      return allowed-- > 0;
    }
  } stop(2);
  CellBuffer cells;
  const size_t n = 20000;
  // A spacing of 1e-4 keeps all 20000 places distinct while spanning under 2, far inside s / 3 of
  // 50 on every axis.
  for (size_t i = 0; i < n; ++i) cells[i] = {i * 1e-4, 0, 0, 0, static_cast<int32_t>(i + 1)};
  const CellBuffer before = cells;
  IntersectionResult got = FindIntersections(cells, n, 50, &stop);
  EXPECT_TRUE(got.cancelled);
  EXPECT_EQ(stop.asked, (std::vector<uint64_t>{0, 256, 512}));
  EXPECT_TRUE(got.listed.empty());
  // An unchanged buffer shows that the cancelled search set no mark.
  EXPECT_TRUE(cells == before);
}

TEST(Listing, CellsAsTheDataWindowShowsThem) {
  CellBuffer cells;
  cells[0] = {50, 0, 0, 0, 1};
  cells[1] = {-2.5, 150, 1234.5, 1, 7};
  EXPECT_EQ(ListCellsText(cells, 0, 1),
            test::CrLf({"0 (1) ----------------------------0", "     50", "       0", "       0",
                        "1 (7) ----------------------------1", "       -2.5", "   150", " 1234.5"}));
  // A range whose first index is past its last gives empty text rather than an error.
  EXPECT_EQ(ListCellsText(cells, 3, 2), "");
}

// Each test gets a fresh studio from test::StudioFixture; s is a shorthand for it.
struct NodeTools : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;
};

TEST_F(NodeTools, CheckTurnsCloseObjectsIntoSteps) {
  s.grammar.TextAxioma = "aaOa";  // the third object sits on the first
  s.launchSystem();
  ASSERT_TRUE(s.pressDeterministic().ok());
  ASSERT_TRUE(s.checkIntersections().ok());
  EXPECT_EQ(s.intersections.listed, (std::vector<int32_t>{1, 4}));
  // Each listed a becomes F; the a at position 2, close to nothing, stays.
  EXPECT_EQ(s.state.SystemString, "FaOF");
  EXPECT_EQ(RecordedCells(s.state), 1u);  // walked again
  EXPECT_EQ(s.cells[0].mark, 1);          // marks stay until the next launch
  s.listIntersections();
  EXPECT_EQ(s.messages.LastLine(), "  1  4 ");
  EXPECT_EQ(s.canvas.Text1, "FaOF");
  // A cell close to two others is listed twice.
  s.grammar.TextAxioma = "aaOa[a]a";
  s.launchSystem();
  ASSERT_TRUE(s.pressDeterministic().ok());
  ASSERT_TRUE(s.checkIntersections().ok());
  // Positions 2, 6 and 8 each appear twice, once per close neighbour, as Pairwise lists them.
  EXPECT_EQ(s.intersections.listed, (std::vector<int32_t>{1, 2, 2, 4, 6, 6, 8, 8}));
  EXPECT_EQ(s.state.SystemString, "FFOF[F]F");
}

TEST_F(NodeTools, ACutListIsSaidAfterTheWalk) {
  s.grammar.TextAxioma.clear();
  for (int row = 0; row < 30; ++row) s.grammar.TextAxioma += "aaaaaaaaaaO";  // 30 objects at each place
  s.launchSystem();
  ASSERT_TRUE(s.pressDeterministic().ok());
  ASSERT_TRUE(s.checkIntersections().ok());
  EXPECT_EQ(s.intersections.listed.size(), kIntersectionListSize);
  // Even with the list cut, no a is left in the string, so the replacement covers more than the
  // listed entries.
  EXPECT_NE(s.messages.LastLine().find("The intersection list keeps the first 2001 of"), std::string::npos);
  EXPECT_EQ(s.state.SystemString.find('a'), std::string::npos);
}

TEST_F(NodeTools, ListingBeforeACheckShowsNothing) {
  s.state.SystemString = "abc";
  s.listIntersections();
  // Without a check, the listing writes a line holding a single space and the canvas box shows the
  // current string.
  EXPECT_EQ(s.messages.Lines().back(), " ");
  EXPECT_EQ(s.canvas.Text1, "abc");
}

TEST_F(NodeTools, MarkAndListRefuseCellsOutsideTheBuffer) {
  // Indices run from 0 to 90000, matching the 90001 cells filled above; -1, 90001 and anything
  // larger are refused.
  for (const char* box : {"-1", "90001", "99999999"}) {
    s.progress.Text1 = box;
    EXPECT_FALSE(s.markNode().ok()) << box;
  }
  s.progress.Text1 = "90000";
  EXPECT_TRUE(s.markNode().ok());
  s.data.Text2 = "0";
  s.data.Text3 = "90001";
  EXPECT_FALSE(s.listCells().ok());
  s.data.Text3 = "1";
  ASSERT_TRUE(s.listCells().ok());
  // Cells 0 to 1 give two blocks of four lines, each ending in a newline.
  EXPECT_EQ(std::count(s.data.Text1.begin(), s.data.Text1.end(), '\n'), 8);
  s.clearData();
  EXPECT_TRUE(s.data.Text1.empty());
}

TEST_F(NodeTools, MarkDrawsAtTheCellAsCanvasOffsets) {
  s.cells[4] = {10, 20, 0, 0, 1};
  s.progress.Text1 = "4";
  ASSERT_TRUE(s.markNode().ok());
  EXPECT_EQ(s.surface.Visible().at(402, 320), (Rgb{0, 255, 0}));  // centre (390, 300) plus (10, 20), radius 2
}

}  // namespace
}  // namespace veltrin
