#pragma once
// The 3D view's window: its camera, what it shows about the picked object, and the picture size
// "Save View as PNG..." and veltrin-batch --view-png use. The solids it shows are those of the
// last walk (Studio::drawnSolids); the pictures come from a renderer a front end hands the
// studio, as drawing them needs a graphics library the core does without.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/raster.h"
#include "common/result.h"
#include "export/mesh_solids.h"
#include "render/camera3d.h"
#include "studio/windows.h"

namespace veltrin {

// The view's background: the application-workspace colour of the desktop the design
// language comes from.
inline constexpr Rgb kViewBackground{171, 171, 171};
// The picked object's outline in the view and its cross on the canvas.
inline constexpr Rgb kViewHighlight{255, 255, 0};
// The largest picture the view renders, in either direction.
inline constexpr int kMaxViewPicture = 8192;

struct View3DWindow : WindowState {
  Camera3 Camera = AxisCamera(ViewAxis3::Z);
  bool FitAfterWalk = true;
  // The size of the view's drawing area in pixels, as the window last reported it.
  int Width = 640, Height = 480;
  // Moves whenever the solids shown change (after every walk that ended).
  uint64_t SolidsRevision = 0;
  // The picked solid by its index in Studio::drawnSolids(); -1 while none is picked.
  long Picked = -1;
  // The panel's lines about the picked object; empty while none is picked.
  std::vector<std::string> Panel;
  // The line above the view: what it shows, or why it shows nothing.
  std::string Status;
  // The picture size of "Save View as PNG..." (0: the view's own size) and veltrin-batch's.
  int PictureWidth = 0, PictureHeight = 0;
  ViewAxis3 PictureAxis = ViewAxis3::Iso;
  bool operator==(const View3DWindow&) const = default;
};

// What a renderer draws: the solids through the camera at a size, on the background, with one
// solid (by index, -1 for none) outlined.
struct ViewPictureRequest {
  const MeshSolids* solids = nullptr;
  Camera3 camera;
  int width = 0, height = 0;
  Rgb background = kViewBackground;
  long outlined = -1;
};
// Draws a picture, or says why it cannot (no OpenGL 3.3 or ES 3.0 context, out of memory).
using ViewPictureRenderer = std::function<Result<Raster>(const ViewPictureRequest&)>;

// "Where from": the object Ctrl+clicked on the canvas, what it is and the passes and rules that
// made it, its lines UTF-8 (the chain's arrows).
struct WhereFromWindow : WindowState {
  std::vector<std::string> Lines;
  long Picked = -1;  // the solid marked on the canvas until the next walk; -1 none
  bool operator==(const WhereFromWindow&) const = default;
};
// "Generations": the design as it stood after each pass of the last press.
struct GenerationsWindow : WindowState {
  int Passes = 0;  // of the last press: the slider runs 0..Passes
  int Shown = -1;  // the pass drawn on the canvas; -1 while the canvas shows the press itself
  bool operator==(const GenerationsWindow&) const = default;
};

// How far from the pointer, in canvas pixels, a Ctrl+click finds an object.
inline constexpr double kCanvasPickRadius = 6;

// Reads "WxH" (each 1..8192); the reason when refused.
Result<std::pair<int, int>> ParseViewSize(const std::string& text);
// Reads "x", "y", "z" or "iso".
Result<ViewAxis3> ParseViewAxis(const std::string& text);

}  // namespace veltrin
