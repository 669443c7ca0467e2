#pragma once
// FCanvas: the drawing surface's 840 x 680 pixels shown as they are, the eight origin labels at
// its corners and edge centres, the red origin marker and the information box; a cross marks
// the object picked in the 3D view or Ctrl+clicked for "Where from".

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "studio/studio.h"
#include "ui/string_strip.h"

namespace veltrin::ui {

class CanvasWindow : public QWidget {
  Q_OBJECT

 public:
  // released(label 1..8, left button) runs when a mouse button is released over a label.
  CanvasWindow(double dpi, std::function<void(int, bool)> released, QWidget* parent = nullptr);
  // Shows the studio's surface, marker and information box.
  void Show(const Studio& studio);
  // picked(x, y) runs at a Ctrl+click on the drawing, in canvas pixels (a plain click does nothing).
  void OnCtrlClick(std::function<void(double, double)> picked) { picked_ = std::move(picked); }
  QLabel* label(int k) const { return labels_[static_cast<size_t>(k - 1)]; }
  QWidget* marker() const { return marker_; }
  StringStrip* infoBox() const { return info_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage image_;  // wraps the surface's pixels; no copy
  uint64_t shownSurface_ = ~uint64_t{0};
  uint64_t shownInfo_ = ~uint64_t{0};
  std::array<QLabel*, 8> labels_{};
  QWidget* marker_ = nullptr;
  StringStrip* info_ = nullptr;
  // The object picked in the 3D view, marked by a cross over the drawing.
  std::optional<ScreenPoint> mark_;
  std::function<void(double, double)> picked_;
};

}  // namespace veltrin::ui
