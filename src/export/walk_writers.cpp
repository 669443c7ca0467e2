/*
 * Turns each placed object of a walk into its text for the POV-Ray scene, the MaxScript or the STL
 * file. The choice is by the family DescribeKind gives for the object's kind. x and y come from
 * the object's end point, while z, size and corners come through lift_. Objects copied from a
 * sub-system add no STL cube and no custom, leaf or line object.
 */
#include "export/walk_writers.h"

#include "export/scene_writers.h"
#include "turtle/object_kinds.h"

namespace veltrin {

void PovSceneWriter::Object(const PlacedObject& o) {
  // Scene() is None when the file could not be opened, so the object is dropped.
  if (files_.Scene() != SceneKind::Pov) return;  // the scene could not be opened
  const KindInfo k = DescribeKind(o.kind);
  const Vec3& c = o.end;
  // sceneObjects() may be the spill buffer while a blob block is open. Blob components go straight
  // to the scene so that they land inside the block.
  TextSink& scene = files_.sceneObjects();
  switch (k.family) {
    case ObjectFamily::Sphere: {
      const auto p = lift_.Round(c, o.size);
      PovSphere(scene, k.member, c.x, c.y, p.z, p.size);
      break;
    }
    case ObjectFamily::Blob: {
      const auto p = lift_.Round(c, o.size);
      PovBlobComponent(files_.scene(), k.member, c.x, c.y, p.z, p.size);
      break;
    }
    case ObjectFamily::Cube:
      PovCube(scene, o.kind, lift_.Corners(c, o.box));
      break;
    case ObjectFamily::Ladder:
      // Ladder members above 3 write nothing to the POV-Ray scene.
      if (k.member <= 3) {
        const auto p = lift_.Boxed(c, o.size);
        PovLadder(scene, k.member, c.x, c.y, p.z, p.size, o.turnX, o.turnY, o.turnZ);
      }
      break;
    case ObjectFamily::Custom:
      // POV-Ray has no custom box: it takes the cube that stands for it on the canvas.
      if (!o.fromSubSystem) PovCube(scene, 12 + k.member, lift_.Corners(c, o.box));
      break;
    case ObjectFamily::Leaf:
      if (!o.fromSubSystem) PovLeaf(scene, o.start, c, o.size, o.turnX, o.turnY, o.turnZ);
      break;
    case ObjectFamily::Line3D:
      if (!o.fromSubSystem) PovLine3D(scene, o.start, c, o.size);
      break;
    default:
      break;
  }
}

void MaxScriptWriter::Object(const PlacedObject& o) {
  if (files_.Scene() != SceneKind::Max) return;
  const KindInfo k = DescribeKind(o.kind);
  const Vec3& c = o.end;
  TextSink& script = files_.sceneObjects();
  switch (k.family) {
    case ObjectFamily::Sphere:
    case ObjectFamily::Blob: {  // MaxScript has no blobs: a blob is written as its sphere
      const auto p = lift_.Round(c, o.size);
      // The material index is one more than the family member.
      MaxSphere(script, k.member + 1, c.x, c.y, p.z, p.size);
      break;
    }
    case ObjectFamily::Cube:
      MaxMeshCube(script, o.kind, lift_.Corners(c, o.box));
      break;
    case ObjectFamily::Ladder: {
      const auto p = lift_.Boxed(c, o.size);
      MaxLadder(script, k.member, c.x, c.y, p.z, p.size, o.turnX, o.turnY, o.turnZ);
      break;
    }
    case ObjectFamily::Custom:
      if (!o.fromSubSystem) {
        const auto p = lift_.Boxed(c, o.size);
        MaxBox(script, k.member, c.x, c.y, p.z, p.size);
      }
      break;
    default:
      break;
  }
}

void WalkStlWriter::Object(const PlacedObject& o) {
  // An STL file that failed to open, or that was left out, takes no cubes.
  if (o.fromSubSystem || !files_.stl().IsOpen()) return;
  files_.AddStlCube(lift_.Corners(o.end, o.box));
}

}  // namespace veltrin
