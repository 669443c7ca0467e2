// What a person sees of the windows: lines that draw, controls at their places, text that is
// not cut.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <fstream>

#include "shown_window.h"
#include "ui/layout.h"

namespace veltrin::ui {
namespace {

using Look = ShownWindow;

int Px(int units) { return Pixels(units, QApplication::primaryScreen()->logicalDotsPerInch()); }

// The pixels a window's content draws, after showing it through its menu or button.
QImage Drawn(QWidget* content) { return content->grab().toImage(); }

TEST_F(Look, SeparatingLinesDrawTheirPixels) {
  window.MenuItem("MGrammar")->trigger();
  Click("FGrammar", "Command4");
  // The options window's line down the middle (left 5160, from 120 to 5520), solid grey.
  QWidget* options = window.Child("FGrOptions2")->widget();
  const QImage o = Drawn(options);
  for (int top : {200, 2000, 5000}) EXPECT_EQ(o.pixelColor(Px(5160), Px(top)), QColor(128, 128, 128)) << top;
  Click("FGrOptions2", "Command1");

  // The context editor's dotted line at left 7440: black pixels with gaps between them.
  window.MenuItem("MContext")->trigger();
  Click("FGrammar", "Expa");
  Click("FExpand", "Command1");
  const QImage c = Drawn(window.Child("FExpand2")->widget());
  int black = 0, other = 0;
  for (int y = Px(700); y < Px(4200); ++y) (c.pixelColor(Px(7440), y) == QColor(0, 0, 0) ? black : other)++;
  EXPECT_GT(black, 50);
  EXPECT_GT(other, 50);
}

TEST_F(Look, OptionsImageTicksAndLegendSitAtTheirLefts) {
  window.MenuItem("MGrammar")->trigger();
  Click("FGrammar", "Command4");
  for (const char* name : {"CheckASize", "CheckAZB", "CheckARGB"})
    EXPECT_EQ(Find<QCheckBox>("FGrOptions2", name)->x(), Px(3480)) << name;
  for (const char* name : {"Label3", "Label4", "Label5"}) EXPECT_EQ(Find<QLabel>("FGrOptions2", name)->x(), Px(3000)) << name;
  // The captions beside the object boxes end where the legend begins, and show whole.
  for (const char* name : {"Label1", "Label2"}) {
    auto* caption = Find<QLabel>("FGrOptions2", name);
    EXPECT_LE(caption->geometry().right(), Px(3000)) << name;
    EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(caption->text()), caption->width()) << name;
  }
}

TEST_F(Look, TextIsShownWhole) {
  // The TO box shows the longest count whole, and its caption ends where the box begins.
  s.display.Text4 = "268435456";
  window.Refresh();
  auto* to = Find<QLineEdit>("FDisplay", "Text4");
  auto* caption = Find<QLineEdit>("FDisplay", "Text3");
  EXPECT_LE(caption->geometry().right(), to->geometry().left());
  EXPECT_LE(QFontMetrics(to->font()).horizontalAdvance(to->text()), to->width() - 8);

  // The rewriting buttons' captions fit inside their bevels.
  for (const char* name : {"Command4", "Command2", "Command1"}) {
    auto* b = Find<QPushButton>("FDesign", name);
    EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()), b->width() - 12) << name;
  }
  // The two switches' labels side by side are set in one type.
  EXPECT_EQ(Find<QLabel>("FDesign", "Label2")->font().pointSizeF(), Find<QLabel>("FDesign", "Label3")->font().pointSizeF());

  // A long grammar name is not cut: the list scrolls sideways and its tip shows the name.
  std::ofstream(f.studio.home.Grammars() / "a-rather-long-grammar-name-for-the-list.cad") << "x";
  window.MenuItem("MGrammar")->trigger();
  auto* list = Find<QListWidget>("FGrammar", "File1");
  ASSERT_GT(list->count(), 0);
  EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
  bool found = false;
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text() == "a-rather-long-grammar-name-for-the-list.cad") {
      found = true;
      EXPECT_EQ(list->item(i)->toolTip(), list->item(i)->text());
    }
  }
  EXPECT_TRUE(found);
  QApplication::processEvents();
  EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);

  // The help window scrolls to the end of its longest line.
  window.MenuItem("MQuick")->trigger();
  auto* help = Find<QPlainTextEdit>("FAyuda", "HelpText");
  EXPECT_NE(help->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_NE(help->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_GT(help->verticalScrollBar()->maximum(), 0);
}

TEST_F(Look, ObjectListsShowTheKindsThatWillBeDrawn) {
  window.MenuItem("MGrammar")->trigger();
  EXPECT_EQ(Find<QListWidget>("FGrammar", "List1")->currentItem()->text(), "Sphere1 red");
  EXPECT_EQ(Find<QLineEdit>("FGrammar", "TextPa")->text(), "Sphere1 red");
  EXPECT_EQ(Find<QListWidget>("FGrammar", "List2")->currentItem()->text(), "Sphere1 red");
  EXPECT_EQ(Find<QLineEdit>("FGrammar", "Text5")->text(), "Sphere1 red");
}

TEST_F(Look, QuitClosesTheFrame) {
  QAction* quit = window.MenuItem("MQuit");
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(quit->text(), "Quit");
  EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  quit->trigger();
  EXPECT_FALSE(window.isVisible());
}

// The information box lays out only what is in view: a string of 16.7 M symbols shows at
// once, and the scroll bar reaches its end.
TEST_F(Look, ShowInfoShowsALongStringAtOnce) {
  std::string text(size_t{1} << 24, 'a');
  text.back() = 'Z';
  text[0] = '[';
  s.state.SystemString = std::move(text);
  window.MenuItem("MSI")->trigger();
  StringStrip* box = window.Canvas()->infoBox();
  ASSERT_TRUE(box->isVisible());
  QApplication::processEvents();
  EXPECT_TRUE(box->VisibleText().startsWith("[aaa"));
  EXPECT_LT(box->VisibleText().size(), 1000);  // what is drawn is what fits, not the string
  QScrollBar* bar = box->horizontalScrollBar();
  bar->setValue(bar->maximum());
  EXPECT_TRUE(box->VisibleText().endsWith("aZ"));
  box->grab();  // draws it
  Screenshot("show-info.png");
}

}  // namespace
}  // namespace veltrin::ui
