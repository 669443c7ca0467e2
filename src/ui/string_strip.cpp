/*
 * Draws a long Latin-1 string on one line in a scroll area, laying out only the slice in view. The
 * scroll bar's value times step_ gives the first symbol shown. UpdateRange sets the bar from the
 * text length and Room, and runs again on new text and on each resize. paintEvent draws
 * VisibleText, Room symbols from First. Ctrl+C copies the whole string, and Home and End jump to
 * its ends.
 */
#include "ui/string_strip.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace veltrin::ui {

StringStrip::StringStrip(QWidget* parent) : QAbstractScrollArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  // Any scroll repaints the viewport, since what is drawn depends on the bar's value.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), [this] { viewport()->update(); });
}

void StringStrip::SetText(const std::string& text) {
  // The same text again keeps the current scroll position.
  if (text == text_) return;
  text_ = text;
  horizontalScrollBar()->setValue(0);
  UpdateRange();
  viewport()->update();
}

size_t StringStrip::Room() const {
  // The narrowest symbol decides, so the view is always filled; a few more for the kerning.
  const QFontMetrics metrics(font());
  int narrowest = metrics.horizontalAdvance(QLatin1Char('i'));
  for (char c : {'.', '[', ']', '\'', '|', 'l', ' '}) narrowest = std::min(narrowest, metrics.horizontalAdvance(QLatin1Char(c)));
  // A 400-pixel view whose narrowest symbol is 4 pixels holds 100, so Room gives 104; the max
  // guards against a zero width.
  return static_cast<size_t>(viewport()->width() / std::max(1, narrowest)) + 4;
}

void StringStrip::UpdateRange() {
  const size_t room = Room();
  // The bar stops with half a view left, so the end stays on screen: 1000 symbols with a room of
  // 104 stop at 948.
  const size_t last = text_.size() > room / 2 ? text_.size() - room / 2 : 0;  // the end stays in view
  // step_ grows by one for each INT_MAX of positions so that last / step_ fits in an int:
  // 3,000,000,000 gives a step of 2 and a maximum of 1,500,000,000.
  step_ = std::max<size_t>(1, last / INT_MAX + 1);
  QScrollBar* bar = horizontalScrollBar();
  bar->setRange(0, static_cast<int>(last / step_));
  bar->setSingleStep(1);
  bar->setPageStep(static_cast<int>(std::max<size_t>(1, room / 2 / step_)));
}

QString StringStrip::VisibleText() const {
  // Clamped so that a start past the end shows nothing rather than reading beyond the text.
  const size_t first = std::min(First(), text_.size());
  const size_t count = std::min(Room(), text_.size() - first);
  return QString::fromLatin1(text_.data() + first, static_cast<qsizetype>(count));
}

void StringStrip::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::Text));
  // Leaves a 3-pixel margin before the first symbol.
  const QRect room = viewport()->rect().adjusted(3, 0, 0, 0);
  painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, VisibleText());
}

void StringStrip::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateRange();
}

void StringStrip::keyPressEvent(QKeyEvent* event) {
  // The whole string to the clipboard, as a text box would copy it once all is selected.
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(QString::fromLatin1(text_.data(), static_cast<qsizetype>(text_.size())));
    return;
  }
  QScrollBar* bar = horizontalScrollBar();
  switch (event->key()) {
    case Qt::Key_Home: bar->setValue(bar->minimum()); return;
    case Qt::Key_End: bar->setValue(bar->maximum()); return;
    default: QAbstractScrollArea::keyPressEvent(event);
  }
}

}  // namespace veltrin::ui
