// Every window an action shows is one a person can reach: on top where the mouse goes, with
// every control inside the window's content and the keys in the window. Offscreen there is
// no window manager, but the child windows' stacking inside the frame is Qt's own, so
// QApplication::widgetAt sees what a click would hit.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "shown_window.h"

namespace veltrin::ui {
namespace {

using Step = std::function<void(ShownWindow&)>;

Step Menu(const char* item) {
  return [item](ShownWindow& w) {
    QAction* action = w.window.MenuItem(item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
  };
}

Step Press(const char* windowName, const char* button) {
  return [windowName, button](ShownWindow& w) { w.Click(windowName, button); };
}

struct Flow {
  const char* name;  // the test's name
  std::vector<Step> steps;
  // The first is the one the keys go to; the canvas as the first may lie partly under the
  // windows after it.
  std::vector<const char*> reachable;
  std::vector<const char*> beneath;  // disabled under it, and still shown
};

void PrintTo(const Flow& flow, std::ostream* out) { *out << flow.name; }

std::vector<Flow> Flows() {
  const Step grammar = Menu("MGrammar");
  const Step canvas = Menu("MCanvas");
  return {
      {"GrammarFromTheCanvas", {grammar}, {"FGrammar"}, {}},
      {"OptionsFromTheGrammarWindow", {grammar, Press("FGrammar", "Command4")}, {"FGrOptions2"}, {}},
      {"OptionsStayOnTopInTheCanvasView",
       {grammar, Press("FGrammar", "Command4"), canvas},
       {"FCanvas", "FGrOptions2", "FControls", "FDisplay", "FDesign"},
       {}},
      {"OptionsAgainAfterSwitchingViews",
       {grammar, Press("FGrammar", "Command4"), canvas, grammar, Press("FGrammar", "Command4")},
       {"FGrOptions2"},
       {}},
      {"ExpandAInStochasticMode", {Menu("MStocastic"), grammar, Press("FGrammar", "Expa")}, {"FExpand"}, {"FGrammar"}},
      {"ExpandBInContextMode", {Menu("MContext"), grammar, Press("FGrammar", "Expb")}, {"FExpand"}, {"FGrammar"}},
      {"ContextEditorFromStep1",
       {Menu("MContext"), grammar, Press("FGrammar", "Expa"), Press("FExpand", "Command1")},
       {"FExpand2"},
       {"FExpand", "FGrammar"}},
      {"ContextEditorFromStep7",
       {Menu("MContext"), grammar, Press("FGrammar", "Expb"), Press("FExpand", "Command6")},
       {"FExpand2"},
       {"FExpand", "FGrammar"}},
      {"RuleEditorAgainAfterTheContextEditor",
       {Menu("MContext"), grammar, Press("FGrammar", "Expa"), Press("FExpand", "Command7"), Press("FExpand2", "Command2")},
       {"FExpand"},
       {"FGrammar"}},
      {"GrammarAgainAfterSetRule",
       {Menu("MStocastic"), grammar, Press("FGrammar", "Expa"), Press("FExpand", "ComSeta")},
       {"FGrammar"},
       {}},
      {"LoadImageFromTheCanvas", {Menu("MLoadImg")}, {"FLoad"}, {}},
      {"SaveImageFromTheCanvas", {Menu("MSaveImg")}, {"FSave"}, {}},
      {"LoadImageAfterSwitchingViews", {grammar, canvas, Menu("MLoadImg")}, {"FLoad"}, {}},
      {"SaveImageAfterSwitchingViews", {grammar, canvas, Menu("MSaveImg")}, {"FSave"}, {}},
      {"LoadImageFromTheGrammarView", {grammar, Menu("MLoadImg")}, {"FLoad"}, {}},
      // The canvas takes the keys, and the image window stays over it.
      {"ImageWindowsStayOverTheCanvas", {Menu("MLoadImg"), grammar, canvas}, {"FCanvas", "FLoad", "FControls"}, {}},
      {"ShowData", {Menu("MSData")}, {"FData"}, {}},
      {"ShowDataAfterSwitchingViews", {grammar, canvas, Menu("MSData")}, {"FData"}, {}},
      {"InProgress", {Menu("MProgress")}, {"FProgress"}, {}},
      {"DesignAfterInProgress", {Menu("MProgress"), Menu("MDesign")}, {"FDesign"}, {}},
      {"Examples", {Menu("MEjemplos")}, {"FEjemplos"}, {}},
      {"DesignAfterExamples", {Menu("MEjemplos"), Menu("MDesign")}, {"FDesign"}, {}},
      {"HelpFromTheCanvas", {Menu("MQuick")}, {"FAyuda"}, {}},
      {"HelpFromTheGrammarView", {grammar, Menu("MRules")}, {"FAyuda"}, {}},
      {"HelpOverTheRuleEditor",
       {Menu("MStocastic"), grammar, Press("FGrammar", "Expa"), Menu("MW")},
       {"FAyuda"},
       {}},
      {"ThreeDViewFromTheCanvas", {Menu("MView3D")}, {"FView3D"}, {}},
      {"ThreeDViewFromTheGrammarView", {grammar, Menu("MView3D")}, {"FView3D"}, {}},
      {"GenerationsFromTheCanvas", {Menu("MGenerations")}, {"FGenerations"}, {}},
      // A Ctrl+click on a drawn sphere: the design "a" drawn as one sphere at the origin.
      {"WhereFromAfterACtrlClick",
       {[](ShownWindow& w) {
          w.window.Act([](Studio& s) {
            s.grammar.TextAxioma = "a";
            s.grammar.List1 = 1;
            (void)s.launchSystem();
            (void)s.pressDeterministic();
          });
          const std::optional<ScreenPoint> at = [&] {
            std::optional<ScreenPoint> p;
            w.s.drawnSolids().ForEach([&](const SolidView& v) {
              p = ProjectPoint(w.s.view, w.s.state.ProjectionMode, {v.v[0], v.v[1], v.v[2]});
            });
            return p;
          }();
          ASSERT_TRUE(at.has_value());
          QTest::mouseClick(w.window.Canvas(), Qt::LeftButton, Qt::ControlModifier, QPoint(int(at->x), int(at->y)));
        }},
       {"FWhereFrom"},
       {}},
      {"CanvasAfterTheGrammarView", {grammar, canvas}, {"FCanvas", "FControls", "FDisplay", "FDesign"}, {}},
      {"CanvasAfterLaunch",
       {grammar, Press("FGrammar", "CLaunch")},
       {"FCanvas", "FControls", "FDisplay", "FDesign"},
       {}},
  };
}

std::string Describe(const QWidget* w) {
  if (!w) return "nothing";
  std::string path;
  for (; w; w = w->parentWidget()) {
    if (!w->objectName().isEmpty()) path = w->objectName().toStdString() + (path.empty() ? "" : "/" + path);
  }
  return path;
}

bool Inside(const QWidget* hit, const QWidget* target) { return hit == target || (hit && target->isAncestorOf(hit)); }

// The controls a person clicks or types into.
bool IsControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QScrollBar*>(w);
}

struct Reach : ShownWindow, ::testing::WithParamInterface<Flow> {
  void SetUp() override {
    ShownWindow::SetUp();
    QApplication::setActiveWindow(&window);
  }

  // The window is on top at the centre of its visible part, and at the centre of each control.
  void ExpectReachable(const char* name, bool keys, bool partly = false) {
    QMdiSubWindow* sub = window.Child(name);
    ASSERT_TRUE(sub->isVisible()) << name << " is not shown";
    EXPECT_TRUE(sub->isEnabled()) << name << " is disabled";
    QWidget* area = sub->parentWidget();
    const QRect visible = sub->geometry() & area->rect();
    ASSERT_FALSE(visible.isEmpty()) << name << " lies outside the frame";
    if (!partly) {
      const QWidget* hit = QApplication::widgetAt(area->mapToGlobal(visible.center()));
      EXPECT_TRUE(Inside(hit, sub)) << name << " is covered by " << Describe(hit);
    }

    QWidget* content = sub->widget();
    EXPECT_TRUE(sub->rect().contains(content->geometry())) << name << "'s content is cut by its frame";
    for (QWidget* control : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!control->isVisibleTo(content)) continue;
      EXPECT_TRUE(content->rect().contains(control->geometry()))
          << Describe(control) << " lies outside its window's content";
      if (!IsControl(control)) continue;
      const QWidget* at = QApplication::widgetAt(control->mapToGlobal(control->rect().center()));
      EXPECT_TRUE(Inside(at, control)) << Describe(control) << " is covered by " << Describe(at);
    }
    if (keys) {
      EXPECT_EQ(window.findChild<QMdiArea*>()->activeSubWindow(), sub) << name << " is not the active window";
      EXPECT_TRUE(Inside(QApplication::focusWidget(), sub))
          << "the keys go to " << Describe(QApplication::focusWidget()) << ", not to " << name;
    }
  }
};

TEST_P(Reach, TheShownWindowIsOnTopWithItsControlsInside) {
  const Flow& flow = GetParam();
  for (const Step& step : flow.steps) ASSERT_NO_FATAL_FAILURE(step(*this));
  QApplication::processEvents();
  ExpectReachable(flow.reachable[0], true, flow.reachable.size() > 1 && std::string(flow.reachable[0]) == "FCanvas");
  for (size_t k = 1; k < flow.reachable.size(); ++k) ExpectReachable(flow.reachable[k], false);
  for (const char* name : flow.beneath) {
    EXPECT_TRUE(window.Child(name)->isVisible()) << name << " should stay visible beneath";
    EXPECT_FALSE(window.Child(name)->isEnabled()) << name << " should be disabled beneath";
  }
  Screenshot((std::string("reach-") + flow.name + ".png").c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryAction, Reach, ::testing::ValuesIn(Flows()),
                         [](const ::testing::TestParamInfo<Flow>& info) { return std::string(info.param.name); });

// A window the user clicks comes to the front and stays there through unrelated actions.
TEST_F(ShownWindow, AWindowTheUserClicksKeepsItsPlace) {
  window.MenuItem("MLoadImg")->trigger();
  window.MenuItem("MSaveImg")->trigger();
  QMdiSubWindow* load = window.Child("FLoad");
  window.findChild<QMdiArea*>()->setActiveSubWindow(load);
  window.MenuItem("MSData")->trigger();  // shows another window: the stack is put in order again
  QWidget* area = load->parentWidget();
  const QRect both = load->geometry() & window.Child("FSave")->geometry();
  ASSERT_FALSE(both.isEmpty());
  EXPECT_TRUE(Inside(QApplication::widgetAt(area->mapToGlobal(both.center())), load));
}

// Where the desktop has no OpenGL (Qt's offscreen platform here) the 3D view says so in its one
// line and the studio goes on: the windows, the drawing, the other pictures.
TEST_F(ShownWindow, TheThreeDViewSaysWhyItCannotDrawAndTheStudioGoesOn) {
  window.MenuItem("MView3D")->trigger();
  QApplication::processEvents();
  auto* status = window.Child("FView3D")->widget()->findChild<QLabel*>("ViewStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text().toStdString(), " The 3D view cannot draw: this display has no OpenGL.");
  EXPECT_EQ(window.View3D()->area(), nullptr);
  window.Act([](Studio& s) {
    s.grammar.TextAxioma = "aba";
    (void)s.launchSystem();
    (void)s.pressDeterministic();
  });
  EXPECT_EQ(s.drawnSolids().Count(), 3u);
  EXPECT_EQ(status->text().toStdString(), " The 3D view cannot draw: this display has no OpenGL.");
}

}  // namespace
}  // namespace veltrin::ui
