/*
 * Sends the three rewriting buttons through one expansion path. runExpansion reads the FROM and TO
 * boxes, records the press, has a Rewriter expand the design, and on success stores the string and
 * hands it to walkOn. A deterministic result replaces the design's system string, while the other
 * two modes replace a separate last-other string. When a watcher is attached, a backup of the
 * design, cells, turtle and two boxes is taken before expanding. A cancelled expansion is rolled
 * back with restore, and a finished one keeps the replaced string in that backup.
 */
#include <algorithm>
// Actions of the Design palette: the three rewriting buttons and "input".

#include <utility>

#include "common/number_text.h"
#include "studio/studio.h"

namespace veltrin {

namespace {
constexpr size_t kInfoBoxLimit = 50000;  // longer strings are not put into the canvas info box
}

Status Studio::pressDeterministic() {
  settleWait();
  return runExpansion(ExpansionMode::Deterministic);
}
Status Studio::pressStochastic() {
  settleWait();
  return runExpansion(ExpansionMode::Stochastic);
}
Status Studio::pressContext() {
  settleWait();
  return runExpansion(ExpansionMode::Context);
}

Status Studio::runExpansion(ExpansionMode mode) {
  drew_ = true;  // what a press changes (TO, the random strings) is the drawing's, not a step
  generations.Shown = -1;
  // A LastPassIndex of -1 or lower gives 0 passes; otherwise the count is the index plus one.
  generations.Passes = std::max(state.LastPassIndex + 1, 0);
  // Without a watcher no backup is taken and backup stays null.
  std::shared_ptr<Backup> backup = watcher ? takeBackup() : nullptr;
  state.DrawFrom = LeadingNumber(display.Text2);
  // The text All gives TO as 10000; any other text is read as its leading number.
  state.DrawTo = display.Text4 == "All" ? 10000 : LeadingNumber(display.Text4);

  const RewriteSettings settings = ReadRewriteSettings(grammar, grammar);
  // The press is recorded before expanding but kept in press_ only once the expansion succeeds.
  PressRecord record = RecordPress(mode, state, settings, random);
  Rewriter rewriter(state, settings, random, messages, symbolLimit_);
  rewriter.WatchWith(watcher);
  Result<std::string> result = rewriter.Expand(mode);
  if (!result.ok()) {
    if (rewriter.Cancelled()) {
      pressCancelled_ = true;
      restore(*backup);
      messages.BreakLine();
      messages.PrintLine(result.error());
    }
    return Status::Fail(result.error());
  }

  const bool deterministic = mode == ExpansionMode::Deterministic;
  std::string& text = deterministic ? state.SystemString : lastOtherString_;
  // The old string comes back from the exchange and goes into the backup, so a later restore can
  // bring back what this press replaced.
  std::string previous = std::exchange(text, std::move(*result));
  if (backup) {
    (deterministic ? backup->systemString : backup->otherString) = std::move(previous);
    (deterministic ? backup->hasSystemString : backup->hasOtherString) = true;
  }
  lastWasDeterministic_ = deterministic;
  press_ = std::move(record);
  pressCancelled_ = false;
  // The object counter restarts at 0 for the walk of the new string.
  state.ObjectCounter = 0;

  // A string of 50000 characters or more leaves the info box with its previous text.
  if (text.size() < kInfoBoxLimit) canvas.Text1 = text;
  PendingRun pending;
  if (state.SaveSubSystem) {
    pending.subSystemSaved = saveSubSystemFile(deterministic ? grammar.SubNameText : grammar.TextSubS, text);
  }
  pending.lengthCuts = rewriter.LengthCuts();
  pending.backup = std::move(backup);
  // TO now shows the new string's length, and toByPress_ keeps that same text.
  display.Text4 = std::to_string(text.size());
  toByPress_ = display.Text4;
  return walkOn(text, std::move(pending));
}

std::shared_ptr<Studio::Backup> Studio::takeBackup() {
  auto b = std::make_shared<Backup>();
  // Copy the design without its long strings: move them out for the copy, then back.
  std::string system = std::move(state.SystemString);
  std::array<std::string, 2> slots = {std::move(state.Slots[0].SubSystemString),
                                      std::move(state.Slots[1].SubSystemString)};
  b->state = state;
  state.SystemString = std::move(system);
  state.Slots[0].SubSystemString = std::move(slots[0]);
  state.Slots[1].SubSystemString = std::move(slots[1]);
  b->lastWasDeterministic = lastWasDeterministic_;
  b->cells = cells;
  b->turtle = turtle;
  b->toBox = display.Text4;
  b->infoBox = canvas.Text1;
  return b;
}

void Studio::restore(Backup& b) {
  // The current long strings are set aside across the assignment, so the empty strings in the
  // backup's state do not replace them. The system string changes only when the backup saved one.
  std::string system = std::move(state.SystemString);
  std::array<std::string, 2> slots = {std::move(state.Slots[0].SubSystemString),
                                      std::move(state.Slots[1].SubSystemString)};
  state = b.state;
  state.Slots[0].SubSystemString = std::move(slots[0]);
  state.Slots[1].SubSystemString = std::move(slots[1]);
  state.SystemString = std::move(system);
  if (b.hasSystemString) state.SystemString = std::move(b.systemString);
  if (b.hasOtherString) lastOtherString_ = std::move(b.otherString);
  lastWasDeterministic_ = b.lastWasDeterministic;
  cells = b.cells;
  turtle = b.turtle;
  display.Text4 = b.toBox;
  canvas.Text1 = b.infoBox;
}

}  // namespace veltrin
