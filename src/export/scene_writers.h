#pragma once
// The object texts of the POV-Ray scene, the MaxScript and the STL file. Each appends whole
// lines (CR LF) to an open file; numbers are number text with "." as decimal point.

#include "common/text_file.h"
#include "common/vec3.h"

namespace veltrin {

// POV-Ray: every object text starts with an empty line.
void PovSphere(TextSink& f, int texture, double x, double y, double z, double size);
void PovBlobComponent(TextSink& f, int texture, double x, double y, double z, double size);
void PovCube(TextSink& f, int kind, const TurtleBox& corners);
void PovLadder(TextSink& f, int n, double x, double y, double z, double size, double a1, double a2, double a3);
void PovLine3D(TextSink& f, const Vec3& start, const Vec3& end, double size);
void PovLeaf(TextSink& f, const Vec3& start, const Vec3& end, double size, double a1, double a2, double a3);

// MaxScript.
void MaxSphere(TextSink& f, int material, double x, double y, double z, double size);
void MaxMeshCube(TextSink& f, int kind, const TurtleBox& corners);
void MaxLadder(TextSink& f, int n, double x, double y, double z, double size, double a1, double a2, double a3);
void MaxBox(TextSink& f, int n, double x, double y, double z, double size);

// STL: the twelve triangles of a walk's cube, in the box's corner order.
void StlWalkCube(TextSink& f, const TurtleBox& corners);
// STL: the twelve triangles of an axis-aligned cube of side s centred at c ("Save STL Cubes").
void StlCellCube(TextSink& f, const Vec3& c, double s);

}  // namespace veltrin
