#pragma once
// Watches the studio's long actions for the window: once an action has run for a moment, a
// progress dialog shows its phase, how far it is and a Cancel button (Esc cancels too). While
// it runs the windows keep repainting, and the dialog holds every other input off, so nothing
// re-enters the studio in the middle of an action.

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include "common/progress.h"

namespace veltrin::ui {

class BusyWatch : public ProgressObserver {
 public:
  explicit BusyWatch(QWidget* parent) : parent_(parent) {}
  ~BusyWatch() override;

  // An action starts; End hides the dialog when it ends.
  void Begin();
  void End();
  // How long an action runs before the dialog shows (half a second; tests set 0).
  void SetDelay(int milliseconds) { delay_ = milliseconds; }
  QProgressDialog* Dialog() const { return dialog_; }

  void Phase(std::string_view text, uint64_t total) override;
  bool Continue(uint64_t done) override;

 private:
  QWidget* parent_;
  int delay_ = 500;
  QElapsedTimer clock_, pumped_;
  QPointer<QProgressDialog> dialog_;
  QString phase_;
  uint64_t total_ = 0;
  bool newPhase_ = false;
  bool cancelled_ = false;
};

}  // namespace veltrin::ui
