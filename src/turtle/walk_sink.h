#pragma once
// What a walk hands out: the path marks of its steps and one plain record per placed object.
// The walk knows nothing of canvases or files; whoever wants its output attaches a sink.

#include <cstddef>
#include <vector>

#include "common/vec3.h"

namespace veltrin {

// A mark of the path: a segment from `from` to `to` with a small circle at `to`, in a colour
// (the circle's blue raised by 20).
struct StepMark {
  Vec3 from, to;
  int r = 0, g = 0, b = 0;
};

// One object the walk places.
struct PlacedObject {
  char symbol = 0;  // a, b, c, d, e, p or g
  int kind = -1;    // its object kind 0..25 (of the slot in a sub-system); -1 for c, d, e
  Vec3 start, end;  // the step; the object sits at its end
  TurtleBox box;    // the turtle's box at the end of the step
  double size = 0;  // the size it is drawn with
  double turnX = 0, turnY = 0, turnZ = 0;
  size_t stringPosition = 0;  // from 1, in the walked string (0 inside a sub-system)
  bool fromSubSystem = false;
};

class WalkSink {
 public:
  virtual ~WalkSink() = default;
  virtual void Mark(const StepMark& mark) = 0;
  // Objects inside the drawing range (and every sub-system object).
  virtual void Object(const PlacedObject& object) = 0;
};

// Hands everything to several sinks, in the order they were added.
class SinkFanOut final : public WalkSink {
 public:
  void Add(WalkSink& sink) { sinks_.push_back(&sink); }
  void Mark(const StepMark& mark) override {
    for (WalkSink* s : sinks_) s->Mark(mark);
  }
  void Object(const PlacedObject& object) override {
    for (WalkSink* s : sinks_) s->Object(object);
  }

 private:
  std::vector<WalkSink*> sinks_;
};

}  // namespace veltrin
