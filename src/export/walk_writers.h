#pragma once
// The writers of a walk's files, each a sink of the walk's placed objects: the POV-Ray scene,
// the MaxScript and the STL file of cubes. The studio attaches those it wants.

#include "export/image_lift.h"
#include "export/walk_files.h"
#include "turtle/walk_sink.h"

namespace veltrin {

// Object texts into the POV-Ray scene: blob components into its blob block, the rest after it.
class PovSceneWriter final : public WalkSink {
 public:
  PovSceneWriter(const ImageLift& lift, WalkFiles& files) : lift_(lift), files_(files) {}
  void Mark(const StepMark&) override {}
  void Object(const PlacedObject& object) override;

 private:
  const ImageLift& lift_;
  WalkFiles& files_;
};

class MaxScriptWriter final : public WalkSink {
 public:
  MaxScriptWriter(const ImageLift& lift, WalkFiles& files) : lift_(lift), files_(files) {}
  void Mark(const StepMark&) override {}
  void Object(const PlacedObject& object) override;

 private:
  const ImageLift& lift_;
  WalkFiles& files_;
};

// One cube per object of the main walk, whatever its kind (a sub-system's copies add none).
class WalkStlWriter final : public WalkSink {
 public:
  WalkStlWriter(const ImageLift& lift, WalkFiles& files) : lift_(lift), files_(files) {}
  void Mark(const StepMark&) override {}
  void Object(const PlacedObject& object) override;

 private:
  const ImageLift& lift_;
  WalkFiles& files_;
};

}  // namespace veltrin
