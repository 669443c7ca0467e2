#pragma once
// The object kinds 0..25 and their colours on the canvas, in one place: every output that
// dispatches by kind asks here.

#include "common/raster.h"
#include "turtle/walk_sink.h"

namespace veltrin {

enum class ObjectFamily { None, Line, Sphere, Blob, Cube, Ladder, Custom, Leaf, Line3D };

struct KindInfo {
  ObjectFamily family = ObjectFamily::None;
  int member = 0;  // 1..5 within spheres, blobs, cubes and ladders; 1..3 within custom boxes
};

// 0 Line, 1..5 spheres, 6..10 blobs, 11..15 cubes, 16..20 ladders, 21..23 custom boxes,
// 24 leaf, 25 Line3D; anything else is no object.
KindInfo DescribeKind(int kind);

// The colour of member n (1..5) of the sphere, blob and cube families.
Rgb FamilyColour(int n);

// The colour the canvas gives an object (a sub-system's objects have colours of their own).
Rgb ObjectColour(const PlacedObject& object);

}  // namespace veltrin
