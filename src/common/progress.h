#pragma once
// Progress and cancel for long actions (rewriting, the walk, the intersection check): the
// action names its phases and reports how far it is; the one who watches can ask it to stop.

#include <cstdint>
#include <limits>
#include <string_view>

namespace veltrin {

class ProgressObserver {
 public:
  virtual ~ProgressObserver() = default;
  // A new phase of the action: its text and the units of work it holds (0 when not known).
  virtual void Phase(std::string_view text, uint64_t total) = 0;
  // Units of the phase done so far; false asks the action to stop as soon as it can.
  virtual bool Continue(uint64_t done) = 0;
};

// What a hot loop holds: it asks the observer once per stride of units, so the loop pays one
// compare per unit. Without an observer it never asks.
class ProgressGate {
 public:
  explicit ProgressGate(ProgressObserver* observer, uint64_t stride = uint64_t{1} << 16)
      : observer_(observer), stride_(stride), next_(observer ? 0 : kNever) {}

  void Phase(std::string_view text, uint64_t total) {
    if (!observer_) return;
    observer_->Phase(text, total);
    next_ = 0;
  }
  // True once the observer has asked to stop.
  bool Cancelled(uint64_t done) { return done >= next_ && Ask(done); }
  bool WasCancelled() const { return cancelled_; }
  // The first count at which Cancelled asks the observer again: counts below it never ask.
  uint64_t NextAsk() const { return next_; }

 private:
  static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
  bool Ask(uint64_t done) {
    if (!cancelled_ && !observer_->Continue(done)) cancelled_ = true;
    next_ = cancelled_ ? 0 : done + stride_;
    return cancelled_;
  }

  ProgressObserver* observer_;
  uint64_t stride_;
  uint64_t next_;
  bool cancelled_ = false;
};

}  // namespace veltrin
