/*
 * Shows the studio's where-from lines as read-only, unwrapped text, and rebuilds that text only
 * when the studio's revision of those lines has changed since the last Show.
 */
#include "ui/where_from_window.h"

#include <QVBoxLayout>

namespace veltrin::ui {

WhereFromWindow::WhereFromWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("FWhereFrom");
  text_ = new QPlainTextEdit(this);
  text_->setObjectName("WhereFromText");
  text_->setAccessibleName("Where from");
  text_->setAccessibleDescription("the object and the passes and rules that made it");
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(text_);
}

void WhereFromWindow::Show(const Studio& studio) {
  // shown_ starts at all ones, so the first Show fills the text unless the revision happens to be
  // that value; later calls with an unchanged revision leave the text untouched.
  if (studio.whereFrom.Revision == shown_) return;
  shown_ = studio.whereFrom.Revision;
  QString all;
  for (const std::string& line : studio.whereFrom.Lines) all += QString::fromStdString(line) + "\n";
  text_->setPlainText(all);
}

}  // namespace veltrin::ui
