#pragma once
// Undo and redo of the design: each step keeps only the project fields an action changed,
// their texts before and after, so a step costs memory in proportion to what it changed.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "studio/project.h"

namespace veltrin {

class UndoHistory {
 public:
  static constexpr size_t kMaxSteps = 500;

  // Starts again from fields, with nothing to undo or redo.
  void Reset(ProjectFieldTexts fields);
  // The fields after an action: what changed since the last call becomes a step. Typing on in
  // the same box adds to the step of its first key.
  // Returns the keys that changed.
  std::vector<std::string> Record(ProjectFieldTexts fields);
  bool CanUndo() const { return !done_.empty(); }
  bool CanRedo() const { return !undone_.empty(); }
  // The last step's fields as they were before it (Undo) or after it (Redo), to be put back;
  // the caller then calls Sync with the fields as they stand.
  ProjectFieldTexts Undo();
  ProjectFieldTexts Redo();
  // Takes fields as the state after an undo or redo, without making a step.
  void Sync(ProjectFieldTexts fields) { last_ = std::move(fields); }
  size_t Steps() const { return done_.size(); }
  // The memory the steps hold (their keys and texts).
  size_t StepBytes() const;

 private:
  struct Change {
    std::string key, before, after;
  };
  using Step = std::vector<Change>;
  std::deque<Step> done_;
  std::vector<Step> undone_;
  ProjectFieldTexts last_;
};

}  // namespace veltrin
