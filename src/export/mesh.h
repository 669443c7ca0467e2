#pragma once
// The drawn design as real geometry for modellers, slicers and viewers: every object the
// canvas draws becomes a closed solid (a sphere, or a box from eight corners), kept compactly
// while the walk runs and written afterwards as Wavefront OBJ + MTL, binary STL or glTF binary.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/raster.h"
#include "common/result.h"
#include "common/text_file.h"
#include "common/vec3.h"
#include "export/image_lift.h"
#include "turtle/walk_sink.h"

namespace veltrin {

// What a solid stands for; it names the solid in an OBJ file.
enum class SolidPart : uint8_t { Sphere, Blob, Cube, Ladder, Custom, Leaf, Line, Line3D };

// One kept solid, as the writers read it.
struct SolidView {
  SolidPart part;
  Rgb colour;
  bool sphere;      // a sphere: centre (v[0..2]) and radius (v[3]); else a box: eight corners
  const float* v;   // box corners in the turtle box's order, already wound outward
};

class MeshSolids {
 public:
  // Triangles at most (a binary STL of 1.2 GB): a walk that draws more is refused whole
  // rather than cut short.
  static constexpr size_t kDefaultLimit = size_t{24} << 20;
  explicit MeshSolids(size_t triangleLimit = kDefaultLimit) : limit_(triangleLimit) {}

  // A solid of no volume (a size of 0, a step of length 0) or with a coordinate that is not a
  // finite float is left out and counted.
  void AddSphere(SolidPart part, Rgb colour, const Vec3& centre, double radius);
  void AddBox(SolidPart part, Rgb colour, const TurtleBox& corners);

  void Clear();
  size_t Count() const { return heads_.size(); }
  size_t Skipped() const { return skipped_; }
  // Objects that did not fit within the limit.
  size_t Refused() const { return refused_; }
  size_t Limit() const { return limit_; }
  size_t Spheres() const { return spheres_; }
  size_t Boxes() const { return heads_.size() - spheres_; }
  size_t Triangles() const;
  size_t Vertices() const;
  static constexpr size_t kSphereTriangles = 320, kSphereVertices = 162;

  template <class F>
  void ForEach(F&& f) const {
    size_t at = 0;
    for (uint32_t head : heads_) {
      const SolidView s = View(head, values_.data() + at);
      at += s.sphere ? 4 : 24;
      f(s);
    }
  }

 private:
  static SolidView View(uint32_t head, const float* v);
  bool Room(size_t triangles);

  std::vector<uint32_t> heads_;  // bit 31 sphere, bits 24..27 the part, bits 0..23 the colour
  std::vector<float> values_;
  size_t limit_;
  size_t spheres_ = 0;
  size_t skipped_ = 0;
  size_t refused_ = 0;
};

// The unit sphere every sphere is made of: an icosahedron split twice (162 shared vertices,
// 320 triangles), wound outward.
struct UnitSphere {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> triangles;  // three vertex indices each
};
const UnitSphere& SphereModel();

// The twelve triangles of a box, outward for corners kept by MeshSolids.
extern const uint8_t kBoxTriangles[36];

// A sink of the walk: the solid of every object the canvas draws as one, in its canvas colour.
// Spheres and blobs are spheres of the drawn radius (half the size); cubes, ladders and custom
// boxes their boxes; leaves thin flat plates along their step; lines and 3D lines thin square
// prisms between their ends. The image options lift and enlarge them as in the POV-Ray scene.
class MeshSink final : public WalkSink {
 public:
  MeshSink(const ImageLift& lift, MeshSolids& solids) : lift_(lift), solids_(solids) {}
  void Mark(const StepMark&) override {}
  void Object(const PlacedObject& object) override;

 private:
  const ImageLift& lift_;
  MeshSolids& solids_;
};

enum class MeshFormat { Obj, Glb, Stl };
// By the file's extension (any case): .obj, .glb, .stl.
std::optional<MeshFormat> MeshFormatOf(const std::filesystem::path& path);

// Binary STL in the design's own axes (z up), one facet per triangle with its true normal.
void WriteStl(const MeshSolids& solids, TextSink& sink);
// glTF 2.0 binary, y up: one node, one mesh, one primitive and one material per colour.
void WriteGlb(const MeshSolids& solids, TextSink& sink);
// Wavefront OBJ, y up, one object per solid, and its material library (mtlName, beside it).
void WriteObj(const MeshSolids& solids, const std::string& mtlName, TextSink& obj, TextSink& mtl);

// The same, as bytes in memory.
std::string EncodeStl(const MeshSolids& solids);
std::string EncodeGlb(const MeshSolids& solids);
struct ObjText {
  std::string obj, mtl;
};
ObjText EncodeObj(const MeshSolids& solids, const std::string& mtlName);

// Writes the mesh in the format of the path's extension, atomically; an OBJ file takes its MTL
// file (same name, extension .mtl) beside it. The files put in place are added to written.
Status WriteMesh(const std::filesystem::path& path, const MeshSolids& solids, std::vector<WrittenFile>& written);

}  // namespace veltrin
