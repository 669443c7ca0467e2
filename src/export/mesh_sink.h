#pragma once
// The walk's sink that fills a MeshSolids store with the solids of the objects it draws.

#include "export/image_lift.h"
#include "export/mesh_solids.h"
#include "turtle/walk_sink.h"

namespace veltrin {

// A sink of the walk: the solid of every object the canvas draws as one, in its canvas colour.
// Spheres and blobs are spheres of the drawn radius (half the size); cubes, ladders and custom
// boxes their boxes; leaves thin flat plates along their step; lines and 3D lines thin square
// prisms between their ends. The image options lift and enlarge them as in the POV-Ray scene.
class MeshSink final : public WalkSink {
 public:
  MeshSink(const ImageLift& lift, MeshSolids& solids) : lift_(lift), solids_(solids) {}
  void Mark(const StepMark&) override {}
  void Object(const PlacedObject& object) override;

 private:
  const ImageLift& lift_;
  MeshSolids& solids_;
};

}  // namespace veltrin
