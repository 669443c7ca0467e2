#include "ui/busy_watch.h"

#include <QApplication>

#include "ui/bytes.h"

namespace veltrin::ui {

namespace {
constexpr int kPumpMs = 40;  // how often the windows repaint while an action runs
constexpr int kSteps = 1000;
}  // namespace

BusyWatch::~BusyWatch() { delete dialog_; }

void BusyWatch::Begin() {
  clock_.start();
  pumped_.start();
  cancelled_ = false;
  phase_.clear();
  total_ = 0;
  newPhase_ = false;
}

void BusyWatch::End() {
  if (dialog_) dialog_->hide();
}

void BusyWatch::Phase(std::string_view text, uint64_t total) {
  phase_ = FromBytes(std::string(text));
  total_ = total;
  newPhase_ = true;  // the next check shows it at once
  if (dialog_) dialog_->setLabelText(phase_);
}

bool BusyWatch::Continue(uint64_t done) {
  if (cancelled_) return false;
  const bool late = clock_.isValid() && clock_.elapsed() >= delay_;
  bool fresh = false;
  if (late && (!dialog_ || !dialog_->isVisible())) {
    if (!dialog_) {
      dialog_ = new QProgressDialog(parent_);
      dialog_->setObjectName("Busy");
      dialog_->setWindowTitle("Veltrin 2.4");
      dialog_->setAccessibleName("Progress");
      dialog_->setAccessibleDescription("the phase of the action under way; Cancel stops it");
      dialog_->setCancelButtonText("Cancel");
      dialog_->setWindowModality(Qt::ApplicationModal);
      dialog_->setAutoReset(false);
      dialog_->setAutoClose(false);
      dialog_->setMinimumDuration(0);
      QObject::connect(dialog_, &QProgressDialog::canceled, [this] { cancelled_ = true; });
    }
    dialog_->setLabelText(phase_);
    dialog_->show();
    fresh = true;
  }
  if (!fresh && !newPhase_ && pumped_.elapsed() < kPumpMs) return !cancelled_;
  newPhase_ = false;
  pumped_.restart();
  if (dialog_ && dialog_->isVisible()) {
    if (total_ > 0) {
      dialog_->setRange(0, kSteps);
      dialog_->setValue(static_cast<int>(std::min<uint64_t>(done, total_) * kSteps / total_));
    } else {
      dialog_->setRange(0, 0);  // how far is not known: a busy bar
    }
    // The dialog is modal: the other windows take no input while it shows.
    QApplication::processEvents();
  } else {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  return !cancelled_;
}

}  // namespace veltrin::ui
