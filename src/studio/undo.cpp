/*
 * Keeps the design's field texts as a snapshot and turns each difference from it into an undoable
 * step. Record compares fields with last_ position by position, so callers must pass the same
 * fields in the same order; a different count resets the history instead. Done steps sit in a
 * deque capped at kMaxSteps, which drops the oldest. A new step clears the redo stack. Undo and
 * Redo only move a step between the stacks and hand back texts, leaving last_ for the caller to
 * Sync.
 */
#include "studio/undo.h"

namespace veltrin {

void UndoHistory::Reset(ProjectFieldTexts fields) {
  done_.clear();
  undone_.clear();
  last_ = std::move(fields);
}

std::vector<std::string> UndoHistory::Record(ProjectFieldTexts fields) {
  Step step;
  std::vector<std::string> changed;
  if (fields.size() != last_.size()) {
    Reset(std::move(fields));
    return changed;
  }
  for (size_t k = 0; k < fields.size(); ++k) {
    if (fields[k].second != last_[k].second) step.push_back({fields[k].first, last_[k].second, fields[k].second});
  }
  last_ = std::move(fields);
  if (step.empty()) return changed;
  for (const Change& c : step) changed.push_back(c.key);
  undone_.clear();
  // A key typed into the same box again: one step per box edit, not per key.
  if (step.size() == 1 && !done_.empty() && done_.back().size() == 1 && done_.back()[0].key == step[0].key &&
      done_.back()[0].after == step[0].before && IsTypedField(step[0].key)) {
    // Returns changed even when merging, so callers see the edited key whether or not a new step
    // was made.
    done_.back()[0].after = std::move(step[0].after);
    // Typing back to the step's starting text leaves no net change, so the step is dropped. For
    // example, "ab" to "abc" and then back to "ab".
    if (done_.back()[0].after == done_.back()[0].before) done_.pop_back();
    return changed;
  }
  done_.push_back(std::move(step));
  if (done_.size() > kMaxSteps) done_.pop_front();
  return changed;
}

ProjectFieldTexts UndoHistory::Undo() {
  ProjectFieldTexts put;
  if (done_.empty()) return put;
  Step step = std::move(done_.back());
  done_.pop_back();
  for (const Change& c : step) put.emplace_back(c.key, c.before);
  undone_.push_back(std::move(step));
  return put;
}

ProjectFieldTexts UndoHistory::Redo() {
  ProjectFieldTexts put;
  if (undone_.empty()) return put;
  Step step = std::move(undone_.back());
  undone_.pop_back();
  for (const Change& c : step) put.emplace_back(c.key, c.after);
  done_.push_back(std::move(step));
  return put;
}

size_t UndoHistory::StepBytes() const {
  size_t bytes = 0;
  auto count = [&](const Step& step) {
    // Counts string lengths, not their capacities, plus one Change for each entry.
    for (const Change& c : step) bytes += sizeof(Change) + c.key.size() + c.before.size() + c.after.size();
  };
  for (const Step& s : done_) count(s);
  for (const Step& s : undone_) count(s);
  return bytes;
}

}  // namespace veltrin
