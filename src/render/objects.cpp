/*
 * Draws the same object families as the canvas painter and writes each object to the open exports
 * while drawing it: POV-Ray scene text when ExportPov is set and the scene kind is Pov, MAXScript
 * when ExportMaxScript is set and the kind is Max, and STL cube facets when the STL file is open.
 * Pov() and Max() read the flags and files anew on every call. Exported positions and sizes use a
 * height from the bitmap, raising z with AffectZBuffer and growing size with AffectSize. Some
 * draws are wrapped in ExportPause scopes, and their export is written right after by
 * BlobComponent, ExportLadder or ExportCustom.
 */
#include "render/objects.h"

#include <cmath>

#include "common/number_text.h"
#include "export/scene_writers.h"

namespace veltrin {

TextSink* ObjectDrawer::Pov() {
  // Both the flag and the open scene kind must agree; with no file set, nothing is exported.
  return state_.ExportPov && files_ && files_->Scene() == SceneKind::Pov ? &files_->sceneObjects() : nullptr;
}

TextSink* ObjectDrawer::Max() {
  return state_.ExportMaxScript && files_ && files_->Scene() == SceneKind::Max ? &files_->sceneObjects() : nullptr;
}

double ObjectDrawer::SampleHeight(const Vec3& p, double divisor) const {
  // No height without the bitmap option and an image; divisor is 11 for spheres, cubes and blobs
  // and 10 for ladders and custom objects.
  if (!state_.BitmapZBuffer || !image_) return 0;
  return veltrin::SampleHeight(*image_, view_, state_.ProjectionMode, p, divisor);
}

void ObjectDrawer::DrawSegment(const Vec3& start, const Vec3& end, int r, int g, int b) {
  const ScreenPoint e = Project(end);
  surface_.DrawCircle(e.x, e.y, 3, ClampRgb(r, g, b + 20));
  // Unlike the canvas painter, the start is projected afresh for every segment.
  const ScreenPoint s = Project(start);
  surface_.DrawLine(s.x, s.y, e.x, e.y, ClampRgb(r, g, b));
}

void ObjectDrawer::DrawLine3D(const Vec3& start, const Vec3& end, Rgb colour) {
  DrawSegment(start, end, colour.r, colour.g, colour.b);
  if (TextSink* pov = Pov()) PovLine3D(*pov, start, end, state_.Size);
}

void ObjectDrawer::DrawSphere(int n, const Vec3& c, Rgb colour, double size) {
  const double h = SampleHeight(c, 11);
  const ScreenPoint centre = Project({c.x, c.y, c.z + h});
  double radius = 0;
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
  surface_.DrawCircle(centre.x, centre.y, state_.AffectSize ? radius + h / 2 : radius, colour);
  // The export follows the lift options: z rises by h with AffectZBuffer and size grows by h / 3
  // with AffectSize, while the drawn circle grows by h / 2.
  const double z = state_.AffectZBuffer ? c.z + h : c.z;
  const double s = state_.AffectSize ? size + h / 3 : size;
  if (TextSink* pov = Pov()) PovSphere(*pov, n, c.x, c.y, z, s);
  // The MAXScript sphere gets number n + 1, the POV sphere n.
  if (TextSink* max = Max()) MaxSphere(*max, n + 1, c.x, c.y, z, s);
}

TurtleBox ObjectDrawer::LiftedCorners(const Vec3& centre, const TurtleBox& corners) {
  const double h = SampleHeight(centre, 11);
  TurtleBox k = corners;
  // The box is scaled about its unlifted centre by 1 + h / 75 (h = 15 gives 1.2) before all
  // corners are raised, and these same corners serve drawing, POV, MAXScript and STL.
  if (state_.AffectSize) ScaleBox(centre, 1 + h / 75, k);
  if (state_.AffectZBuffer) {
    for (Vec3& c : k) c.z += h;
  }
  return k;
}

void ObjectDrawer::DrawCube(int kind, const Vec3& centre, const TurtleBox& corners, Rgb colour) {
  const TurtleBox k = LiftedCorners(centre, corners);
  static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : kEdges) {
    const ScreenPoint a = Project(k[static_cast<size_t>(e[0])]);
    const ScreenPoint b = Project(k[static_cast<size_t>(e[1])]);
    surface_.DrawLine(a.x, a.y, b.x, b.y, colour);
  }
  if (TextSink* pov = Pov()) PovCube(*pov, kind, k);
  if (TextSink* max = Max()) MaxMeshCube(*max, kind, k);
}

void ObjectDrawer::ExportLadder(int n, const Vec3& c, double turnX, double turnY, double turnZ, double size) {
  const double h = SampleHeight(c, 10);
  const double z = state_.AffectZBuffer ? c.z + h : c.z;
  const double s = state_.AffectSize ? size + h / 2 : size;
  // POV gets a ladder only for members 1 to 3; MAXScript for any.
  if (TextSink* pov = Pov(); pov && n >= 1 && n <= 3) PovLadder(*pov, n, c.x, c.y, z, s, turnX, turnY, turnZ);
  if (TextSink* max = Max()) MaxLadder(*max, n, c.x, c.y, z, s, turnX, turnY, turnZ);
}

// The three turns are ignored: only a MAXScript box is written.
void ObjectDrawer::ExportCustom(int n, const Vec3& c, double, double, double, double size) {
  const double h = SampleHeight(c, 10);
  const double z = state_.AffectZBuffer ? c.z + h : c.z;
  const double s = state_.AffectSize ? size + h / 2 : size;
  if (TextSink* max = Max()) MaxBox(*max, n, c.x, c.y, z, s);
}

void ObjectDrawer::DrawLeaf(const Vec3& start, const Vec3& end, double turnX, double turnY, double turnZ, Rgb colour) {
  const ScreenPoint e = Project(end);
  const ScreenPoint side = Project({end.x + state_.Size, end.y, end.z});
  surface_.DrawCircle(e.x, e.y, std::fabs(e.x - side.x) / 2, ClampRgb(colour.r, colour.g, colour.b + 20));
  if (TextSink* pov = Pov()) PovLeaf(*pov, start, end, state_.Size, turnX, turnY, turnZ);
}

void ObjectDrawer::PrepareStlCube(const Vec3& centre, const TurtleBox& corners) {
  // Writes the lifted box to STL only while the STL file is open.
  if (!files_ || !files_->stl().IsOpen()) return;
  StlWalkCube(files_->stl(), LiftedCorners(centre, corners));
}

void ObjectDrawer::BlobComponent(int n, const Vec3& c, double size) {
  // Pov() only gates the call; the component goes to the scene sink itself, not to its object
  // part.
  if (!Pov()) return;
  TextSink* pov = &files_->scene();
  const double h = SampleHeight(c, 11);
  const double z = state_.BitmapZBuffer && state_.AffectZBuffer ? c.z + h : c.z;
  const double s = state_.BitmapZBuffer && state_.AffectSize ? size + h / 3 : size;
  PovBlobComponent(*pov, n, c.x, c.y, z, s);
}

void ObjectDrawer::Mark(const StepMark& m) {
  DrawSegment(m.from, m.to, m.r, m.g, m.b);
}

void ObjectDrawer::Object(const PlacedObject& o) {
  const KindInfo k = DescribeKind(o.kind);
  const Rgb colour = ObjectColour(o);
  const Vec3& end = o.end;
  if (o.fromSubSystem) {
    // A sub-system's copy: spheres, blobs, cubes and ladders, with no STL cube of its own.
    switch (k.family) {
      case ObjectFamily::Sphere:
        DrawSphere(k.member, end, colour, o.size);
        break;
      case ObjectFamily::Blob: {
        {
          // Only the POV flag is paused here, so the sphere is drawn (and written to MAXScript
          // when enabled) and the blob component takes its place in POV.
          ExportPause noPov(state_.ExportPov);
          DrawSphere(k.member, end, colour, o.size);
        }
        BlobComponent(k.member, end, o.size);
        break;
      }
      case ObjectFamily::Cube:
        DrawCube(o.kind, end, o.box, colour);
        break;
      case ObjectFamily::Ladder: {
        {
          // Both writers are paused for the drawn box; the ladder is then exported by
          // ExportLadder.
          ExportPause noPov(state_.ExportPov);
          ExportPause noMax(state_.ExportMaxScript);
          DrawCube(o.kind - 5, end, o.box, colour);
        }
        ExportLadder(k.member, end, o.turnX, o.turnY, o.turnZ, o.size);
        break;
      }
      default:
        break;
    }
    return;
  }
  // Every directly placed object offers its box to STL before the family switch, whatever its
  // family; sub-system copies returned above without this.
  PrepareStlCube(end, o.box);
  switch (k.family) {
    case ObjectFamily::Line:
      DrawSegment(o.start, end, 10, 20, 20);
      break;
    case ObjectFamily::Sphere:
      DrawSegment(o.start, end, 70, 80, 80);
      DrawSphere(k.member, end, colour, o.size);
      break;
    case ObjectFamily::Blob: {
      {
        ExportPause noPov(state_.ExportPov);
        DrawSphere(k.member, end, colour, o.size);
      }
      BlobComponent(k.member, end, o.size);
      break;
    }
    case ObjectFamily::Cube:
      DrawCube(o.kind, end, o.box, colour);
      break;
    case ObjectFamily::Ladder: {
      {
        ExportPause noPov(state_.ExportPov);
        ExportPause noMax(state_.ExportMaxScript);
        DrawCube(o.kind - 5, end, o.box, colour);
      }
      ExportLadder(k.member, end, o.turnX, o.turnY, o.turnZ, o.size);
      break;
    }
    case ObjectFamily::Custom: {
      {
        ExportPause noMax(state_.ExportMaxScript);
        DrawCube(12 + k.member, end, o.box, colour);
      }
      ExportCustom(k.member, end, o.turnX, o.turnY, o.turnZ, o.size);
      break;
    }
    case ObjectFamily::Leaf:
      DrawLeaf(o.start, end, o.turnX, o.turnY, o.turnZ, colour);
      break;
    case ObjectFamily::Line3D:
      DrawLine3D(o.start, end, colour);
      break;
    default:
      break;
  }
}

}  // namespace veltrin
