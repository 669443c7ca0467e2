// The studio on a real X display with a window manager, driven by real input: xdotool moves
// the pointer to a control's place on the screen, clicks and types, as a person would. A
// window that opened behind another gets the click in the wrong window, and the step's check
// fails. Each step saves a picture of the whole screen into the build folder.
//
// Run by run_on_xvfb.sh, which starts Xvfb and openbox and chooses the xcb platform.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app/main_window.h"
#include "support/test_support.h"

namespace veltrin::ui {
namespace {

std::string Describe(const QWidget* w) {
  std::string path;
  for (; w; w = w->parentWidget()) {
    if (!w->objectName().isEmpty()) path = w->objectName().toStdString() + (path.empty() ? "" : "/" + path);
  }
  return path.empty() ? "nothing" : path;
}

struct Desktop : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;
  MainWindow window{s};
  int shot = 0;

  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through run_on_xvfb.sh";
    window.KeepSettingsIn(QString::fromStdString((f.dir / "settings.ini").string()));
    window.setGeometry(QApplication::primaryScreen()->availableGeometry());
    window.showMaximized();
    // Generous: the window manager may be slow to hand over the focus on a loaded machine.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
    Settle();
  }

  // Lets the X server's events reach the windows.
  static void Settle(int ms = 150) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      QTest::qWait(10);
    }
  }
  static bool WaitFor(const std::function<bool()>& done, int ms = 4000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > ms) return false;
      QTest::qWait(20);
    }
    Settle(100);
    return true;
  }
  static void Xdo(const QStringList& args) {
    ASSERT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString();
  }

  void ClickAt(QPoint global) {
    Xdo({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
    Settle(80);
    Xdo({"click", "1"});
    Settle();
  }
  // Clicks the centre of w where the screen shows it; says what lies there when it is not w.
  void Click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    const QPoint at = w->mapToGlobal(w->rect().center());
    QWidget* hit = QApplication::widgetAt(at);
    EXPECT_TRUE(hit == w || w->isAncestorOf(hit)) << Describe(w) << " lies under " << Describe(hit);
    ClickAt(at);
  }
  template <class W = QWidget>
  W* Control(const char* windowName, const char* name) {
    W* w = window.Child(windowName)->widget()->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << windowName << "/" << name;
    return w;
  }
  void Press(const char* windowName, const char* name) { Click(Control(windowName, name)); }
  // Clicks into a box, selects what it holds and types text over it.
  void TypeInto(const char* windowName, const char* name, const char* text) {
    Press(windowName, name);
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "15", text});
    Settle();
  }
  void Key(const char* keys) {
    Xdo({"key", keys});
    Settle();
  }
  // Opens a menu of the bar and chooses one of its items with the pointer.
  void Choose(const char* menuName, const char* itemName) {
    QMenuBar* bar = window.menuBar();
    QAction* menu = window.MenuItem(menuName);
    ASSERT_NE(menu, nullptr);
    ClickAt(bar->mapToGlobal(bar->actionGeometry(menu).center()));
    QMenu* popup = menu->menu();
    ASSERT_TRUE(WaitFor([&] { return popup->isVisible(); })) << menuName << " did not open";
    QAction* item = window.MenuItem(itemName);
    ClickAt(popup->mapToGlobal(popup->actionGeometry(item).center()));
    ASSERT_TRUE(WaitFor([&] { return !popup->isVisible(); })) << itemName;
  }
  // Answers the next question box with a real click on one of its buttons, from within the box's
  // own event loop, once it is up (a screenshot first).
  bool answered = false;
  void AnswerQuestionWith(QMessageBox::StandardButton button, std::string shot) {
    answered = false;
    auto* poll = new QTimer(&window);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, [this, poll, button, shot] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      poll->stop();
      poll->deleteLater();
      Settle();
      Screenshot(shot);
      QAbstractButton* target = box->button(button);
      ASSERT_NE(target, nullptr);
      ClickAt(target->mapToGlobal(target->rect().center()));
      answered = true;
    });
    poll->start();
  }
  bool Shown(const char* name) { return window.Child(name)->isVisible(); }
  bool Active(const char* name) {
    return window.findChild<QMdiArea*>()->activeSubWindow() == window.Child(name);
  }
  // The whole screen, window manager's frames included, as a person sees it.
  void Screenshot(const std::string& step) {
    const auto dir = std::filesystem::path(VELTRIN_TEST_OUTPUT) / "desktop";
    std::filesystem::create_directories(dir);
    char number[16];
    std::snprintf(number, sizeof number, "%02d", ++shot);
    const auto test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const auto file = dir / (std::string(test) + "-" + number + "-" + step + ".png");
    QProcess::execute("import", {"-window", "root", QString::fromStdString(file.string())});
  }
};

TEST_F(Desktop, TypeAGrammarSetItsOptionsAndRulesLaunchAndDraw) {
  Choose("MWin", "MGrammar");
  ASSERT_TRUE(WaitFor([&] { return Shown("FGrammar") && Active("FGrammar"); })) << "the Grammar window is not in front";
  Screenshot("grammar");

  TypeInto("FGrammar", "TextAxioma", "a[+a]a");
  EXPECT_EQ(s.grammar.TextAxioma, "a[+a]a");
  TypeInto("FGrammar", "Text0A", "aa[-a]");
  EXPECT_EQ(s.grammar.TextA[0], "aa[-a]");

  Press("FGrammar", "Command4");  // Options
  ASSERT_TRUE(WaitFor([&] { return Shown("FGrOptions2") && Active("FGrOptions2"); })) << "the options are not in front";
  TypeInto("FGrOptions2", "AFixV", "30");
  Screenshot("options");
  Press("FGrOptions2", "Command1");  // Submit and close
  ASSERT_TRUE(WaitFor([&] { return !Shown("FGrOptions2"); }));
  EXPECT_EQ(s.state.FixedAngle, 30);

  Choose("MModes", "MStocastic");
  Press("FGrammar", "Expa");
  ASSERT_TRUE(WaitFor([&] { return Shown("FExpand") && Active("FExpand"); })) << "the rule editor is not in front";
  TypeInto("FExpand", "Text0R2", "a[+a]");
  Screenshot("rule-editor");
  Press("FExpand", "ComSeta");
  ASSERT_TRUE(WaitFor([&] { return !Shown("FExpand"); }));
  EXPECT_EQ(s.state.RulesA.StochasticRule[0], "a[+a]");

  Choose("MModes", "MContext");
  Press("FGrammar", "Expa");
  ASSERT_TRUE(WaitFor([&] { return Shown("FExpand"); }));
  Press("FExpand", "Command1");  // Context of step 1
  ASSERT_TRUE(WaitFor([&] { return Shown("FExpand2") && Active("FExpand2"); })) << "the context editor is not in front";
  // The keys go straight into the first token box.
  Key("ctrl+a");
  Xdo({"type", "--delay", "15", "b "});
  Settle();
  EXPECT_EQ(s.contextEditor.TokenLeft[0], "b ");
  TypeInto("FExpand2", "TokenRight1", " a");
  Screenshot("context-editor");
  Press("FExpand2", "Command3");  // Reset rules
  EXPECT_EQ(s.contextEditor.TokenLeft[0], "b");
  EXPECT_EQ(s.contextEditor.TokenRight[0], "a");
  Press("FExpand2", "Command2");  // Apply rules and Close
  ASSERT_TRUE(WaitFor([&] { return !Shown("FExpand2") && Active("FExpand"); }));
  EXPECT_EQ(s.state.RulesA.ContextRules[0][0].LeftToken, "b");
  Press("FExpand", "ComSeta");
  ASSERT_TRUE(WaitFor([&] { return !Shown("FExpand") && Active("FGrammar"); }));

  Choose("MModes", "MStandard");
  Press("FGrammar", "CLaunch");
  ASSERT_TRUE(WaitFor([&] { return Shown("FCanvas") && !Shown("FGrammar"); }));
  EXPECT_EQ(s.state.Axiom, "a[+a]a");
  Press("FDesign", "Command4");  // DOL parameteric LSystem
  ASSERT_TRUE(WaitFor([&] { return s.state.ObjectCounter > 0; })) << "nothing was drawn";
  Screenshot("drawn");
}

TEST_F(Desktop, ImagesDataPalettesAndHelp) {
  Choose("MFile", "MLoadImg");
  ASSERT_TRUE(WaitFor([&] { return Shown("FLoad") && Active("FLoad"); })) << "Load Image is not in front";
  TypeInto("FLoad", "Text1", test::VeltrinData("tiny_bottom_up.tga").string().c_str());
  Press("FLoad", "Command1");
  ASSERT_TRUE(WaitFor([&] { return !s.inputImage.empty(); })) << "the image was not loaded";
  Screenshot("load-image");

  Choose("MFile", "MSaveImg");
  ASSERT_TRUE(WaitFor([&] { return Shown("FSave") && Active("FSave"); })) << "Save Image is not in front";
  const auto bmp = s.home.Root() / "out.bmp";
  TypeInto("FSave", "Text1", bmp.string().c_str());
  Screenshot("save-image");
  Press("FSave", "Command2");  // Save BMP
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(bmp); })) << "Save BMP wrote nothing";

  Choose("MWin", "MSData");
  ASSERT_TRUE(WaitFor([&] { return Shown("FData") && Active("FData"); })) << "the Data window is not in front";
  Press("FData", "Command1");  // Print
  EXPECT_FALSE(s.data.Text1.empty());
  Screenshot("data");

  Choose("MTools", "MProgress");
  ASSERT_TRUE(WaitFor([&] { return Shown("FProgress") && !Shown("FDesign"); }));
  Choose("MTools", "MDesign");
  ASSERT_TRUE(WaitFor([&] { return Shown("FDesign") && Active("FDesign"); })) << "the Design palette is not in front";
  Screenshot("design-after-in-progress");
  Press("FDesign", "Command4");
  ASSERT_TRUE(WaitFor([&] { return s.messages.Text().find("OK!") != std::string::npos; }))
      << "the Design palette's button was not reached";

  Choose("MHelp", "MQuick");
  ASSERT_TRUE(WaitFor([&] { return Shown("FAyuda") && Active("FAyuda"); })) << "the help is not in front";
  Screenshot("help");
  Press("FAyuda", "Command1");  // Close
  ASSERT_TRUE(WaitFor([&] { return !Shown("FAyuda"); }));

  // The design was never saved: Ctrl+Q asks first. Cancel keeps the studio open; Ctrl+S saves the
  // project under the name the file dialog gives, the caption shows it, and Ctrl+Q then quits.
  AnswerQuestionWith(QMessageBox::Cancel, "quit-asks");
  Key("ctrl+q");
  ASSERT_TRUE(WaitFor([&] { return answered; })) << "Ctrl+Q did not ask about the unsaved design";
  Settle();
  EXPECT_TRUE(window.isVisible()) << "Cancel closed the studio";
  EXPECT_TRUE(window.windowTitle().endsWith(" *")) << window.windowTitle().toStdString();
  const auto project = f.dir / "flow.vlt";
  window.AnswerPathsWith([&] { return QString::fromStdString((f.dir / "flow").string()); });
  Key("ctrl+s");
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(project); })) << "Ctrl+S did not save the project";
  EXPECT_EQ(window.windowTitle(), "Veltrin 2.4 - flow");
  EXPECT_EQ(window.RecentProjects().value(0).toStdString(), project.string());
  Key("ctrl+q");
  EXPECT_TRUE(WaitFor([&] { return !window.isVisible(); })) << "Ctrl+Q did not quit";
}

// The 3D view from the menu: on top, drawn, its picture the batch's for the same design and
// camera; a click picks the object under the pointer, a drag orbits, the wheel zooms, F fits.
TEST_F(Desktop, ThreeDViewOpensPicksOrbitsAndSavesThePictureTheBatchDraws) {
  s.grammar.TextAxioma = "a[+a]b[-b]a";
  s.grammar.TextA[0] = "a";
  s.grammar.List1 = 1;
  s.grammar.List2 = 12;
  window.Act([](Studio& st) {
    (void)st.launchSystem();
    (void)st.pressDeterministic();
  });
  ASSERT_EQ(s.drawnSolids().Count(), 5u);

  Choose("MView", "MView3D");
  ASSERT_TRUE(WaitFor([&] { return Shown("FView3D") && Active("FView3D"); })) << "the 3D view is not in front";
  View3DWindow* view = window.View3D();
  View3DArea* area = view->area();
  ASSERT_TRUE(WaitFor([&] { return s.view3d.Width == area->width() && s.view3d.Height == area->height(); }));
  ASSERT_TRUE(area->Problem().empty()) << area->Problem();
  Press("FView3D", "ViewZ");
  Screenshot("view3d");

  // "Save View as PNG..." at the view's own size, then the batch's picture of the same design.
  const auto saved = s.home.Root() / "view.png";
  window.AnswerPathsWith([&] { return QString::fromStdString(saved.string()); });
  Press("FView3D", "SaveView");
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(saved); })) << s.messages.Text();
  QProcess identify;
  identify.start("identify", {"-format", "%wx%h", QString::fromStdString(saved.string())});
  ASSERT_TRUE(identify.waitForFinished(20000));
  const std::string size = std::to_string(s.view3d.Width) + "x" + std::to_string(s.view3d.Height);
  EXPECT_EQ(identify.readAllStandardOutput().toStdString(), size);
  const auto batchPng = s.home.Root() / "batch.png";
  const test::BatchRun batch = test::RunBatchBinary(
      {"--home", s.home.Root().string(), "--axiom", "a[+a]b[-b]a", "--rule-a", "0=a", "--object-a", "1",
       "--object-b", "12", "--no-walk-stl", "--view-png", batchPng.string(), "--view-axis", "z", "--view-size", size,
       "--quiet"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(test::ReadFile(batchPng), test::ReadFile(saved)) << "the batch's picture is not the studio's";

  // A click on the middle object's pixel picks the object the ray meets first.
  const Projected at = ProjectToPixel(s.view3d.Camera, SolidBounds(s.drawnSolids()).Centre(), s.view3d.Width,
                                      s.view3d.Height);
  const long expected = PickSolid(s.drawnSolids(), PixelRay(s.view3d.Camera, at.x, at.y, s.view3d.Width, s.view3d.Height));
  ClickAt(area->mapToGlobal(QPoint(static_cast<int>(at.x), static_cast<int>(at.y))));
  if (expected >= 0) {
    ASSERT_TRUE(WaitFor([&] { return s.view3d.Picked == expected; })) << "the click picked " << s.view3d.Picked;
    EXPECT_EQ(s.view3d.Panel[0], "Object " + std::to_string(s.drawnSolids().Origins()[size_t(expected)].number));
    EXPECT_TRUE(s.canvasMark().has_value());
    Screenshot("picked");
  }

  const Camera3 before = s.view3d.Camera;
  const QPoint centre = area->mapToGlobal(area->rect().center());
  Xdo({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y())});
  Xdo({"mousedown", "1"});
  Xdo({"mousemove", "--sync", QString::number(centre.x() + 60), QString::number(centre.y() + 20)});
  Xdo({"mouseup", "1"});
  ASSERT_TRUE(WaitFor([&] { return !(s.view3d.Camera == before); })) << "the drag did not orbit";
  const double distance = s.view3d.Camera.distance;
  Xdo({"click", "4"});  // the wheel, away from the user: closer
  ASSERT_TRUE(WaitFor([&] { return s.view3d.Camera.distance < distance; })) << "the wheel did not zoom";
  Key("f");
  EXPECT_EQ(s.view3d.Camera, Fit(s.view3d.Camera, SolidBounds(s.drawnSolids()), double(s.view3d.Width) / s.view3d.Height));
  Screenshot("orbited");
  // What the screen shows of the turned view is its saved picture, pixel for pixel.
  const auto turned = s.home.Root() / "turned.png";
  window.AnswerPathsWith([&] { return QString::fromStdString(turned.string()); });
  Press("FView3D", "SaveView");
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(turned); })) << s.messages.Text();
  const QPoint corner = area->mapToGlobal(QPoint(0, 0));
  const QImage shown = QGuiApplication::primaryScreen()
                           ->grabWindow(0, corner.x(), corner.y(), area->width(), area->height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB888);
  const QImage picture = QImage(QString::fromStdString(turned.string())).convertToFormat(QImage::Format_RGB888);
  ASSERT_EQ(shown.size(), picture.size());
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y) {
    differing += std::memcmp(shown.constScanLine(y), picture.constScanLine(y), 3 * size_t(shown.width())) != 0;
  }
  EXPECT_EQ(differing, 0) << "rows of the view on the screen differ from its saved picture";
}

// Ctrl+click on a drawn object with the real pointer and key: "Where from" comes up in front with
// the object's chain; a plain click does nothing.
TEST_F(Desktop, ACtrlClickOnTheCanvasShowsWhereTheObjectCameFrom) {
  s.grammar.TextAxioma = "aFb";
  s.grammar.TextA[0] = "ab";
  s.grammar.List1 = 1;
  s.grammar.List2 = 1;
  window.Act([](Studio& st) {
    (void)st.launchSystem();
    st.setIterationsBar(1);
    (void)st.pressDeterministic();
  });
  std::vector<ScreenPoint> at;
  s.drawnSolids().ForEach([&](const SolidView& v) {
    at.push_back(ProjectPoint(s.view, s.state.ProjectionMode, {v.v[0], v.v[1], v.v[2]}));
  });
  ASSERT_EQ(at.size(), 3u);  // abFb: a, b, b
  const QPoint target = window.Canvas()->mapToGlobal(QPoint(int(at[1].x), int(at[1].y)));
  ClickAt(target);
  EXPECT_FALSE(Shown("FWhereFrom")) << "a plain click opened Where from";
  Xdo({"keydown", "ctrl"});
  ClickAt(target);
  Xdo({"keyup", "ctrl"});
  ASSERT_TRUE(WaitFor([&] { return Shown("FWhereFrom") && Active("FWhereFrom"); })) << "Where from is not in front";
  const QString text = window.WhereFrom()->text()->toPlainText();
  EXPECT_TRUE(text.startsWith("Object 1\n")) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("pass 1: a at 1 \u2190 rule a, step 0, standard"))) << text.toStdString();
  Screenshot("where-from");
}

// Auto redraw with the real pointer: View > Auto redraw, then one click on the Angle bar's arrow
// draws again once after the pause, and two quick clicks draw once more, not twice.
TEST_F(Desktop, AutoRedrawDrawsOnceAfterThePauseForQuickMoves) {
  window.KeepSettingsIn(QString::fromStdString((f.dir / "settings.ini").string()));
  window.Act([](Studio& st) {
    st.grammar.TextAxioma = "a[+a]a[-a]a";
    st.grammar.List1 = 1;
    (void)st.launchSystem();
    (void)st.pressDeterministic();
  });
  Choose("MView", "MAutoRedraw");
  ASSERT_TRUE(window.MenuItem("MAutoRedraw")->isChecked());
  auto* angle = Control<QScrollBar>("FControls", "HSAngle");
  const QPoint arrow = angle->mapToGlobal(QPoint(angle->width() - 6, angle->height() / 2));
  ClickAt(arrow);
  ASSERT_TRUE(WaitFor([&] { return s.autoRedraws() == 1; }, 3000)) << "one move did not redraw";
  EXPECT_EQ(s.controls.HSAngle.Value, 31);
  Xdo({"mousemove", "--sync", QString::number(arrow.x()), QString::number(arrow.y())});
  Xdo({"click", "--repeat", "2", "--delay", "40", "1"});
  Settle(600);
  EXPECT_EQ(s.controls.HSAngle.Value, 33);
  EXPECT_EQ(s.autoRedraws(), 2u) << "two quick moves did not redraw exactly once";
  Screenshot("auto-redraw");
}

}  // namespace
}  // namespace veltrin::ui

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("veltrin");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
