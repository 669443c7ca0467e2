// Change notices: a front end refreshes only the windows whose revision moved.

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace veltrin {
namespace {

struct Revisions : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;

  // The revisions of the windows, the surface and the strip, in a fixed order.
  std::vector<uint64_t> Now() {
    s.refreshRevisions();
    return {s.grammar.Revision, s.controls.Revision, s.display.Revision,   s.design.Revision,    s.canvas.Revision,
            s.data.Revision,    s.menu.Revision,     s.surface.Revision(), s.messages.Revision()};
  }
  enum { kGrammar, kControls, kDisplay, kDesign, kCanvas, kData, kMenu, kSurface, kMessages };
  // Which entries moved from before to after.
  static std::vector<int> Moved(const std::vector<uint64_t>& before, const std::vector<uint64_t>& after) {
    std::vector<int> moved;
    for (size_t i = 0; i < before.size(); ++i) {
      if (before[i] != after[i]) moved.push_back(static_cast<int>(i));
    }
    return moved;
  }
};

TEST_F(Revisions, OnlyWhatAnActionChangedMoves) {
  auto before = Now();
  EXPECT_EQ(Moved(before, Now()), std::vector<int>{});  // nothing done, nothing moves

  s.setSizeBar(80);
  auto after = Now();
  EXPECT_EQ(Moved(before, after), (std::vector<int>{kControls}));
  before = after;
  s.setSizeBar(80);  // the same value: nothing changes
  after = Now();
  EXPECT_EQ(Moved(before, after), std::vector<int>{});

  s.grammar.TextAxioma = "a[+a]a";  // a user's edit, copied in by the front end
  ASSERT_TRUE(s.launchSystem().ok());
  before = Now();
  ASSERT_TRUE(s.pressDeterministic().ok());
  after = Now();
  // The press draws, writes the strip, puts the length into TO and the string into the box.
  EXPECT_EQ(Moved(before, after), (std::vector<int>{kDisplay, kCanvas, kSurface, kMessages}));
}

TEST(RasterPixels, AreShownWithoutACopyAsPackedRows) {
  DrawingSurface surface;
  const Raster& r = surface.Visible();
  const auto* bytes = reinterpret_cast<const uint8_t*>(r.data());
  // Pixel (30, 40) of the background field, through the packed bytes.
  const size_t at = (40 * static_cast<size_t>(DrawingSurface::kWidth) + 30) * 3;
  EXPECT_EQ((Rgb{bytes[at], bytes[at + 1], bytes[at + 2]}), r.at(30, 40));
  const uint64_t revision = surface.Revision();
  surface.DrawLine(10, 10, 20, 10, {255, 0, 0});
  EXPECT_NE(surface.Revision(), revision);
  EXPECT_EQ(r.data(), surface.Visible().data());  // the same pixels, drawn in place
}

}  // namespace
}  // namespace veltrin
