/*
 * Draws the walk's marks and placed objects on the drawing surface alone, with no export, as a
 * WalkSink: Mark and Object route each item to one of four rasterizers, and all points pass
 * through ProjectPoint with the view settings and the design's projection mode. Heights from the
 * ImageLift raise spheres and cube corners. The end of the last drawn segment is remembered, so a
 * segment that starts where the previous one ended reuses its screen point.
 */
#include "render/canvas_painter.h"

#include <cmath>

namespace veltrin {

void CanvasPainter::Mark(const StepMark& m) {
  DrawSegment(m.from, m.to, m.r, m.g, m.b);
}

void CanvasPainter::DrawSegment(const Vec3& start, const Vec3& end, int r, int g, int b) {
  const ScreenPoint e = Project(end);
  // The end dot has radius 3, a little bluer than the line (b + 20, clamped).
  surface_.DrawCircle(e.x, e.y, 3, ClampRgb(r, g, b + 20));
  // The cache is read before it is overwritten with this segment's end, so only a start equal bit
  // for bit to the previous end reuses it.
  const ScreenPoint s = SameBits(start, lastEnd_) ? lastEndOnScreen_ : Project(start);
  lastEnd_ = end;
  lastEndOnScreen_ = e;
  surface_.DrawLine(s.x, s.y, e.x, e.y, ClampRgb(r, g, b));
}

void CanvasPainter::DrawSphere(const Vec3& c, Rgb colour, double size) {
  // The centre is raised by the lifted height, sampled with divisor 11.
  const double h = lift_.Height(c, 11);
  const ScreenPoint centre = Project({c.x, c.y, c.z + h});
  double radius = 0;
  // The radius is half the on-screen length of size measured along whichever design axis shows
  // across the screen in this view: z along screen x for Y, y along screen x for X, y along screen
  // y otherwise.
  switch (view_.ViewAxis) {
    case 'Y':
      radius = std::fabs(Project({c.x, c.y, c.z + size + h}).x - centre.x) / 2;
      break;
    case 'X':
      radius = std::fabs(Project({c.x, c.y + size, c.z + h}).x - centre.x) / 2;
      break;
    default:
      radius = std::fabs(Project({c.x, c.y + size, c.z + h}).y - centre.y) / 2;
      break;
  }
  surface_.DrawCircle(centre.x, centre.y, lift_.AffectSize() ? radius + h / 2 : radius, colour);
}

void CanvasPainter::DrawCube(const Vec3& centre, const TurtleBox& corners, Rgb colour) {
  // The corners come back from the lift already raised or scaled, so the edges join the adjusted
  // corners.
  const TurtleBox k = lift_.Corners(centre, corners);
  // Corners 0-3 and 4-7 form two rings of four, and each corner i is joined to i + 4.
  static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : kEdges) {
    const ScreenPoint a = Project(k[static_cast<size_t>(e[0])]);
    const ScreenPoint b = Project(k[static_cast<size_t>(e[1])]);
    surface_.DrawLine(a.x, a.y, b.x, b.y, colour);
  }
}

void CanvasPainter::DrawLeaf(const Vec3& end, double size, Rgb colour) {
  // The circle's radius is half the screen width of size laid along x at the end point.
  const ScreenPoint e = Project(end);
  const ScreenPoint side = Project({end.x + size, end.y, end.z});
  surface_.DrawCircle(e.x, e.y, std::fabs(e.x - side.x) / 2, ClampRgb(colour.r, colour.g, colour.b + 20));
}

void CanvasPainter::Object(const PlacedObject& o) {
  const KindInfo k = DescribeKind(o.kind);
  const Rgb colour = ObjectColour(o);
  const Vec3& end = o.end;
  // A sub-system's copies draw spheres, blobs, cubes and ladders, with no path segment.
  if (o.fromSubSystem) {
    switch (k.family) {
      case ObjectFamily::Sphere:
      case ObjectFamily::Blob:
        DrawSphere(end, colour, o.size);
        break;
      case ObjectFamily::Cube:
      case ObjectFamily::Ladder:
        DrawCube(end, o.box, colour);
        break;
      default:
        break;
    }
    return;
  }
  // Lines get a fixed dark segment, spheres a fixed grey segment plus the sphere, custom objects
  // their box, and 3D lines a segment in the object's own colour.
  switch (k.family) {
    case ObjectFamily::Line:
      DrawSegment(o.start, end, 10, 20, 20);
      break;
    case ObjectFamily::Sphere:
      DrawSegment(o.start, end, 70, 80, 80);
      DrawSphere(end, colour, o.size);
      break;
    case ObjectFamily::Blob:
      DrawSphere(end, colour, o.size);
      break;
    case ObjectFamily::Cube:
    case ObjectFamily::Ladder:
    case ObjectFamily::Custom:
      DrawCube(end, o.box, colour);
      break;
    case ObjectFamily::Leaf:
      DrawLeaf(end, o.size, colour);
      break;
    case ObjectFamily::Line3D:
      DrawSegment(o.start, end, colour.r, colour.g, colour.b);
      break;
    default:
      break;
  }
}

}  // namespace veltrin
