// The File menu's project items through the window: the caption, the question about unsaved
// changes, Open Recent with a project that vanished, and files dropped on the frame.

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>

#include "shown_window.h"

namespace veltrin::ui {
namespace {

const std::filesystem::path kGrammars = std::filesystem::path(VELTRIN_SOURCE_DIR) / "examples" / "grammars";

struct Projects : ShownWindow {
  QMessageBox::StandardButton answer = QMessageBox::Discard;
  int asked = 0;
  void SetUp() override {
    ShownWindow::SetUp();
    window.AnswerSaveChangesWith([this] {
      ++asked;
      return answer;
    });
  }
  void SaveAs(const std::filesystem::path& path) {
    window.AnswerPathsWith([path] { return QString::fromStdString(path.string()); });
    window.MenuItem("MSaveProjectAs")->trigger();
  }
  void Drop(const std::filesystem::path& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    ASSERT_TRUE(enter.isAccepted()) << file;
    QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
  }
};

TEST_F(Projects, TheCaptionNamesTheProjectAndStarsUnsavedChanges) {
  EXPECT_EQ(window.windowTitle(), "Veltrin 2.4");
  window.Act([](Studio& st) { st.grammar.TextAxioma = "ab"; });
  EXPECT_EQ(window.windowTitle(), "Veltrin 2.4 - Untitled *");
  SaveAs(f.dir / "tree");  // a name typed without its extension gets one
  EXPECT_TRUE(std::filesystem::exists(f.dir / "tree.vlt"));
  EXPECT_EQ(window.windowTitle(), "Veltrin 2.4 - tree");
  window.Act([](Studio& st) { st.setAngleBar(50); });
  EXPECT_EQ(window.windowTitle(), "Veltrin 2.4 - tree *");
  window.MenuItem("MSaveProject")->trigger();  // saves under its name, asking nothing
  EXPECT_EQ(window.windowTitle(), "Veltrin 2.4 - tree");
  EXPECT_EQ(asked, 0);
}

TEST_F(Projects, UnsavedChangesAreAskedAboutAndCancelKeepsThem) {
  window.Act([](Studio& st) { st.grammar.TextAxioma = "keep me"; });
  answer = QMessageBox::Cancel;
  window.MenuItem("MNewProject")->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(s.grammar.TextAxioma, "keep me");
  window.close();
  EXPECT_TRUE(window.isVisible());  // Cancel keeps the studio open too

  // Save asks for a name, saves, then goes on with the new project.
  answer = QMessageBox::Save;
  window.AnswerPathsWith([this] { return QString::fromStdString((f.dir / "kept.vlt").string()); });
  window.MenuItem("MNewProject")->trigger();
  EXPECT_NE(test::ReadFile(f.dir / "kept.vlt").find("grammar.TextAxioma = keep me"), std::string::npos);
  EXPECT_EQ(s.grammar.TextAxioma, "aaaaaaa");
  EXPECT_EQ(window.windowTitle(), "Veltrin 2.4");
}

TEST_F(Projects, OpenRecentListsTheLastProjectsAndDropsOneThatVanished) {
  for (const char* name : {"one", "two", "three"}) {
    window.Act([name](Studio& st) { st.grammar.TextAxioma = name; });
    SaveAs(f.dir / (std::string(name) + ".vlt"));
  }
  window.AnswerOpenPathsWith([this] { return QString::fromStdString((f.dir / "one.vlt").string()); });
  window.MenuItem("MOpenProject")->trigger();
  EXPECT_EQ(s.grammar.TextAxioma, "one");
  const QStringList recent = window.RecentProjects();
  ASSERT_EQ(recent.size(), 3);
  EXPECT_EQ(recent[0].toStdString(), (f.dir / "one.vlt").string());
  EXPECT_EQ(recent[1].toStdString(), (f.dir / "three.vlt").string());

  std::filesystem::remove(f.dir / "two.vlt");
  emit window.RecentMenu()->aboutToShow();
  const QList<QAction*> items = window.RecentMenu()->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text().toStdString(), (f.dir / "one.vlt").string());
  EXPECT_EQ(items[2]->text().toStdString(), (f.dir / "two.vlt").string() + " (no longer there)");
  items[2]->trigger();
  EXPECT_NE(window.Messages()->Text().toStdString().find("Cannot open the project"), std::string::npos);
  EXPECT_EQ(s.grammar.TextAxioma, "one");
  EXPECT_EQ(window.RecentProjects().size(), 2);

  items[1]->trigger();
  EXPECT_EQ(s.grammar.TextAxioma, "three");
}

TEST_F(Projects, EachKindOfFileDroppedOnTheFrameOpensAsItsItemWould) {
  window.Act([](Studio& st) { st.grammar.TextAxioma = "dropped"; });
  SaveAs(f.dir / "dropped.vlt");
  window.MenuItem("MNewProject")->trigger();
  Drop(f.dir / "dropped.vlt");
  EXPECT_EQ(s.grammar.TextAxioma, "dropped");
  EXPECT_EQ(s.projectPath(), f.dir / "dropped.vlt");

  Drop(kGrammars / "tree.cad");
  EXPECT_EQ(s.grammar.TextAxioma, "Ya");
  window.Act([](Studio& st) { st.pressSubB(); });
  Drop(kGrammars / "flower.sub");
  EXPECT_FALSE(s.state.Slot(SlotId::B).SubSystemString.empty());
  Drop(test::VeltrinData("tiny_bottom_up.tga"));
  EXPECT_TRUE(s.options.ZCheckEnabled);

  QMimeData other;
  other.setUrls({QUrl::fromLocalFile(QString::fromStdString((f.dir / "notes.txt").string()))});
  QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  EXPECT_FALSE(enter.isAccepted());
}

// Undo through the real widgets: a box typed key by key is one step, a bar another, and the
// Edit menu's items take them back in turn and forward again.
TEST_F(Projects, EditUndoAndRedoTakeBackTypingAndBarsStepByStep) {
  QAction* undo = window.MenuItem("MUndo");
  QAction* redo = window.MenuItem("MRedo");
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  EXPECT_FALSE(undo->isEnabled());
  window.MenuItem("MGrammar")->trigger();
  auto* axiom = Find<QLineEdit>("FGrammar", "TextAxioma");
  axiom->selectAll();
  QTest::keyClicks(axiom, "aFb");
  auto* angle = Find<QScrollBar>("FControls", "HSAngle");
  window.MenuItem("MCanvas")->trigger();
  angle->setValue(70);
  EXPECT_EQ(s.grammar.TextAxioma, "aFb");
  EXPECT_TRUE(undo->isEnabled());

  undo->trigger();
  EXPECT_EQ(s.controls.HSAngle.Value, 30);
  EXPECT_EQ(angle->value(), 30);
  EXPECT_EQ(s.grammar.TextAxioma, "aFb");
  undo->trigger();
  EXPECT_EQ(s.grammar.TextAxioma, "aaaaaaa");
  EXPECT_EQ(axiom->text(), "aaaaaaa");
  EXPECT_FALSE(undo->isEnabled());
  redo->trigger();
  redo->trigger();
  EXPECT_EQ(s.grammar.TextAxioma, "aFb");
  EXPECT_EQ(s.controls.HSAngle.Value, 70);
  EXPECT_FALSE(redo->isEnabled());
}

// Auto redraw through the widgets: a bar moved draws the design again once, after the pause;
// two quick moves draw once; with the item off nothing is drawn.
TEST_F(Projects, AutoRedrawDrawsOnceAfterThePause) {
  window.Act([](Studio& st) {
    st.grammar.TextAxioma = "a[+a]a";
    st.grammar.List1 = 1;
    (void)st.launchSystem();
  });
  auto* angle = Find<QScrollBar>("FControls", "HSAngle");
  angle->setValue(40);
  QTest::qWait(400);
  EXPECT_EQ(s.autoRedraws(), 0u);  // off by default

  QAction* item = window.MenuItem("MAutoRedraw");
  ASSERT_TRUE(item->isCheckable());
  item->setChecked(true);
  angle->setValue(45);
  EXPECT_TRUE(window.RedrawPending());
  EXPECT_EQ(s.autoRedraws(), 0u);  // not before the pause
  QTest::qWait(60);
  angle->setValue(50);
  // A loaded machine may fire the timer late: wait for the redraw, then make sure no second follows.
  EXPECT_TRUE(QTest::qWaitFor([&] { return s.autoRedraws() >= 1; }, 5000));
  QTest::qWait(400);
  EXPECT_EQ(s.autoRedraws(), 1u);
  EXPECT_EQ(s.drawnSolids().Count(), 3u);
  EXPECT_EQ(s.view.CenterX, 390);
  // The choice is remembered.
  EXPECT_TRUE(QSettings(QString::fromStdString((f.dir / "settings.ini").string()), QSettings::IniFormat)
                  .value("autoRedraw")
                  .toBool());
}

// View > Generations: the slider draws each pass; Play steps through them and Pause stops.
TEST_F(Projects, TheGenerationsSliderDrawsEachPassAndPlayStepsThroughThem) {
  window.Act([](Studio& st) {
    st.grammar.TextAxioma = "a";
    st.grammar.TextA = {"a[+a]a", "a[+a]a", "a[+a]a", "a[+a]a", "a[+a]a", "a[+a]a", "a[+a]a"};
    st.grammar.List1 = 1;
    (void)st.launchSystem();
    st.setIterationsBar(2);
    (void)st.pressDeterministic();
  });
  window.MenuItem("MGenerations")->trigger();
  ASSERT_TRUE(window.Child("FGenerations")->isVisible());
  GenerationsWindow* g = window.Generations();
  EXPECT_EQ(g->slider()->maximum(), 2);
  EXPECT_EQ(g->slider()->value(), 2);
  g->slider()->setValue(1);
  EXPECT_EQ(s.generations.Shown, 1);
  EXPECT_EQ(s.drawnSolids().Count(), 9u);  // the press's objects (two passes) stay the ones exports see
  EXPECT_EQ(Find<QLabel>("FGenerations", "PassLabel")->text(), "Pass 1 of 2");
  QTest::mouseClick(g->play(), Qt::LeftButton);
  EXPECT_EQ(g->play()->text(), "Pause");
  EXPECT_EQ(s.generations.Shown, 2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return s.generations.Shown != 2; }, 5000));
  EXPECT_EQ(s.generations.Shown, 0);  // round again from the first
  QTest::mouseClick(g->play(), Qt::LeftButton);
  EXPECT_EQ(g->play()->text(), "Play");
}

}  // namespace
}  // namespace veltrin::ui
