// The File menu's project items through the window: the caption, the question about unsaved
// changes, Open Recent with a project that vanished, and files dropped on the frame.

#include <QMimeData>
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

}  // namespace
}  // namespace veltrin::ui
