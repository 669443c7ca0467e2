#pragma once
// A read-only text area that shows a fixed text (the notes window): it takes the text again
// only when its revision moved.

#include <QPlainTextEdit>
#include <cstdint>
#include <string>

namespace veltrin::ui {

class TextView : public QPlainTextEdit {
  Q_OBJECT

 public:
  TextView(const QString& name, const QString& description, QWidget* parent = nullptr);
  // Shows text when revision differs from the one shown.
  void Show(uint64_t revision, const std::string& text);

 private:
  uint64_t shown_ = ~uint64_t{0};
};

}  // namespace veltrin::ui
