// The walk on its own: a recording sink instead of a studio, canvas or files.

#include <gtest/gtest.h>

#include "turtle/interpreter.h"
#include "turtle/object_kinds.h"

namespace veltrin {
namespace {

struct Recorder final : WalkSink {
  std::vector<StepMark> marks;
  std::vector<PlacedObject> objects;
  void Mark(const StepMark& m) override { marks.push_back(m); }
  void Object(const PlacedObject& o) override { objects.push_back(o); }
};

struct NoFiles final : WalkHost {
  void OpenWalkFiles() override {}
  void CloseWalkFiles() override {}
  void SaveSubSystemEnded() override {}
};

TEST(WalkSink, TheWalkHandsOutItsObjectsAsRecords) {
  DesignState state;
  state.RulesA.ObjectKind = 1;   // sphere 1
  state.RulesB.ObjectKind = 12;  // cube 2
  state.ObjectKindP = 24;        // leaf
  state.DrawTo = 10000;
  TurtleMemory memory;
  CellBuffer cells;
  TextPane info;
  MessageStrip messages;
  RandomSource random;
  Recorder sink;
  NoFiles host;
  ViewSettings view;
  WalkContext context{state, memory, cells, info, messages, random, sink, host, view, {}, 1000};
  std::string text = "aFbcp";
  ASSERT_EQ(InterpretSystem(text, context).kind, WalkEnd::Kind::Done);

  // F moves without an object; c has no object of its own but still counts as one.
  ASSERT_EQ(sink.objects.size(), 4u);
  const std::vector<std::pair<char, int>> expected = {{'a', 1}, {'b', 12}, {'c', -1}, {'p', 24}};
  for (size_t k = 0; k < expected.size(); ++k) {
    const PlacedObject& o = sink.objects[k];
    EXPECT_EQ(o.symbol, expected[k].first);
    EXPECT_EQ(o.kind, expected[k].second);
    EXPECT_FALSE(o.fromSubSystem);
    EXPECT_EQ(o.size, 50);
  }
  EXPECT_EQ(sink.objects[1].stringPosition, 3u);
  EXPECT_EQ(sink.objects[0].end.x, 50);
  EXPECT_EQ(sink.objects[1].start.x, 100);  // after the F
  EXPECT_EQ(sink.objects[1].end.x, 150);
  EXPECT_EQ(sink.marks.size(), 5u);  // one path mark per step, F included
  EXPECT_EQ(ObjectColour(sink.objects[0]), (Rgb{255, 0, 0}));
  EXPECT_EQ(ObjectColour(sink.objects[1]), (Rgb{0, 255, 0}));
  EXPECT_EQ(ObjectColour(sink.objects[3]), (Rgb{50, 255, 10}));
  EXPECT_EQ(state.ObjectCounter, 4);
}

}  // namespace
}  // namespace veltrin
