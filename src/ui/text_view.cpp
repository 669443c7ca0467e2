/*
 * A read-only, unwrapped text area that reloads only when the revision differs; the all-ones
 * starting value makes the first Show load.
 */
#include "ui/text_view.h"

#include "ui/bytes.h"

namespace veltrin::ui {

TextView::TextView(const QString& name, const QString& description, QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(name);
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setAccessibleName(name);
  setAccessibleDescription(description);
}

void TextView::Show(uint64_t revision, const std::string& text) {
  if (revision == shown_) return;
  shown_ = revision;
  setPlainText(FromBytes(text));
}

}  // namespace veltrin::ui
