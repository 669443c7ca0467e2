#pragma once
// Draws the kept solids of a walk with OpenGL (3.3 core or ES 3.0): spheres as screen-facing
// triangles whose fragments find the sphere's surface and depth; boxes (cubes, leaf plates, line
// prisms) the same way where their corners make a parallelepiped, else from their eight corners
// and a shared list of triangles. One triangle for each solid where it can be, and no
// instancing: Mesa's software renderer pays for each triangle and instance it sets up, and then
// for the arithmetic of each fragment, which the shaders keep to what each projection needs.
// Shaded with a light at the eye, on a background colour. Used by the studio's 3D view window
// and for its pictures.

#include <QOpenGLExtraFunctions>
#include <QSurfaceFormat>
#include <string>

#include "export/mesh_solids.h"
#include "render/camera3d.h"

class QOpenGLContext;

namespace veltrin {

// The context the view draws with: OpenGL 3.3 core, or OpenGL ES 3.0, with a depth buffer.
QSurfaceFormat ViewSurfaceFormat();
// Whether a context is recent enough for the view: OpenGL 3.3, or OpenGL ES 3.0.
bool ViewCanDrawWith(const QOpenGLContext& context);

class ViewRenderer : protected QOpenGLExtraFunctions {
 public:
  ViewRenderer() = default;
  ViewRenderer(const ViewRenderer&) = delete;
  ViewRenderer& operator=(const ViewRenderer&) = delete;

  // Prepares the shaders in the current context; the reason when that context cannot draw the
  // view (no OpenGL 3.3 or ES 3.0), empty when it can.
  std::string Initialize();
  // Copies the solids to the graphics memory (the current context's).
  void Upload(const MeshSolids& solids);
  // Draws into the bound framebuffer, outlining solid number outlined of solids (-1: none);
  // solids are those last uploaded. With reduce above 1 the picture is drawn 1/reduce as wide
  // and as high, then stretched over the framebuffer: a cheaper frame while the camera moves.
  void Draw(const Camera3& camera, int width, int height, Rgb background, long outlined, const MeshSolids& solids,
            int reduce = 1);
  // Frees what Initialize and Upload made; the context must be current.
  void Release();

  size_t SpheresUploaded() const { return spheres_; }
  size_t BoxesUploaded() const { return boxes_; }

 private:
  // The program of two shaders, compiled with the lines of defines after the version.
  unsigned Program(const char* vertex, const char* fragment, const std::string& defines, std::string& problem);
  // Draws into the bound framebuffer's first width x height pixels, for a picture of the
  // aspect given.
  void DrawScene(const Camera3& camera, int width, int height, double aspect, Rgb background, long outlined,
                 const MeshSolids& solids);
  // Makes the framebuffer for reduced frames at least width x height; false if it cannot be.
  bool ReducedTarget(int width, int height);
  // Points the vertex array's attributes at buffer's spheres or boxes, from byte offset on.
  void Layout(unsigned vao, unsigned buffer, bool sphere, size_t offset);

  bool ready_ = false;
  // By projection (parallel, perspective), and for spheres by what they draw (the solid, the
  // picked one's outline).
  unsigned sphereProgram_[2][2] = {}, shapeProgram_[2] = {}, boxProgram_ = 0;
  unsigned sphereVao_ = 0, boxVao_ = 0, outlineSphereVao_ = 0, outlineBoxVao_ = 0;
  unsigned sphereBuffer_ = 0, boxBuffer_ = 0, outlineSphereBuffer_ = 0, outlineBoxBuffer_ = 0;
  unsigned boxTriangleBuffer_ = 0, boxEdgeBuffer_ = 0;  // a box's corners by triangle and by edge
  unsigned shapeBuffer_ = 0, shapeVao_ = 0;              // the boxes drawn by their rays
  unsigned reducedFbo_ = 0, reducedColour_ = 0, reducedDepth_ = 0;
  int reducedWidth_ = 0, reducedHeight_ = 0;
  size_t spheres_ = 0, boxes_ = 0;
  size_t shapes_ = 0;  // of the boxes, those drawn by their rays; the others by their triangles
  Bounds3 bounds_;
  long outlined_ = -1;          // the solid the outline buffers hold
  bool outlinedSphere_ = false;  // and whether it is a sphere
  bool outlineFound_ = false;
};

}  // namespace veltrin
