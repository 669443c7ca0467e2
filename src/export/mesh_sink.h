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
  // firstNumber: the number of the first object the walk hands out (the drawing range's start),
  // for the solids' origins.
  MeshSink(const ImageLift& lift, MeshSolids& solids, uint32_t firstNumber = 0)
      : lift_(lift), solids_(solids), next_(firstNumber) {}
  void Mark(const StepMark&) override {}
  void Object(const PlacedObject& object) override;

 private:
  void AddSolid(const PlacedObject& object);
  const ImageLift& lift_;
  MeshSolids& solids_;
  uint32_t next_;  // the number of the next object of the walked string
};

}  // namespace veltrin
