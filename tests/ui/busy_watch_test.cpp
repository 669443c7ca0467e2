// The progress dialog's bar follows the action's fraction all the way to its end.

#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QWidget>

#include "ui/busy_watch.h"

namespace veltrin::ui {
namespace {

TEST(BusyWatchBar, ShowsTheFractionDoneFromStartToEnd) {
  QWidget parent;
  BusyWatch watch(&parent);
  watch.SetDelay(0);
  watch.Begin();
  // done of total, and the bar's value out of 1000. A new phase is shown at its first check,
  // so each row is drawn at once.
  const std::vector<std::tuple<uint64_t, uint64_t, int>> cases = {
      {0, 100, 0}, {1, 10, 100}, {250, 1000, 250}, {7, 8, 875}, {99, 100, 990}, {100, 100, 1000}, {5, 4, 1000},
      {uint64_t{3} << 40, uint64_t{4} << 40, 750},
  };
  for (const auto& [done, total, value] : cases) {
    watch.Phase("Walking", total);
    EXPECT_TRUE(watch.Continue(done));
    ASSERT_NE(watch.Dialog(), nullptr);
    EXPECT_TRUE(watch.Dialog()->isVisible());
    EXPECT_EQ(watch.Dialog()->maximum(), 1000);
    EXPECT_EQ(watch.Dialog()->value(), value) << done << " of " << total;
    EXPECT_EQ(watch.Dialog()->labelText(), "Walking");
  }
  // Without a total the bar only says that something runs.
  watch.Phase("Rewriting", 0);
  EXPECT_TRUE(watch.Continue(5));
  EXPECT_EQ(watch.Dialog()->maximum(), 0);
  watch.End();
  EXPECT_FALSE(watch.Dialog()->isVisible());
}

}  // namespace
}  // namespace veltrin::ui
