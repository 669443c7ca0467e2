#pragma once
// Shows a studio text pane (the message window, the Info window) as a list of its lines. The
// view asks the pane for the lines it paints and nothing else, so a listing of a million lines
// shows at once and the window never waits on it. Ctrl+C copies the selected lines.

#include <QAbstractListModel>
#include <QListView>
#include <cstdint>

#include "common/message_strip.h"

namespace veltrin::ui {

class PaneModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // Catches up with pane: new lines are inserted, a cleared pane starts the list again.
  void Follow(const TextPane& pane);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const TextPane* pane_ = nullptr;
  int rows_ = 0;
  uint64_t clears_ = ~uint64_t{0};
  uint64_t revision_ = ~uint64_t{0};
};

class PaneView : public QListView {
  Q_OBJECT

 public:
  PaneView(const QString& name, const QString& description, QWidget* parent = nullptr);
  void Show(const TextPane& pane) { model_.Follow(pane); }
  // Every line, joined with line ends.
  QString Text() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  PaneModel model_;
};

}  // namespace veltrin::ui
