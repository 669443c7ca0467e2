#include "render/objects.h"

#include <cmath>

#include "common/number_text.h"
#include "export/scene_writers.h"

namespace veltrin {

Rgb FamilyColour(int n) {
  switch (n) {
    case 1:
      return {255, 0, 0};
    case 2:
      return {0, 255, 0};
    case 3:
      return {0, 0, 255};
    case 4:
      return {255, 255, 0};
    default:
      return {120, 120, 120};
  }
}

TextSink* ObjectDrawer::Pov() {
  return state_.ExportPov && files_ && files_->Scene() == SceneKind::Pov ? &files_->sceneObjects() : nullptr;
}

TextSink* ObjectDrawer::Max() {
  return state_.ExportMaxScript && files_ && files_->Scene() == SceneKind::Max ? &files_->sceneObjects() : nullptr;
}

double ObjectDrawer::SampleHeight(const Vec3& p, double divisor) {
  if (!state_.BitmapZBuffer || !image_ || image_->empty()) return 0;
  const char axis = view_.ViewAxis;
  view_.ViewAxis = 'Z';
  const ScreenPoint s = Project({p.x, p.y, 0});
  view_.ViewAxis = axis;
  if (!(s.x > 0 && s.x < image_->width() && s.y > 0 && s.y < image_->height())) return 0;
  // Within half a pixel of the right or bottom edge the rounding reaches past the last
  // column or row: such a point samples the edge pixel it lies on.
  const int column = std::min(static_cast<int>(RoundHalfEven(s.x)), image_->width() - 1);
  const int row = std::min(static_cast<int>(RoundHalfEven(s.y)), image_->height() - 1);
  const Rgb& px = image_->at(column, row);
  return (px.b + px.g + px.r) / divisor;
}

void ObjectDrawer::DrawSegment(const Vec3& start, const Vec3& end, int r, int g, int b) {
  const ScreenPoint e = Project(end);
  surface_.DrawCircle(e.x, e.y, 3, ClampRgb(r, g, b + 20));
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
  const double z = state_.AffectZBuffer ? c.z + h : c.z;
  const double s = state_.AffectSize ? size + h / 3 : size;
  if (TextSink* pov = Pov()) PovSphere(*pov, n, c.x, c.y, z, s);
  if (TextSink* max = Max()) MaxSphere(*max, n + 1, c.x, c.y, z, s);
}

TurtleBox ObjectDrawer::LiftedCorners(const Vec3& centre, const TurtleBox& corners) {
  const double h = SampleHeight(centre, 11);
  TurtleBox k = corners;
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
  if (TextSink* pov = Pov(); pov && n >= 1 && n <= 3) PovLadder(*pov, n, c.x, c.y, z, s, turnX, turnY, turnZ);
  if (TextSink* max = Max()) MaxLadder(*max, n, c.x, c.y, z, s, turnX, turnY, turnZ);
}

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
  if (!files_ || !files_->stl().IsOpen()) return;
  StlWalkCube(files_->stl(), LiftedCorners(centre, corners));
}

void ObjectDrawer::BlobComponent(int n, const Vec3& c, double size) {
  if (!Pov()) return;
  TextSink* pov = &files_->scene();
  const double h = SampleHeight(c, 11);
  const double z = state_.BitmapZBuffer && state_.AffectZBuffer ? c.z + h : c.z;
  const double s = state_.BitmapZBuffer && state_.AffectSize ? size + h / 3 : size;
  PovBlobComponent(*pov, n, c.x, c.y, z, s);
}

void ObjectDrawer::DrawObject(char symbol, const Vec3& start, const Vec3& end, const TurtleBox& box, double turnX,
                              double turnY, double turnZ) {
  PrepareStlCube(end, box);
  int kind = 0;
  switch (symbol) {
    case 'a':
      kind = state_.RulesA.ObjectKind;
      break;
    case 'b':
      kind = state_.RulesB.ObjectKind;
      break;
    case 'g':
      kind = state_.ObjectKindG;
      break;
    case 'p':
      kind = state_.ObjectKindP;
      break;
    default:
      return;
  }
  const double size = state_.Size;
  if (kind == 0) {
    DrawSegment(start, end, 10, 20, 20);
  } else if (kind >= 1 && kind <= 5) {
    DrawSegment(start, end, 70, 80, 80);
    DrawSphere(kind, end, FamilyColour(kind), size);
  } else if (kind >= 6 && kind <= 10) {
    const int n = kind - 5;
    {
      ExportPause noPov(state_.ExportPov);
      DrawSphere(n, end, FamilyColour(n), size);
    }
    BlobComponent(n, end, size);
  } else if (kind >= 11 && kind <= 15) {
    DrawCube(kind, end, box, FamilyColour(kind - 10));
  } else if (kind >= 16 && kind <= 20) {
    const int n = kind - 15;
    const Rgb colour = symbol == 'a' || n == 1 ? Rgb{0, 0, 255} : n == 2 ? Rgb{255, 255, 0} : Rgb{120, 120, 120};
    {
      ExportPause noPov(state_.ExportPov);
      ExportPause noMax(state_.ExportMaxScript);
      DrawCube(kind - 5, end, box, colour);
    }
    ExportLadder(n, end, turnX, turnY, turnZ, size);
  } else if (kind >= 21 && kind <= 23) {
    const int n = kind - 20;
    {
      ExportPause noMax(state_.ExportMaxScript);
      DrawCube(12 + n, end, box, FamilyColour(n));
    }
    ExportCustom(n, end, turnX, turnY, turnZ, size);
  } else if (kind == 24) {
    DrawLeaf(start, end, turnX, turnY, turnZ, {50, 255, 10});
  } else if (kind == 25) {
    DrawLine3D(start, end, {10, 20, 20});
  }
}

}  // namespace veltrin
