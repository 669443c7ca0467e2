// The studio window through its real widgets: the start-up layout, the menus and the canvas.

#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <filesystem>

#include "shown_window.h"
#include "ui/layout.h"

namespace veltrin::ui {
namespace {

// VisibleChildren checks a fixed list of thirteen subwindow names in this order, so the result is
// compared with expected lists in that same order.
struct Window : ShownWindow {
  std::vector<std::string> VisibleChildren() {
    std::vector<std::string> names;
    for (const char* name : {"FControls", "FDisplay", "FEjemplos", "FDesign", "FProgress", "FCanvas", "FGrammar",
                             "FInfo", "FMessage", "FData", "FNotas", "FExpand", "FGrOptions2"}) {
      if (window.Child(name)->isVisible()) names.push_back(name);
    }
    return names;
  }
};

TEST_F(Window, StartsWithTheCanvasViewAtItsPlaces) {
  EXPECT_EQ(window.windowTitle(), "Veltrin 2.4");
  EXPECT_EQ(VisibleChildren(),
            (std::vector<std::string>{"FControls", "FDisplay", "FDesign", "FCanvas", "FMessage", "FNotas"}));
  // ToRect turns layout units into pixels at this dpi, so the expected geometries follow the
  // primary screen of the machine running the test.
  const double dpi = QApplication::primaryScreen()->logicalDotsPerInch();
  // Top, left, height, width in layout units.
  const std::vector<std::pair<const char*, Place>> places = {
      {"FControls", {0, 12600, 3560, 2700}}, {"FDisplay", {3560, 12600, 3250, 2700}},
      {"FDesign", {6800, 12600, 3400, 2700}}, {"FCanvas", {0, 0, 10200, 12600}},
      {"FMessage", {10200, 0, 4780, 15300}},  {"FNotas", {0, 15300, 14535, 9765}}};
  // The name is streamed with each failure, so a wrong placement says which subwindow it is.
  for (const auto& [name, place] : places) EXPECT_EQ(window.Child(name)->geometry(), ToRect(place, dpi)) << name;
  EXPECT_EQ(window.Child("FDisplay")->windowTitle(), "Display");
  EXPECT_EQ(window.Messages()->Text().toStdString(),
            "Open Grammar window to begin. (Abrir la ventana Grammar para comenzar).");
  EXPECT_FALSE(window.Canvas()->infoBox()->isVisible());
  // The expected marker positions stay 3 pixels left of and above the origin: after the step
  // below, origin 400,290 puts it at 397,287.
  EXPECT_EQ(window.Canvas()->marker()->pos(), QPoint(387, 297));
  Screenshot("start.png");
}

TEST_F(Window, MenusCarryTheirCaptionsMarksAndStates) {
  // Each row names a menu action with its expected caption, check mark and enabled state at
  // start-up.
  struct Item {
    const char* name;
    const char* caption;
    bool checked;
    bool enabled;
  };
  const std::vector<Item> items = {
      {"MFile", "File", false, true},          {"SNodes2", "Save STL Cubes", false, true},
      {"MStandard", "Standard", true, true},   {"MStocastic", "Stocastic", false, true},
      {"MEuler", "3D", true, true},            {"MROff", "Redraw Off", true, true},
      {"MROn", "Redraw On", false, true},      {"MSData", "ShowData", false, true},
      {"MProgress", "In Progress", false, true}, {"Mcm", "Common mistakes", false, false},
      {"Map", "Avoiding problems", false, false}, {"MW", "Warnings or problems", false, true},
  };
  for (const Item& item : items) {
    QAction* action = window.MenuItem(item.name);
    // ASSERT stops this case before a null action would be dereferenced.
    ASSERT_NE(action, nullptr) << item.name;
    EXPECT_EQ(action->text().toStdString(), item.caption) << item.name;
    EXPECT_EQ(action->isChecked(), item.checked) << item.name;
    EXPECT_EQ(action->isEnabled(), item.enabled) << item.name;
  }
  // Stocastic and Standard behave as a pair: triggering one clears the other, and Stocastic also
  // sets s.design.Command2Enabled.
  window.MenuItem("MStocastic")->trigger();
  EXPECT_TRUE(window.MenuItem("MStocastic")->isChecked());
  EXPECT_FALSE(window.MenuItem("MStandard")->isChecked());
  EXPECT_TRUE(s.design.Command2Enabled);
  window.MenuItem("MNormal")->trigger();  // "2D" does nothing; "3D" keeps its mark
  EXPECT_FALSE(window.MenuItem("MNormal")->isChecked());
  EXPECT_TRUE(window.MenuItem("MEuler")->isChecked());
  // Redraw On and Redraw Off are a pair in the same way.
  window.MenuItem("MROn")->trigger();
  EXPECT_TRUE(window.MenuItem("MROn")->isChecked());
  EXPECT_FALSE(window.MenuItem("MROff")->isChecked());
}

TEST_F(Window, GrammarAndCanvasSwitchTheViews) {
  // The Grammar view takes the canvas's place in the visible list and disables FControls until the
  // canvas view returns.
  window.MenuItem("MGrammar")->trigger();
  EXPECT_EQ(VisibleChildren(),
            (std::vector<std::string>{"FControls", "FDisplay", "FDesign", "FGrammar", "FMessage", "FNotas"}));
  EXPECT_FALSE(window.Child("FControls")->isEnabled());
  window.MenuItem("MCanvas")->trigger();
  EXPECT_TRUE(window.Child("FCanvas")->isVisible());
  EXPECT_TRUE(window.Child("FControls")->isEnabled());
  EXPECT_FALSE(window.Child("FEjemplos")->isVisible());  // enabled, not shown
  // MSI shows the canvas's info box, which is hidden at start-up.
  window.MenuItem("MSI")->trigger();
  EXPECT_TRUE(window.Canvas()->infoBox()->isVisible());
}

TEST_F(Window, TheCanvasShowsTheSurfaceAndItsLabelsMoveTheOrigin) {
  // The grammar is set directly in the studio, then launched and drawn through window.Act, so the
  // canvas has a drawn surface to compare with.
  s.grammar.TextAxioma = "aaaa";
  s.grammar.List1 = 1;  // sphere
  ASSERT_TRUE(s.launchSystem().ok());
  window.Act([](Studio& st) { (void)st.pressDeterministic(); });
  // The grab is converted to RGB888 so that pixelColor can be compared with the raster's plain r,
  // g and b values.
  const QImage shown = window.Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB888);
  const Raster& pixels = s.surface.Visible();
  // Away from the labels and the marker the canvas shows the surface's pixels as they are.
  for (const QPoint p : {QPoint(100, 200), QPoint(440, 300), QPoint(490, 300), QPoint(600, 500)}) {
    const Rgb want = pixels.at(p.x(), p.y());
    EXPECT_EQ(shown.pixelColor(p), QColor(want.r, want.g, want.b)) << p.x() << "," << p.y();
  }
  // "+-": a left release steps the origin up and right, any other button jumps.
  QTest::mouseRelease(window.Canvas()->label(3), Qt::LeftButton);
  EXPECT_EQ(s.display.TextCx, "400");
  EXPECT_EQ(s.display.TextcY, "290");
  EXPECT_EQ(window.Canvas()->marker()->pos(), QPoint(397, 287));
  QTest::mouseRelease(window.Canvas()->label(3), Qt::RightButton);
  // Any other button moves the marker to 790,40.
  EXPECT_EQ(window.Canvas()->marker()->pos(), QPoint(790, 40));
  Screenshot("drawn.png");
}

// FLoad and FData are first shown through their menu items; then FCanvas, FLoad and FData must
// ignore a move and stay at their place.
TEST_F(Window, OnlyTheNamedWindowsMoveOrClose) {
  window.MenuItem("MLoadImg")->trigger();
  window.MenuItem("MSData")->trigger();
  for (const char* name : {"FCanvas", "FLoad", "FData"}) {
    QMdiSubWindow* fixed = window.Child(name);
    const QPoint home = fixed->pos();
    fixed->move(home + QPoint(30, 30));
    EXPECT_EQ(fixed->pos(), home) << name;
  }
  QMdiSubWindow* notes = window.Child("FNotas");
  notes->move(notes->pos() + QPoint(30, 30));
  // FNotas, unlike those three, does move.
  EXPECT_NE(notes->pos(), window.Child("FNotas")->geometry().topLeft() - QPoint(30, 30));
  for (const char* name : {"FData", "FInfo", "FLoad", "FSave"})
    EXPECT_TRUE(window.Child(name)->windowFlags() & Qt::WindowCloseButtonHint) << name;
  // A close box hides the window for good: the studio learns of it.
  ASSERT_TRUE(window.Child("FData")->isVisible());
  // Closing FData clears s.data.Visible; the Refresh afterwards pushes the state back to the
  // widgets, and FData must still be hidden.
  window.Child("FData")->close();
  EXPECT_FALSE(s.data.Visible);
  window.Refresh();
  EXPECT_FALSE(window.Child("FData")->isVisible());
  // These palettes have no close box at all.
  for (const char* name : {"FControls", "FDisplay", "FDesign", "FGrammar", "FNotas"})
    EXPECT_FALSE(window.Child(name)->windowFlags() & Qt::WindowCloseButtonHint) << name;
}

}  // namespace
}  // namespace veltrin::ui
