#pragma once
// The object dispatcher and the rasterizers: every placed object is drawn on the surface
// through the one projection and, while an export is on, handed to the scene writers. Every
// object also adds one cube to the walk's STL file. An input image can lift and enlarge the
// objects as a height field.

#include "common/view.h"
#include "export/walk_files.h"
#include "grammar/design_state.h"
#include "image/tga.h"
#include "render/surface.h"
#include "turtle/geometry.h"
#include "turtle/object_kinds.h"
#include "turtle/walk_sink.h"

namespace veltrin {

class ObjectDrawer final : public WalkSink {
 public:
  // files and image may be null: nothing is written, every height is 0.
  ObjectDrawer(DesignState& state, ViewSettings& view, DrawingSurface& surface, WalkFiles* files = nullptr,
               const InputImage* image = nullptr)
      : state_(state), view_(view), surface_(surface), files_(files), image_(image) {}

  ScreenPoint Project(const Vec3& p) const { return ProjectPoint(view_, state_.ProjectionMode, p); }

  // The walk's output: path marks, and each placed object drawn by its kind and handed to the
  // scene writers (with one STL cube per object of the main walk).
  void Mark(const StepMark& mark) override;
  void Object(const PlacedObject& object) override;

  // The rasterizers.
  void DrawSegment(const Vec3& start, const Vec3& end, int r, int g, int b);
  void DrawLine3D(const Vec3& start, const Vec3& end, Rgb colour);
  void DrawSphere(int n, const Vec3& centre, Rgb colour, double size);
  void DrawCube(int kind, const Vec3& centre, const TurtleBox& corners, Rgb colour);
  void ExportLadder(int n, const Vec3& centre, double turnX, double turnY, double turnZ, double size);
  void ExportCustom(int n, const Vec3& centre, double turnX, double turnY, double turnZ, double size);
  void DrawLeaf(const Vec3& start, const Vec3& end, double turnX, double turnY, double turnZ, Rgb colour);
  void PrepareStlCube(const Vec3& centre, const TurtleBox& corners);
  // The blob component of the POV-Ray scene, with its own height sample.
  void BlobComponent(int n, const Vec3& centre, double size);

  // The brightness under a point of the input image, over divisor; 0 without the option.
  double SampleHeight(const Vec3& p, double divisor) const;

 private:
  TextSink* Pov();
  TextSink* Max();
  // The corners after the height and size options, as cubes are drawn and exported.
  TurtleBox LiftedCorners(const Vec3& centre, const TurtleBox& corners);

  DesignState& state_;
  ViewSettings& view_;
  DrawingSurface& surface_;
  WalkFiles* files_;
  const InputImage* image_;
};

// Switches an export off for one drawing call and puts it back afterwards.
class ExportPause {
 public:
  explicit ExportPause(bool& flag) : flag_(flag), saved_(flag) { flag_ = false; }
  ~ExportPause() { flag_ = saved_; }
  ExportPause(const ExportPause&) = delete;
  ExportPause& operator=(const ExportPause&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

}  // namespace veltrin
