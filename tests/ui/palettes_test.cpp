// The Controls, Display and Design palettes through their real widgets.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "shown_window.h"

namespace veltrin::ui {
namespace {

// Text reads a line edit by palette and object name, for the caption boxes that follow the bars.
struct Palettes : ShownWindow {
  QString Text(const char* palette, const char* name) { return Find<QLineEdit>(palette, name)->text(); }
};

TEST_F(Palettes, BarsSetTheDesignAndTheirTexts) {
  // Bar value 3 is stored as last pass index 2, one less, while the caption shows 3.
  Find<QScrollBar>("FControls", "HSCiclos")->setValue(3);
  EXPECT_EQ(s.state.LastPassIndex, 2);
  EXPECT_EQ(Text("FControls", "TextCiclos"), "Iterations: 3");
  // The stored decay is not the bar value itself: 90 on the bar gives a decay of 30, and the
  // caption shows the stored value.
  Find<QScrollBar>("FControls", "HSDecay")->setValue(90);
  EXPECT_EQ(s.state.Decay, 30);
  EXPECT_EQ(Text("FControls", "TextDecay"), "Decay: 30");
  Find<QScrollBar>("FDisplay", "HSViewPoint")->setValue(800);
  EXPECT_EQ(s.view.ViewPoint, 800);
  EXPECT_EQ(Text("FDisplay", "TextVP"), "View Point: 800");
  // "LS" rounds the size back onto the bar; "A" and "B" wait for a loaded sub-system.
  EXPECT_FALSE(Find<QPushButton>("FControls", "CommandA")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("FControls", "CommandC")->isEnabled());
  // A grey 128, 128, 128 in a button's style sheet is how these tests see that a button is marked.
  EXPECT_TRUE(Find<QPushButton>("FControls", "CommandLS")->styleSheet().contains("128, 128, 128"));
}

TEST_F(Palettes, DisplayButtonsAndTypedOrigin) {
  // Pressing "X" marks Command2 and leaves Command4 unmarked.
  Click("FDisplay", "Command2");  // "X"
  EXPECT_EQ(s.view.ViewAxis, 'X');
  EXPECT_TRUE(Find<QPushButton>("FDisplay", "Command2")->styleSheet().contains("128, 128, 128"));
  EXPECT_FALSE(Find<QPushButton>("FDisplay", "Command4")->styleSheet().contains("128, 128, 128"));
  QLineEdit* cx = Find<QLineEdit>("FDisplay", "TextCx");
  cx->selectAll();
  // Typed keys reach s.display.TextCx at once, as text, without any confirm button.
  QTest::keyClicks(cx, "450");
  EXPECT_EQ(s.display.TextCx, "450");
  // CENTER overwrites both origin boxes, giving 417 and 337 whatever was typed before.
  Click("FDisplay", "Command14");  // "CENTER"
  EXPECT_EQ(Text("FDisplay", "TextCx"), "417");
  EXPECT_EQ(Text("FDisplay", "TextcY"), "337");
  EXPECT_TRUE(Find<QLineEdit>("FDisplay", "Text1")->isReadOnly());  // the "FROM" caption
}

TEST_F(Palettes, TheDesignButtonsDrawAndTheModesChooseThem) {
  s.grammar.TextAxioma = "aaa";
  s.grammar.List1 = 1;
  ASSERT_TRUE(s.launchSystem().ok());
  // The state was set straight in the studio, so Refresh is needed for the palettes to show it
  // before the button is clicked.
  window.Refresh();
  Click("FDesign", "Command4");  // "DOL parameteric LSystem"
  EXPECT_EQ(s.state.ObjectCounter, 3);
  EXPECT_TRUE(window.Messages()->Text().contains("3 objects"));
  // Context mode disables Command4 and Command2 and leaves Command1 as the drawing button.
  window.MenuItem("MContext")->trigger();
  EXPECT_FALSE(Find<QPushButton>("FDesign", "Command4")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("FDesign", "Command2")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("FDesign", "Command1")->isEnabled());
}

TEST_F(Palettes, AWaitAtIIsAnsweredThroughTheInputBox) {
  // The "i" in the axiom makes drawing stop and wait for an answer, as the ASSERT on Waiting
  // checks.
  s.grammar.TextAxioma = "aia";
  s.grammar.List1 = 1;
  ASSERT_TRUE(s.launchSystem().ok());
  window.Refresh();
  Click("FDesign", "Command4");
  ASSERT_TRUE(s.Waiting());
  QLineEdit* answer = Find<QLineEdit>("FDesign", "Text1");
  QPushButton* input = Find<QPushButton>("FDesign", "Command3");
  // While waiting, both the answer box and "input" carry a style sheet; after the answer, the
  // button's style sheet is empty again.
  EXPECT_FALSE(answer->styleSheet().isEmpty());  // the answer box and "input" stand out
  EXPECT_FALSE(input->styleSheet().isEmpty());
  answer->selectAll();
  QTest::keyClicks(answer, "aa");
  Click("FDesign", "Command3");  // "input"
  EXPECT_FALSE(s.Waiting());
  EXPECT_TRUE(input->styleSheet().isEmpty());
  // The answer "aa" goes on into the drawing, which then counts 4 objects.
  EXPECT_EQ(s.state.ObjectCounter, 4);
}

// Short captions whose places are narrow for the desktop's type are set smaller, not cut.
TEST_F(Palettes, NarrowCaptionsFitTheirPlaces) {
  // Each caption must be non-empty and its width in its own font must not be more than the label's
  // width.
  for (auto [palette, name] : {std::pair{"FDesign", "Label1"}, {"FDesign", "Label2"}, {"FDesign", "Label3"}}) {
    QLabel* w = Find<QLabel>(palette, name);
    EXPECT_FALSE(w->text().isEmpty()) << name;
    EXPECT_LE(QFontMetrics(w->font()).horizontalAdvance(w->text()), w->width()) << name;
  }
  for (const char* name : {"Text1", "Text3"}) {
    QLineEdit* w = Find<QLineEdit>("FDisplay", name);
    EXPECT_LE(QFontMetrics(w->font()).horizontalAdvance(w->text()), w->width()) << name;
  }
}

TEST_F(Palettes, EveryControlHasANameAndADescription) {
  s.chooseHelpTopic("MQuick");  // so that the help text has its name
  window.Refresh();
  for (const char* palette : {"FControls", "FDisplay", "FDesign", "FEjemplos", "FGrammar", "FAyuda", "FExpand",
                              "FExpand2", "FGrOptions2", "FLoad", "FSave", "FProgress", "FData"}) {
    // Every named widget in each palette is checked; unnamed ones and those whose name starts with
    // "qt_" are skipped.
    for (QWidget* w : window.Child(palette)->widget()->findChildren<QWidget*>()) {
      if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;  // Qt's own parts
      EXPECT_FALSE(w->accessibleName().isEmpty()) << palette << " " << w->objectName().toStdString();
      EXPECT_FALSE(w->accessibleDescription().isEmpty()) << palette << " " << w->objectName().toStdString();
    }
  }
}

}  // namespace
}  // namespace veltrin::ui
