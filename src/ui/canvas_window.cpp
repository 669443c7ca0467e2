/*
 * Builds the canvas window: a fixed-size widget that shows the drawing surface's pixels, captioned
 * labels at its edges and corners, a red origin marker and a hidden information strip. Show pulls
 * the studio's state into these. It rebuilds the picture only when the surface changed and
 * repaints only when something visible changed. paintEvent draws the picture and then a highlight
 * cross. A label's release reports the label's number, counting from 1, and whether the left
 * button was used. A Ctrl+left press goes to picked_.
 */
#include "ui/canvas_window.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/bytes.h"
#include "ui/layout.h"

namespace veltrin::ui {

namespace {

constexpr int kWidth = DrawingSurface::kWidth;
constexpr int kHeight = DrawingSurface::kHeight;
constexpr int kLabelWidth = 24;
constexpr int kLabelHeight = 16;

// A label that reports the mouse button released over it.
class OriginLabel : public QLabel {
 public:
  OriginLabel(const QString& caption, std::function<void(bool)> released, QWidget* parent)
      : QLabel(caption, parent), released_(std::move(released)) {}

 protected:
  // A release of any button fires the callback; the flag only tells whether it was the left one.
  void mouseReleaseEvent(QMouseEvent* event) override { released_(event->button() == Qt::LeftButton); }

 private:
  std::function<void(bool)> released_;
};

}  // namespace

CanvasWindow::CanvasWindow(double dpi, std::function<void(int, bool)> released, QWidget* parent) : QWidget(parent) {
  setObjectName("FCanvas");
  setAccessibleName("FCanvas");
  setAccessibleDescription("the drawing canvas");
  setFixedSize(kWidth, kHeight);
  for (size_t k = 0; k < kCanvasLabels.size(); ++k) {
    const CanvasLabel& entry = kCanvasLabels[k];
    auto* label = new OriginLabel(
        entry.caption, [released, k](bool left) { released(static_cast<int>(k) + 1, left); }, this);
    label->setObjectName(QString("Label%1").arg(k + 1));
    label->setAccessibleName(entry.caption);
    label->setAccessibleDescription(entry.description);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    label->setStyleSheet("background: rgb(192, 192, 192);");
    // At the edge or corner its step points to.
    label->setGeometry((entry.dx + 1) * (kWidth - kLabelWidth) / 2, (entry.dy + 1) * (kHeight - kLabelHeight) / 2,
                       kLabelWidth, kLabelHeight);
    labels_[k] = label;
  }
  marker_ = new QWidget(this);
  marker_->setObjectName("LXY");
  marker_->setAccessibleName("LXY");
  marker_->setAccessibleDescription("the origin marker");
  marker_->setAutoFillBackground(true);
  marker_->setStyleSheet("background: rgb(255, 0, 0);");
  marker_->resize(8, 8);
  info_ = new StringStrip(this);
  info_->setObjectName("Text1");
  info_->setAccessibleName("Text1");
  info_->setAccessibleDescription("the canvas's information box: the last expanded string");
  QFont font = info_->font();
  font.setPointSize(12);
  info_->setFont(font);
  info_->setGeometry(ToRect({9000, 480, 645, 11535}, dpi));
  // It stays hidden until Show finds InfoVisible set.
  info_->hide();
}

void CanvasWindow::Show(const Studio& studio) {
  const Raster& pixels = studio.surface.Visible();
  // The QImage wraps the surface's pixels without copying them. It must be rebuilt when the
  // revision changes or the buffer moves, and the constBits comparison catches a move. Rows are
  // three bytes per pixel.
  if (studio.surface.Revision() != shownSurface_ || image_.constBits() != reinterpret_cast<const uchar*>(pixels.data())) {
    shownSurface_ = studio.surface.Revision();
    image_ = QImage(reinterpret_cast<const uchar*>(pixels.data()), pixels.width(), pixels.height(),
                    pixels.width() * 3, QImage::Format_RGB888);
    update();
  }
  marker_->move(studio.canvas.MarkerLeft, studio.canvas.MarkerTop);
  // The text is set again only when the canvas revision changes, not on every Show.
  if (studio.canvas.Revision != shownInfo_) {
    shownInfo_ = studio.canvas.Revision;
    info_->SetText(studio.canvas.Text1);
  }
  info_->setVisible(studio.canvas.InfoVisible);
  const std::optional<ScreenPoint> mark = studio.canvasMark();
  // A repaint is asked for only when the mark appears, disappears or moves.
  if (mark.has_value() != mark_.has_value() || (mark && (mark->x != mark_->x || mark->y != mark_->y))) {
    mark_ = mark;
    update();
  }
}

void CanvasWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
  if (mark_) {
    // Drawn over the picture only: the surface's pixels stay as the walk left them.
    const QPointF c(mark_->x, mark_->y);
    painter.setPen(QPen(QColor(kViewHighlight.r, kViewHighlight.g, kViewHighlight.b), 2));
    painter.drawLine(c + QPointF(-7, -7), c + QPointF(7, 7));
    painter.drawLine(c + QPointF(-7, 7), c + QPointF(7, -7));
  }
}

void CanvasWindow::mousePressEvent(QMouseEvent* event) {
  // Only a left press with Ctrl held and a pick handler set is taken here. Every other press goes
  // on to QWidget.
  if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier) && picked_) {
    picked_(event->position().x(), event->position().y());
    return;
  }
  QWidget::mousePressEvent(event);
}

}  // namespace veltrin::ui
