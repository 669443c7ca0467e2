/*
 * A pass viewer that reads the studio through a const reference and changes it only by handing
 * closures to act_. Moving the slider and each Play timer tick both end in showGeneration. Show
 * copies the studio's pass count and shown pass back into the widgets. While it does so it sets
 * showing_, so the value it copies in is not taken for a user move and sent back.
 */
#include "ui/generations_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace veltrin::ui {

GenerationsWindow::GenerationsWindow(const Studio& studio, Act act, QWidget* parent)
    : QWidget(parent), studio_(studio), act_(std::move(act)) {
  setObjectName("FGenerations");
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName("PassSlider");
  slider_->setAccessibleName("Pass");
  slider_->setAccessibleDescription("the pass whose design the canvas shows");
  slider_->setTickPosition(QSlider::TicksBelow);
  // A page step of 1 makes clicking the trough move one pass at a time.
  slider_->setPageStep(1);
  label_ = new QLabel(this);
  label_->setObjectName("PassLabel");
  label_->setAccessibleName("PassLabel");
  label_->setAccessibleDescription("the pass shown and the passes of the last press");
  play_ = new QPushButton("Play", this);
  play_->setObjectName("Play");
  play_->setAccessibleName("Play");
  play_->setAccessibleDescription("steps through the passes from the first, again and again");
  auto* row = new QHBoxLayout;
  row->addWidget(label_, 1);
  row->addWidget(play_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(slider_);
  layout->addLayout(row);
  connect(slider_, &QSlider::valueChanged, this, [this](int k) {
    // Set while Show moves the slider, so that change is not sent back to the studio as a new
    // request.
    if (showing_) return;
    act_([k](Studio& s) { (void)s.showGeneration(k); });
  });
  connect(play_, &QPushButton::clicked, this, [this] {
    if (timer_.isActive()) {
      timer_.stop();
    } else {
      // Step runs at once, so the first pass shows without waiting the 600 ms interval.
      timer_.start(kStepMs);
      Step();
    }
    play_->setText(timer_.isActive() ? "Pause" : "Play");
  });
  connect(&timer_, &QTimer::timeout, this, &GenerationsWindow::Step);
}

void GenerationsWindow::Step() {
  const int passes = studio_.generations.Passes;
  // A Shown below 0 (the whole press) or at the last pass starts again at 0; otherwise it moves on
  // by one. With Passes = 3, Shown 1 gives 2 and Shown 3 gives 0.
  const int next = studio_.generations.Shown < 0 || studio_.generations.Shown >= passes ? 0 : studio_.generations.Shown + 1;
  act_([next](Studio& s) { (void)s.showGeneration(next); });
}

void GenerationsWindow::Show(const Studio& studio) {
  showing_ = true;
  const int passes = studio.generations.Passes;
  slider_->setRange(0, passes);
  // A Shown below 0 stands for the press itself, which sits at the slider's far end, equal to
  // passes.
  slider_->setValue(studio.generations.Shown < 0 ? passes : studio.generations.Shown);
  showing_ = false;
  label_->setText(studio.generations.Shown < 0
                      ? QString("The press: %1 passes").arg(passes)
                      : QString("Pass %1 of %2").arg(studio.generations.Shown).arg(passes));
  // Once the window is no longer visible, a running Play stops and its button reads Play again.
  if (!studio.generations.Visible && timer_.isActive()) {
    timer_.stop();
    play_->setText("Play");
  }
}

}  // namespace veltrin::ui
