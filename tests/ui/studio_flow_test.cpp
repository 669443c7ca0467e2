// The studio through its real widgets: help topics, the tree example, the wait at i, a long
// walk cancelled from its progress dialog, and what the boxes accept.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScreen>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "shown_window.h"

namespace veltrin::ui {
namespace {

struct Flow : ShownWindow {
  // Launches a grammar as the Grammar window would.
  void Launch(const char* axiom, const char* ruleA, int passes) {
    s.grammar.TextAxioma = axiom;
    for (auto& rule : s.grammar.TextA) rule = ruleA;
    s.grammar.List1 = 1;
    ASSERT_TRUE(s.launchSystem().ok());
    s.setIterationsBar(passes);
    window.Refresh();
  }
};

TEST_F(Flow, HelpTopicsShowTheirTextAndCloseGivesTheWindowsBack) {
  const std::vector<std::tuple<const char*, const char*, const char*>> topics = {
      {"MQuick", "Help - Quick overview", "VELTRIN 1.0\n\n  Introduction\n"},
      {"MOverw", "Help: the Grammar Window", "\n The Grammar Window\n"},
      {"MSub", "Help: the Grammar Window", "\n SubSystems\n"},
      {"MRules", "Help: rules", ""},
      {"MControls", "Help: Controls and Display", ""},
      {"Mobjects", "Help: 2D and 3D objects", ""},
      {"Mdg", "Help - Tips and tricks", ""},
      {"MHow", "Help - How to", ""},
      {"MW", "Help: Warnings", ""},
  };
  QMdiSubWindow* help = window.Child("FAyuda");
  auto* text = Find<QPlainTextEdit>("FAyuda", "HelpText");
  for (const auto& [item, caption, start] : topics) {
    window.MenuItem(item)->trigger();
    EXPECT_TRUE(help->isVisible()) << item;
    EXPECT_EQ(help->windowTitle().toStdString(), caption);
    std::string lines;
    for (const std::string& line : s.help.Lines) lines += line + "\n";
    EXPECT_EQ(text->toPlainText().toStdString(), lines) << item;
    EXPECT_TRUE(text->toPlainText().startsWith(start)) << item;
    for (const char* name : {"FCanvas", "FControls", "FDisplay", "FDesign", "FEjemplos", "FProgress"})
      EXPECT_FALSE(window.Child(name)->isEnabled()) << item << " " << name;
  }
  EXPECT_FALSE(window.MenuItem("Mcm")->isEnabled());
  EXPECT_FALSE(window.MenuItem("Map")->isEnabled());
  Screenshot("help.png");
  Click("FAyuda", "Command1");
  EXPECT_FALSE(help->isVisible());
  for (const char* name : {"FCanvas", "FControls", "FDisplay", "FDesign"})
    EXPECT_TRUE(window.Child(name)->isEnabled()) << name;
  // F1 opens the quick overview, at the help window's place again.
  help->move(10, 10);
  QTest::keyClick(&window, Qt::Key_F1);
  EXPECT_EQ(help->windowTitle(), "Help - Quick overview");
  const double dpi = QApplication::primaryScreen()->logicalDotsPerInch();
  EXPECT_EQ(help->pos(), QPoint(Pixels(900, dpi), Pixels(250, dpi)));
}

TEST_F(Flow, TheTreeIsDrawnThroughTheExamplesPalette) {
  window.MenuItem("MEjemplos")->trigger();
  ASSERT_TRUE(window.Child("FEjemplos")->isVisible());
  Click("FEjemplos", "Command12");  // "VonCoch Shape" does nothing
  Click("FEjemplos", "Command4");
  EXPECT_TRUE(window.Messages()->Text().endsWith("La cadena tiene:  52480  caracteres "));
  const QImage shown = window.Canvas()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(390, 515), QColor(0, 0, 0));  // the trunk
  Screenshot("tree.png");
}

TEST_F(Flow, ClosingTheWindowDuringAWaitEndsTheWalk) {
  Launch("aia", "a", 1);
  Click("FDesign", "Command4");
  ASSERT_TRUE(s.Waiting());
  window.close();
  EXPECT_FALSE(s.Waiting());
}

TEST_F(Flow, ALongWalkIsCancelledFromItsProgressDialog) {
  Launch("a", "aaaa", 10);  // 4^10 objects
  const DesignState before = s.state;
  window.Busy().SetDelay(0);
  // Presses Cancel once the dialog shows the walk.
  std::function<void()> cancelWalk = [&] {
    QProgressDialog* busy = window.Busy().Dialog();
    if (busy && busy->isVisible() && busy->labelText().startsWith("Walking")) {
      QPushButton* cancel = busy->findChild<QPushButton*>();
      ASSERT_NE(cancel, nullptr);
      EXPECT_EQ(cancel->text(), "Cancel");
      QTest::mouseClick(cancel, Qt::LeftButton);
      return;
    }
    QTimer::singleShot(1, cancelWalk);
  };
  QTimer::singleShot(0, cancelWalk);
  Click("FDesign", "Command4");
  EXPECT_TRUE(window.Messages()->Text().contains("The walk was cancelled before symbol"));
  EXPECT_TRUE(s.state == before);
  EXPECT_FALSE(window.Busy().Dialog()->isVisible());
}

TEST_F(Flow, TheMessageWindowFollowsALongListingAtOnce) {
  PaneView* view = window.Messages();
  window.Act([](Studio& st) {
    st.messages.Clear();
    for (int i = 0; i < 200000; ++i) st.messages.PrintLine("line " + std::to_string(i));
    st.messages.Print("open");
  });
  QAbstractItemModel* lines = view->model();
  ASSERT_EQ(lines->rowCount(), 200001);
  EXPECT_EQ(lines->index(199999, 0).data().toString(), "line 199999");
  EXPECT_EQ(lines->index(200000, 0).data().toString(), "open");
  window.Act([](Studio& st) { st.messages.PrintLine(" and closed"); });  // the open line grows and ends
  EXPECT_EQ(lines->rowCount(), 200001);
  EXPECT_EQ(lines->index(200000, 0).data().toString(), "open and closed");
  window.Act([](Studio& st) {
    st.messages.Clear();
    st.messages.PrintLine("\xe9t\xe9");  // bytes shown as Latin-1
  });
  EXPECT_EQ(view->Text(), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
}

// Stochastic and context rules set per step through the two editors, then the context mode
// run on them.
TEST_F(Flow, RulesAreSetThroughTheTwoEditors) {
  window.MenuItem("MContext")->trigger();
  window.MenuItem("MGrammar")->trigger();
  Find<QLineEdit>("FGrammar", "TextAxioma")->setText("");
  QLineEdit* axiom = Find<QLineEdit>("FGrammar", "TextAxioma");
  QTest::keyClicks(axiom, "[a]");
  Click("FGrammar", "Expa");
  QMdiSubWindow* editor = window.Child("FExpand");
  ASSERT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->windowTitle(), "Edit rule a");
  EXPECT_FALSE(Find<QPushButton>("FExpand", "ComSetb")->isEnabled());
  EXPECT_FALSE(Find<QLineEdit>("FExpand", "Text0R1")->isEnabled());
  Click("FExpand", "Command8");  // every standard rule into its stochastic box
  EXPECT_EQ(Find<QLineEdit>("FExpand", "Text4R2")->text(), Find<QLineEdit>("FExpand", "Text4R1")->text());
  Click("FExpand", "Command1");  // "Context" of step 1 (step 0)
  QMdiSubWindow* context = window.Child("FExpand2");
  ASSERT_TRUE(context->isVisible());
  EXPECT_FALSE(editor->isEnabled());
  EXPECT_EQ(context->windowTitle(), "Context sensitive rule. Symbol: a Step: 0");
  QLineEdit* production = Find<QLineEdit>("FExpand2", "CRule1");
  production->selectAll();
  QTest::keyClicks(production, "F");
  Click("FExpand2", "Command3");  // "Reset rules": "  [" becomes "["
  EXPECT_EQ(Find<QLineEdit>("FExpand2", "TokenLeft1")->text(), "[");
  Screenshot("context_editor.png");
  Click("FExpand2", "Command2");  // "Apply rules and Close"
  EXPECT_FALSE(context->isVisible());
  EXPECT_TRUE(editor->isEnabled());
  EXPECT_TRUE(Find<QLabel>("FExpand", "Shape1")->isVisible());  // the green marker
  EXPECT_TRUE(Find<QLabel>("FExpand", "Context01")->isVisible());
  EXPECT_FALSE(Find<QLineEdit>("FExpand", "Text0R2")->isVisible());
  Screenshot("rule_editor.png");
  Click("FExpand", "ComSeta");
  EXPECT_FALSE(editor->isVisible());
  EXPECT_TRUE(window.Child("FGrammar")->isEnabled());
  EXPECT_TRUE(s.state.RulesA.ContextEnabled[0]);
  Click("FGrammar", "CLaunch");
  window.Child("FControls")->findChild<QScrollBar*>("HSCiclos")->setValue(1);
  Click("FDesign", "Command1");  // "Context parametric LSystem"
  EXPECT_EQ(s.LastExpandedString(), "[F]");
}

TEST_F(Flow, OptionsAreSetAndSubmittedThroughTheirWindow) {
  window.MenuItem("MGrammar")->trigger();
  Click("FGrammar", "Command4");  // "Options"
  QMdiSubWindow* options = window.Child("FGrOptions2");
  ASSERT_TRUE(options->isVisible());
  const double dpi = QApplication::primaryScreen()->logicalDotsPerInch();
  EXPECT_EQ(options->pos(), QPoint(Pixels(45, dpi), Pixels(100, dpi)));
  EXPECT_EQ(Find<QLineEdit>("FGrOptions2", "AFixV")->text(), "90");
  EXPECT_FALSE(Find<QCheckBox>("FGrOptions2", "ZCheck")->isEnabled());  // no image loaded
  QLineEdit* p = Find<QLineEdit>("FGrOptions2", "Text3");
  p->selectAll();
  QTest::keyClicks(p, "5.5");
  QTest::mouseClick(Find<QCheckBox>("FGrOptions2", "Check2"), Qt::LeftButton);
  QPushButton* plus = Find<QPushButton>("FGrOptions2", "Command2");
  EXPECT_TRUE(plus->isEnabled());
  EXPECT_TRUE(plus->styleSheet().contains("rgb(128, 128, 128)"));  // shown selected
  EXPECT_EQ(s.design.Label2, " Auto angle on");
  Screenshot("options.png");
  Click("FGrOptions2", "Command1");  // "Submit and close"
  EXPECT_FALSE(options->isVisible());
  EXPECT_EQ(s.state.ObjectKindP, 6);  // 5.5 to the even neighbour
  EXPECT_EQ(s.state.ObjectKindG, 4);
}

TEST_F(Flow, AnImageIsLoadedThroughItsWindowAndDrawn) {
  std::filesystem::copy_file(test::VeltrinData("tiny_bottom_up.tga"), s.home.Root() / "tiny.tga");
  std::filesystem::create_directory(s.home.Root() / "pictures");
  window.MenuItem("MLoadImg")->trigger();
  QMdiSubWindow* load = window.Child("FLoad");
  ASSERT_TRUE(load->isVisible());
  QListWidget* folders = Find<QListWidget>("FLoad", "Dir1");
  QListWidget* files = Find<QListWidget>("FLoad", "File1");
  EXPECT_EQ(folders->item(0)->text(), "..");
  ASSERT_EQ(files->count(), 1);
  EXPECT_EQ(files->item(0)->text(), "tiny.tga");
  // A path that names a folder is refused; the image stays as it was (none).
  const auto pictures = folders->findItems("pictures", Qt::MatchExactly);
  ASSERT_EQ(pictures.size(), 1);
  QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, folders->visualItemRect(pictures[0]).center());
  EXPECT_TRUE(Find<QLineEdit>("FLoad", "Text1")->text().endsWith("pictures"));
  Click("FLoad", "Command1");
  EXPECT_TRUE(s.inputImage.empty());
  EXPECT_TRUE(window.Messages()->Text().contains("The previous image is kept."));
  QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, folders->visualItemRect(folders->item(0)).center());
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
  Click("FLoad", "Command1");  // "Load TGA or BMP as Input image"
  ASSERT_EQ(s.inputImage.width(), 2);
  EXPECT_TRUE(window.Messages()->Text().startsWith(" This is a valid 24 bit TGA file... Mode 0"));
  Screenshot("load_image.png");
  window.MenuItem("MShowImg")->trigger();
  // Drawn 1:1 at the top left (under the canvas's corner label): the file's last row on top.
  EXPECT_EQ(s.surface.Visible().at(0, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(s.surface.Visible().at(0, 1), (Rgb{255, 0, 0}));
  EXPECT_TRUE(s.options.ZCheckEnabled);  // the options window may now use it as a height field
  window.MenuItem("MSaveImg")->trigger();
  ASSERT_TRUE(window.Child("FSave")->isVisible());
  QLineEdit* path = Find<QLineEdit>("FSave", "Text1");
  path->selectAll();
  QTest::keyClicks(path, QString::fromStdString((s.home.Root() / "out.tga").string()));
  Click("FSave", "Command1");  // "Save TGAOut (mode 0)"
  EXPECT_EQ(std::filesystem::file_size(s.home.Root() / "out.tga"), 1774818u);
  Screenshot("save_image.png");
}

TEST_F(Flow, NodeToolsAndTheDataListing) {
  Launch("[a]a", "a", 0);  // two objects at the same place
  Click("FDesign", "Command4");
  window.MenuItem("MProgress")->trigger();
  ASSERT_TRUE(window.Child("FProgress")->isVisible());
  EXPECT_FALSE(window.Child("FDesign")->isVisible());
  Click("FProgress", "Command1");  // "Controlar intersecciones"
  EXPECT_EQ(s.intersections.count, 2u);
  EXPECT_EQ(s.state.SystemString, "[F]F");  // both turned into steps, and walked again
  Click("FProgress", "Command3");  // "Dibujar nodo" at cell 0
  window.MenuItem("MSData")->trigger();
  ASSERT_TRUE(window.Child("FData")->isVisible());
  QLineEdit* to = Find<QLineEdit>("FData", "Text3");
  to->selectAll();
  QTest::keyClicks(to, "1");
  Click("FData", "Command1");  // "Print "
  QPlainTextEdit* listing = Find<QPlainTextEdit>("FData", "Text1");
  EXPECT_TRUE(listing->toPlainText().startsWith("0 (")) << listing->toPlainText().toStdString();
  EXPECT_TRUE(listing->toPlainText().contains("\n1 ("));
  Screenshot("node_tools.png");
  Click("FData", "Command2");  // "clear"
  EXPECT_TRUE(listing->toPlainText().isEmpty());
}

TEST_F(Flow, TheCanvasIsExportedAsPng) {
  Launch("a[+a]a", "a", 0);
  Click("FDesign", "Command4");
  const auto path = s.home.Root() / "picture";  // the extension is added
  window.AnswerPathsWith([&] { return QString::fromStdString(path.string()); });
  QAction* item = window.MenuItem("MExportPng");
  EXPECT_EQ(item->text(), QString::fromUtf8("Export Canvas as PNG\u2026"));
  item->trigger();
  QImage written(QString::fromStdString(path.string() + ".png"));
  ASSERT_FALSE(written.isNull());
  EXPECT_EQ(written.size(), QSize(840, 680));
  const Rgb at = s.surface.Visible().at(390, 300);
  EXPECT_EQ(written.pixelColor(390, 300), QColor(at.r, at.g, at.b));
  EXPECT_TRUE(window.Messages()->Text().contains("The canvas was written to"));
}

TEST_F(Flow, TheDrawnObjectsAreExportedAsAMesh) {
  Launch("a[+a]a", "a", 0);  // three spheres
  Click("FDesign", "Command4");
  QAction* item = window.MenuItem("MExportMesh");
  EXPECT_EQ(item->text(), QString::fromUtf8("Export Mesh\u2026"));
  const auto path = s.home.Root() / "design";  // glTF binary when no extension is typed
  window.AnswerPathsWith([&] { return QString::fromStdString(path.string()); });
  item->trigger();
  const std::string glb = test::ReadFile(path.string() + ".glb");
  ASSERT_GE(glb.size(), 12u);
  EXPECT_EQ(glb.substr(0, 4), "glTF");
  EXPECT_TRUE(window.Messages()->Text().contains("The mesh of 3 objects (960 triangles) was written to"))
      << window.Messages()->Text().toStdString();
  // A name the studio does not write: said in the message window, nothing written.
  window.AnswerPathsWith([&] { return QString::fromStdString((s.home.Root() / "design.ply").string()); });
  item->trigger();
  EXPECT_TRUE(window.Messages()->Text().contains("the name must end in .obj, .glb or .stl"));
  EXPECT_FALSE(std::filesystem::exists(s.home.Root() / "design.ply"));
}

TEST_F(Flow, BoxesTakeLatin1WholeAndRefuseTheRest) {
  window.MenuItem("MGrammar")->trigger();
  QLineEdit* axiom = Find<QLineEdit>("FGrammar", "TextAxioma");
  axiom->selectAll();
  // a, e acute, euro sign, b, typed as key presses (keyClicks knows only ASCII).
  for (const QChar c : QString::fromUtf8("a\xc3\xa9\xe2\x82\xac" "b")) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(axiom, &press);
  }
  EXPECT_EQ(s.grammar.TextAxioma, "a\xe9" "b");  // one byte per character; the euro sign refused
  EXPECT_EQ(axiom->text(), QString::fromUtf8("a\xc3\xa9" "b"));
  // A long paste is kept whole: the core, not the box, decides what is too long.
  QApplication::clipboard()->setText(QString(100000, 'a'));
  axiom->selectAll();
  axiom->paste();
  EXPECT_EQ(s.grammar.TextAxioma.size(), 100000u);
}

}  // namespace
}  // namespace veltrin::ui
