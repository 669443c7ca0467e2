#include "export/mesh_sink.h"

#include <cmath>
#include <cstdint>

#include "turtle/object_kinds.h"

namespace veltrin {

namespace {

// A flat box along a step: its length from start to end, width across it in the turtle's own
// plane (its Y side, else its X or Z side when the step runs along that one), thickness
// across both. Corners in the turtle box's order: step as X, width as Y, thickness as Z.
TurtleBox Plate(const Vec3& start, const Vec3& end, const TurtleBox& turtle, double width, double thickness) {
  TurtleBox box{};
  const Vec3 d = end - start;
  const double length = Length(d);
  if (!(length > 0) || !std::isfinite(length)) return box;  // flat: left out
  const Vec3 u = (1 / length) * d;
  Vec3 across;
  bool found = false;
  for (const Vec3& side : {turtle[3] - turtle[0], turtle[1] - turtle[0], turtle[0] - turtle[4]}) {
    const Vec3 p = side - Dot(side, u) * u;
    const double l = Length(p);
    if (std::isfinite(l) && l > 0.5 * Length(side)) {
      across = (1 / l) * p;
      found = true;
      break;
    }
  }
  if (!found) {
    // The turtle's box gives no direction (its size is 0): any line across the step.
    const Vec3 axis = std::fabs(u.x) <= std::fabs(u.y) && std::fabs(u.x) <= std::fabs(u.z) ? Vec3{1, 0, 0}
                      : std::fabs(u.y) <= std::fabs(u.z)                                     ? Vec3{0, 1, 0}
                                                                                             : Vec3{0, 0, 1};
    const Vec3 p = axis - Dot(axis, u) * u;
    across = (1 / Length(p)) * p;
  }
  const Vec3 w = (width / 2) * across;
  const Vec3 n = (thickness / 2) * Cross(u, across);
  box = {start - w + n, end - w + n, end + w + n, start + w + n, start - w - n, end - w - n, end + w - n, start + w - n};
  return box;
}

}  // namespace

void MeshSink::Object(const PlacedObject& o) {
  const size_t before = solids_.Count();
  AddSolid(o);
  if (solids_.Count() > before) {
    solids_.NoteOrigin({next_, o.stringPosition <= UINT32_MAX ? static_cast<uint32_t>(o.stringPosition) : UINT32_MAX,
                        o.symbol, static_cast<int8_t>(o.kind), o.fromSubSystem, static_cast<float>(o.size)});
  }
  if (!o.fromSubSystem) ++next_;
}

void MeshSink::AddSolid(const PlacedObject& o) {
  const KindInfo k = DescribeKind(o.kind);
  const Rgb colour = ObjectColour(o);
  const Vec3& c = o.end;
  switch (k.family) {
    case ObjectFamily::Sphere:
    case ObjectFamily::Blob: {
      const auto p = lift_.Round(c, o.size);
      solids_.AddSphere(k.family == ObjectFamily::Sphere ? SolidPart::Sphere : SolidPart::Blob, colour,
                        {c.x, c.y, p.z}, p.size / 2);
      break;
    }
    case ObjectFamily::Cube:
      solids_.AddBox(SolidPart::Cube, colour, lift_.Corners(c, o.box));
      break;
    case ObjectFamily::Ladder:
      solids_.AddBox(SolidPart::Ladder, colour, lift_.Corners(c, o.box));
      break;
    // A sub-system draws nothing for these kinds.
    case ObjectFamily::Custom:
      if (!o.fromSubSystem) solids_.AddBox(SolidPart::Custom, colour, lift_.Corners(c, o.box));
      break;
    case ObjectFamily::Leaf:
      if (!o.fromSubSystem) solids_.AddBox(SolidPart::Leaf, colour, Plate(o.start, c, o.box, o.size / 2, o.size / 40));
      break;
    case ObjectFamily::Line:
    case ObjectFamily::Line3D:
      if (!o.fromSubSystem) {
        solids_.AddBox(k.family == ObjectFamily::Line ? SolidPart::Line : SolidPart::Line3D, colour,
                       Plate(o.start, c, o.box, o.size / 10, o.size / 10));
      }
      break;
    default:
      break;
  }
}

}  // namespace veltrin
