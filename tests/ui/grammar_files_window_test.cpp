// The Grammar window's file buttons and lists through their real widgets: the question before a
// grammar file is replaced, and lists that follow their folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

#include "shown_window.h"
#include "ui/palettes.h"

namespace veltrin::ui {
namespace {

using test::ReadFile;
using test::WriteFile;

struct GrammarFileWidgets : ShownWindow {
  void SetUp() override {
    ShownWindow::SetUp();
    window.MenuItem("MGrammar")->trigger();
  }
  std::filesystem::path Grammars(const std::string& name) { return s.home.Grammars() / name; }
  QListWidget* List(const char* name) { return Find<QListWidget>("FGrammar", name); }
  static QStringList Rows(QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
  }
  static QString Chosen(QListWidget* list) { return list->currentItem() ? list->currentItem()->text() : QString(); }
  void ClickRow(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
  }
  void TypeName(const char* text) {
    auto* box = Find<QLineEdit>("FGrammar", "Text11");
    box->selectAll();
    QTest::keyClicks(box, text);
  }
};

TEST_F(GrammarFileWidgets, SavingOverAFileAsksAndTheAnswerDecides) {
  WriteFile(Grammars("mine.cad"), "the user's own file\r\n");
  window.MenuItem("MGrammar")->trigger();
  ClickRow(List("File1"), "mine.cad");
  s.grammar.TextAxioma = "saved axiom";

  // The real question box: "No" keeps the file.
  QString asked;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    asked = box->text();
    QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
  });
  Click("FGrammar", "Command25");
  EXPECT_EQ(asked.toStdString(), "The grammar file " + Grammars("mine.cad").string() + " already exists. Replace it?");
  EXPECT_EQ(ReadFile(Grammars("mine.cad")), "the user's own file\r\n");
  EXPECT_EQ(s.grammar.ReplaceQuestion, "");

  // Yes replaces it; the list keeps it chosen and "Load grammar" loads what was saved.
  int questions = 0;
  AnswerGrammarQuestionsWith(window.Child("FGrammar"), [&](const QString&) { return ++questions > 0; });
  Click("FGrammar", "Command25");
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(ReadFile(Grammars("mine.cad")).substr(0, 13), "saved axiom\r\n");
  EXPECT_EQ(Chosen(List("File1")), "mine.cad");
  s.grammar.TextAxioma = "changed since";
  Click("FGrammar", "Command24");
  EXPECT_EQ(Find<QLineEdit>("FGrammar", "TextAxioma")->text(), "saved axiom");

  // A new name is written without a question and becomes the chosen file.
  TypeName("new.cad");
  Click("FGrammar", "Command25");
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(std::filesystem::exists(Grammars("new.cad")));
  EXPECT_EQ(Rows(List("File1")), (QStringList{"mine.cad", "new.cad"}));
  EXPECT_EQ(Chosen(List("File1")), "new.cad");
}

TEST_F(GrammarFileWidgets, TheListsFollowTheirFolder) {
  WriteFile(Grammars("b.cad"), "x");
  WriteFile(Grammars("gone.cad"), "x");
  window.MenuItem("MGrammar")->trigger();
  ClickRow(List("File1"), "b.cad");
  auto follows = [&](QListWidget* list, const QStringList& rows) {
    return QTest::qWaitFor([&] { return Rows(list) == rows; }, 5000);
  };
  // Files added and removed by another program, without leaving the window.
  WriteFile(Grammars("a.cad"), "x");
  WriteFile(Grammars("branch.sub"), "x");
  std::filesystem::remove(Grammars("gone.cad"));
  EXPECT_TRUE(follows(List("File1"), {"a.cad", "b.cad"})) << Rows(List("File1")).join(",").toStdString();
  EXPECT_TRUE(follows(List("File2"), {"branch.sub"})) << Rows(List("File2")).join(",").toStdString();
  EXPECT_EQ(Chosen(List("File1")), "b.cad");  // still chosen, one row lower
  ASSERT_NE(s.grammar.File1.SelectedName(), nullptr);
  EXPECT_EQ(*s.grammar.File1.SelectedName(), "b.cad");
  std::filesystem::remove(Grammars("b.cad"));
  EXPECT_TRUE(follows(List("File1"), {"a.cad"}));
  EXPECT_EQ(s.grammar.File1.SelectedName(), nullptr);
  Screenshot("grammar_files_followed.png");
}

}  // namespace
}  // namespace veltrin::ui
