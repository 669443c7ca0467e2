/*
 * Feeds a studio TextPane to a list view, one row per line. PaneModel remembers the pane,
 * revision, clear count and row count it last showed. Follow turns the change since then into a
 * reset, a changed last row or appended rows. data reads each line from the pane only when asked,
 * so only the rows being painted are converted. PaneView owns the model, shows it read-only with
 * extended selection, and copies the selected rows to the clipboard in row order.
 */
#include "ui/pane_view.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <algorithm>

#include "ui/bytes.h"

namespace veltrin::ui {

// The first call never returns early, because pane_ starts null; after that, the same pane at the
// same revision changes nothing.
void PaneModel::Follow(const TextPane& pane) {
  const bool other = pane_ != &pane;
  pane_ = &pane;
  if (!other && pane.Revision() == revision_) return;
  revision_ = pane.Revision();
  // The finished lines plus one for an open line: 10 finished lines and an open one give 11 rows.
  const int rows = static_cast<int>(pane.FinishedLines().size()) + (pane.OpenLine() ? 1 : 0);
  // A different pane, a new clear count or fewer rows cannot be shown by appending, so the model
  // resets; rows_ and clears_ change inside the reset so views never see a half-updated count.
  if (other || pane.Clears() != clears_ || rows < rows_) {
    beginResetModel();
    clears_ = pane.Clears();
    rows_ = rows;
    endResetModel();
    return;
  }
  // The last line shown may have been the open one: it may have grown or ended since.
  if (rows_ > 0) emit dataChanged(index(rows_ - 1), index(rows_ - 1));
  // Only rows past rows_ are new: going from 11 to 14 rows inserts rows 11 to 13.
  if (rows > rows_) {
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  }
}

// A flat list: any valid parent has no children.
int PaneModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant PaneModel::data(const QModelIndex& index, int role) const {
  // Only display and accessible text are answered; any other role, or no pane yet, gives an empty
  // value.
  if (!pane_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  const auto& lines = pane_->FinishedLines();
  const size_t row = static_cast<size_t>(index.row());
  if (row < lines.size()) return FromBytes(lines[row]);
  const std::string* open = pane_->OpenLine();
  // The row just after the finished lines is the open line; any row beyond it gives an empty
  // value.
  return open && row == lines.size() ? FromBytes(*open) : QVariant();
}

PaneView::PaneView(const QString& name, const QString& description, QWidget* parent) : QListView(parent) {
  setObjectName(name);
  setAccessibleName(name);
  setAccessibleDescription(description);
  setModel(&model_);
  setUniformItemSizes(true);  // every line is one row high: the view need not measure them
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QString PaneView::Text() const {
  QStringList lines;
  // Goes through data, so an open last line is included.
  for (int row = 0; row < model_.rowCount(); ++row) lines << model_.data(model_.index(row), Qt::DisplayRole).toString();
  return lines.join('\n');
}

void PaneView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QModelIndexList rows = selectionModel()->selectedRows();
    // selectedRows gives rows in selection order; sorting puts the copied lines in the order the
    // pane shows them.
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (const QModelIndex& row : rows) lines << row.data().toString();
    QApplication::clipboard()->setText(lines.join('\n'));
    return;
  }
  QListView::keyPressEvent(event);
}

}  // namespace veltrin::ui
