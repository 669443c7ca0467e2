// The Grammar window through its real widgets.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>

#include "shown_window.h"

namespace veltrin::ui {
namespace {

// Before each test the Grammar view is opened through its menu item, so FGrammar is shown; Find,
// Click and Type here all look only inside the "FGrammar" palette.
struct GrammarWidgets : ShownWindow {
  void SetUp() override {
    ShownWindow::SetUp();
    window.MenuItem("MGrammar")->trigger();
  }
  template <class W>
  W* Find(const char* name) {
    return ShownWindow::Find<W>("FGrammar", name);
  }
  void Click(const char* name) { ShownWindow::Click("FGrammar", name); }
  // The existing text is selected first so the typed keys replace it instead of adding to it;
  // keyClicks sends real key events, so the box's own edit handling runs as it would for a person.
  void Type(const char* name, const char* text) {
    QLineEdit* w = Find<QLineEdit>(name);
    w->selectAll();
    QTest::keyClicks(w, text);
  }
};

TEST_F(GrammarWidgets, AGrammarTypedInIsLaunchedAndDrawn) {
  Type("TextAxioma", "a[+b]a");
  Type("Text0A", "aa");
  Click("Command18");  // the first rule of a copied down
  // Both the studio's rule array and the Text6A box are checked, so the copy must reach the state
  // and be shown in the widget.
  EXPECT_EQ(s.grammar.TextA[6], "aa");
  EXPECT_EQ(Find<QLineEdit>("Text6A")->text(), "aa");
  QListWidget* objects = Find<QListWidget>("List1");
  // The click lands at the centre of row 1's visual rectangle, so the choice comes through a mouse
  // event on the viewport rather than a direct setCurrentRow.
  QTest::mouseClick(objects->viewport(), Qt::LeftButton, {}, objects->visualItemRect(objects->item(1)).center());
  EXPECT_EQ(Find<QLineEdit>("TextPa")->text(), "Sphere1 red");
  // The picture goes under VELTRIN_TEST_OUTPUT/ui; create_directories makes the folder when it is
  // not there yet and does nothing when it is.
  const auto dir = std::filesystem::path(VELTRIN_TEST_OUTPUT) / "ui";
  std::filesystem::create_directories(dir);
  window.grab().save(QString::fromStdString((dir / "grammar.png").string()));
  // Launching copies the typed axiom into s.state and swaps the Grammar view for the canvas, as
  // the next three checks expect.
  Click("CLaunch");
  EXPECT_EQ(s.state.Axiom, "a[+b]a");
  EXPECT_TRUE(window.Child("FCanvas")->isVisible());
  EXPECT_FALSE(window.Child("FGrammar")->isVisible());
  QTest::mouseClick(window.Child("FDesign")->findChild<QPushButton*>("Command4"), Qt::LeftButton);
  // Drawing is started through FDesign's Command4 button; this grammar is expected to give 3
  // objects.
  EXPECT_EQ(s.state.ObjectCounter, 3);
}

// The whole typical request, through the widgets a person would use.
TEST_F(GrammarWidgets, TheTypicalRequestFromGrammarToPovRayScene) {
  // The copy has to happen before the menu item is triggered again, because only then does the
  // File2 list contain branch.sub for the click further down.
  std::filesystem::copy_file(std::filesystem::path(VELTRIN_SOURCE_DIR) / "examples/grammars/branch.sub",
                             s.home.Grammars() / "branch.sub");
  window.MenuItem("MGrammar")->trigger();  // entering the view rereads the Grammars folder
  // Exactly one exact match is required, so a missing or doubled file name fails here rather than
  // clicking a wrong row.
  auto clickRow = [&](const char* list, const QString& text) {
    QListWidget* w = Find<QListWidget>(list);
    const auto found = w->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << list << " " << text.toStdString();
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(found[0]).center());
  };
  Type("TextAxioma", "a");
  Type("Text0A", "a[+a]a");
  Click("Command18");
  clickRow("List1", "Sphere1 red");
  Type("ExportNameText2", "scene");
  Find<QCheckBox>("Check1")->click();  // " Save POVRay .POV"
  Type("Text11", "mine.cad");
  Click("Command25");  // "Save grammar"
  // ASSERT rather than EXPECT, since loading mine.cad back at the end needs the file.
  ASSERT_TRUE(std::filesystem::exists(s.home.Grammars() / "mine.cad"));
  clickRow("File2", "branch.sub");
  Click("ComSA");      // into A
  Click("Command2");  // "Load SubSystem"
  EXPECT_NE(s.messages.Text().find("branch.sub"), std::string::npos) << s.messages.Text();
  Click("CLaunch");
  QScrollBar* passes = window.Child("FControls")->findChild<QScrollBar*>("HSCiclos");
  passes->setValue(3);  // as a drag of the bar would
  EXPECT_EQ(s.controls.HSCiclos.Value, 3);
  QTest::mouseClick(window.Child("FDesign")->findChild<QPushButton*>("Command4"), Qt::LeftButton);
  // After three passes with the sub-system loaded, 27 objects are expected, and the message box
  // must report the same count.
  EXPECT_EQ(s.state.ObjectCounter, 27);
  EXPECT_TRUE(window.Messages()->Text().contains("27 objects"));
  // The scene file takes its name from ExportNameText2 and is written to the Objects folder
  // because Check1 was ticked.
  const std::string scene = test::ReadFile(s.home.Objects() / "scene.pov");
  EXPECT_NE(scene.find("sphere"), std::string::npos);
  // Another view, drawn again: the canvas changes, the design does not.
  const Raster before = s.surface.Visible();
  QTest::mouseClick(window.Child("FDisplay")->findChild<QPushButton*>("Command2"), Qt::LeftButton);  // "X"
  QTest::mouseClick(window.Child("FDesign")->findChild<QPushButton*>("Command4"), Qt::LeftButton);
  EXPECT_EQ(s.view.ViewAxis, 'X');
  EXPECT_FALSE(s.surface.Visible() == before);
  EXPECT_EQ(s.state.ObjectCounter, 27);
  // The saved grammar loads back into the boxes.
  window.MenuItem("MGrammar")->trigger();
  // Typing "b" first makes the load visible: the axiom box must go back to the saved "a".
  Type("TextAxioma", "b");
  clickRow("File1", "mine.cad");
  Click("Command24");  // "Load grammar"
  EXPECT_EQ(Find<QLineEdit>("TextAxioma")->text(), "a");
  EXPECT_EQ(Find<QLineEdit>("Text3A")->text(), "a[+a]a");
}

TEST_F(GrammarWidgets, HelpLabelsPrintIntoTheHelpBox) {
  QTest::mouseClick(Find<QLabel>("Label26"), Qt::LeftButton);  // "$ !"
  EXPECT_EQ(Find<QPlainTextEdit>("Ayuda")->toPlainText().toStdString(),
            " $ inverts the direction of the turtle. Default is left right and bottom up.\n"
            " ! changes angle from cloclwise to counterclockwise and viceversa");
  QTest::mouseClick(Find<QLabel>("Label39"), Qt::LeftButton);  // ")"
  EXPECT_TRUE(Find<QPlainTextEdit>("Ayuda")->toPlainText().startsWith(" ) is a context sensitive symbol"));
}

TEST_F(GrammarWidgets, TheExportSwitchesExcludeEachOtherAndTheWBoxesFollowRandomLength) {
  // Check2 and Check1 are the two export switches; ticking one after the other leaves only the
  // last one ticked, and s.grammar.Check1 follows the box.
  QCheckBox* max = Find<QCheckBox>("Check2");
  QCheckBox* pov = Find<QCheckBox>("Check1");
  max->click();
  pov->click();
  EXPECT_TRUE(pov->isChecked());
  EXPECT_FALSE(max->isChecked());
  EXPECT_TRUE(s.grammar.Check1);
  // TextW0 stays disabled until Check4 is clicked.
  EXPECT_FALSE(Find<QLineEdit>("TextW0")->isEnabled());
  Find<QCheckBox>("Check4")->click();
  EXPECT_TRUE(Find<QLineEdit>("TextW0")->isEnabled());
}

TEST_F(GrammarWidgets, NoButtonIsDead) {
  Click("Command4");  // "Options"
  EXPECT_TRUE(window.Child("FGrOptions2")->isVisible());
  // Expb starts disabled in Standard mode and is usable after the Stocastic menu item is
  // triggered.
  EXPECT_FALSE(Find<QPushButton>("Expb")->isEnabled());  // Standard mode
  window.MenuItem("MStocastic")->trigger();
  Click("Expb");
  EXPECT_TRUE(window.Child("FExpand")->isVisible());
  EXPECT_EQ(window.Child("FExpand")->windowTitle(), "Edit rule b");
  // While FExpand is open the Grammar window is disabled, so the rule editor must be finished
  // first.
  EXPECT_FALSE(window.Child("FGrammar")->isEnabled());
  window.MenuItem("MShowS")->trigger();
  EXPECT_TRUE(Find<QPlainTextEdit>("ScratchText")->isVisible());
}

}  // namespace
}  // namespace veltrin::ui
