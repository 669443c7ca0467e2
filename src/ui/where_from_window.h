#pragma once
// "Where from": what the object Ctrl+clicked on the canvas is, and the passes and rules that
// made it, back to the axiom.

#include <QPlainTextEdit>
#include <QWidget>
#include <cstdint>

#include "studio/studio.h"

namespace veltrin::ui {

class WhereFromWindow : public QWidget {
  Q_OBJECT

 public:
  explicit WhereFromWindow(QWidget* parent = nullptr);
  void Show(const Studio& studio);
  QPlainTextEdit* text() const { return text_; }

 private:
  QPlainTextEdit* text_;
  uint64_t shown_ = ~uint64_t{0};
};

}  // namespace veltrin::ui
