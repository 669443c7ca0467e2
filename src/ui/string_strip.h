#pragma once
// The canvas's information box: one line of symbols, as long as a string may grow, with a
// horizontal scroll bar. Only the part in view is laid out, so a string of hundreds of
// millions of symbols shows and scrolls at once; the scroll bar counts symbols.

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <string>

namespace veltrin::ui {

class StringStrip : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit StringStrip(QWidget* parent = nullptr);
  // Shows text (one byte, one Latin-1 symbol) from its start.
  void SetText(const std::string& text);
  const std::string& Text() const { return text_; }
  // The symbols in view, as the box draws them.
  QString VisibleText() const;
  // Where the view starts: the position of its first symbol, from 0.
  size_t First() const { return static_cast<size_t>(horizontalScrollBar()->value()) * step_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateRange();
  // How many symbols fit into the view at the narrowest symbol's width, and one more.
  size_t Room() const;

  std::string text_;
  size_t step_ = 1;  // symbols per scroll-bar unit: the bar's range is an int
};

}  // namespace veltrin::ui
