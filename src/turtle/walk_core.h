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
  explicit BranchStack(size_t capacity) : entries_(capacity) {}

  // The slot a [ fills, or nullptr when the stack is full and this [ is ignored.
  Saved* Open() {
    if (depth_ >= entries_.size()) {
      ++ignoredOpen_;
      return nullptr;
    }
    return &entries_[depth_++];
  }

  enum class Closed { Restored, IgnoredBranch, NoneOpen };
  // The frame a ] brings back, valid until the next Open; nullptr when there is none (why).
  const Saved* Close(Closed& why) {
    if (ignoredOpen_ > 0) {
      --ignoredOpen_;
      why = Closed::IgnoredBranch;
      return nullptr;
    }
    if (depth_ == 0) {
      why = Closed::NoneOpen;
      return nullptr;
    }
    why = Closed::Restored;
    return &entries_[--depth_];
  }

  void Clear() {
    depth_ = 0;
    ignoredOpen_ = 0;
  }

  // Whether a run of brackets that takes the depth down by lowest and up by highest at its
  // extremes can be counted without their frames: every [ fits and every ] finds a branch open.
  bool Fits(int lowest, int highest) const {
    const auto depth = static_cast<std::ptrdiff_t>(depth_);
    return ignoredOpen_ == 0 && depth + lowest >= 0 && depth + highest <= static_cast<std::ptrdiff_t>(entries_.size());
  }
  // Applies such a run, which changes the depth by change; the frames of the branches it opens
  // are filled in later with FillFrom.
  void Shift(int change) { depth_ = static_cast<size_t>(static_cast<std::ptrdiff_t>(depth_) + change); }
  // Gives every open branch from the k-th on the frame saved.
  void FillFrom(size_t k, const Saved& saved) {
    for (; k < depth_; ++k) entries_[k] = saved;
  }
  size_t Depth() const { return depth_; }

 private:
  std::vector<Saved> entries_;
  size_t depth_ = 0;
  size_t ignoredOpen_ = 0;
};

// The turtle's three axes as marks from where it stands: X green, Y red, Z blue.
inline void MarkTips(WalkSink& sink, const TurtlePose& pose) {
  sink.Mark({pose.position, pose.tipX, 0, 255, 0});
  sink.Mark({pose.position, pose.tipY, 255, 0, 0});
  sink.Mark({pose.position, pose.tipZ, 0, 0, 255});
}

}  // namespace veltrin
