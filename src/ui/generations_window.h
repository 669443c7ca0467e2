#pragma once
// "Generations": a slider over the passes of the last press, and Play/Pause, which steps
// through them; each position draws that pass's design on the canvas.

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "studio/studio.h"

namespace veltrin::ui {

class GenerationsWindow : public QWidget {
  Q_OBJECT

 public:
  using Act = std::function<void(const std::function<void(Studio&)>&)>;
  GenerationsWindow(const Studio& studio, Act act, QWidget* parent = nullptr);
  void Show(const Studio& studio);
  QSlider* slider() const { return slider_; }
  QPushButton* play() const { return play_; }
  // Play steps a pass this often.
  static constexpr int kStepMs = 600;

 private:
  void Step();
  const Studio& studio_;
  Act act_;
  QSlider* slider_;
  QLabel* label_;
  QPushButton* play_;
  QTimer timer_;
  bool showing_ = false;  // the slider is being set from the studio, not by the user
};

}  // namespace veltrin::ui
