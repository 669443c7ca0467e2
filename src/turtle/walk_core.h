#pragma once
// What the main walk and a sub-system copy share beyond the step itself: the branch stack and
// the marks of the turtle's own axes.

#include <cstddef>
#include <vector>

#include "turtle/geometry.h"
#include "turtle/walk_sink.h"

namespace veltrin {

// "[" saves a frame, "]" brings the last one back. A "[" past the stack's capacity is ignored
// together with its "]"; a "]" with no branch open is ignored.
template <class Saved>
class BranchStack {
 public:
  explicit BranchStack(size_t capacity) : capacity_(capacity) { entries_.reserve(capacity); }

  // False when the stack is full and this [ is ignored.
  bool Open(const Saved& saved) {
    if (entries_.size() >= capacity_) {
      ++ignoredOpen_;
      return false;
    }
    entries_.push_back(saved);
    return true;
  }

  enum class Closed { Restored, IgnoredBranch, NoneOpen };
  // Takes the last saved frame off into out when there is one.
  Closed Close(Saved& out) {
    if (ignoredOpen_ > 0) {
      --ignoredOpen_;
      return Closed::IgnoredBranch;
    }
    if (entries_.empty()) return Closed::NoneOpen;
    out = entries_.back();
    entries_.pop_back();
    return Closed::Restored;
  }

  void Clear() {
    entries_.clear();
    ignoredOpen_ = 0;
  }

 private:
  std::vector<Saved> entries_;
  size_t capacity_;
  size_t ignoredOpen_ = 0;
};

// The turtle's three axes as marks from where it stands: X green, Y red, Z blue.
inline void MarkTips(WalkSink& sink, const TurtlePose& pose) {
  sink.Mark({pose.position, pose.tipX, 0, 255, 0});
  sink.Mark({pose.position, pose.tipY, 255, 0, 0});
  sink.Mark({pose.position, pose.tipZ, 0, 0, 255});
}

}  // namespace veltrin
