#pragma once
// The solids of the drawn objects, kept compactly while the walk runs: every object the
// canvas draws becomes a closed solid (a sphere, or a box from eight corners) for the mesh
// writers to read afterwards.

#include <cstdint>
#include <vector>

#include "common/raster.h"
#include "common/vec3.h"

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

// Where a kept solid came from, for a view that picks objects: what the walk placed.
struct SolidOrigin {
  uint32_t number = 0;    // the object's number in the walk; a sub-system copy's, the next one's
  uint32_t position = 0;  // of its symbol in the walked string, from 1; 0 in a sub-system copy
  char symbol = 0;
  int8_t kind = -1;  // its object kind 0..25
  bool fromSubSystem = false;
  float size = 0;  // the size it was drawn with
};

class MeshSolids {
 public:
  // Triangles at most in a mesh file (a binary STL of 1.2 GB): a walk that draws more is
  // refused whole by the export rather than cut short.
  static constexpr size_t kDefaultLimit = size_t{24} << 20;
  // The memory the studio's store may take: past it the 3D view shows the first objects.
  static constexpr size_t kDefaultKeepBytes = size_t{512} << 20;
  // The studio's store: keeps every solid up to kDefaultKeepBytes, past the export's limit.
  MeshSolids() : limit_(kDefaultLimit), keepBytes_(kDefaultKeepBytes) {}
  // A store that keeps nothing past triangleLimit.
  explicit MeshSolids(size_t triangleLimit) : limit_(triangleLimit), strict_(true) {}

  // A solid of no volume (a size of 0, a step of length 0) or with a coordinate that is not a
  // finite float is left out and counted.
  void AddSphere(SolidPart part, Rgb colour, const Vec3& centre, double radius);
  void AddBox(SolidPart part, Rgb colour, const TurtleBox& corners);

  // Says where the solid added last came from; solids added without one have none.
  void NoteOrigin(const SolidOrigin& origin);
  // One per solid, in the order ForEach visits them, where every solid was given one.
  const std::vector<SolidOrigin>& Origins() const { return origins_; }

  void Clear();
  size_t Count() const { return heads_.size(); }
  size_t Skipped() const { return skipped_; }
  // Objects that were not kept: past the store's memory, or past the triangle limit of a
  // store made with one.
  size_t Refused() const { return refused_; }
  size_t Limit() const { return limit_; }
  // Whether the objects drawn come to more triangles than a mesh file may hold.
  bool PastLimit() const { return refused_ > 0 || Triangles() > limit_; }
  // How many of the first solids fit within the triangle limit.
  size_t WithinLimit() const;
  // The memory the kept solids take.
  size_t Bytes() const;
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
  bool Room(size_t triangles, size_t values);

  std::vector<uint32_t> heads_;  // bit 31 sphere, bits 24..27 the part, bits 0..23 the colour
  std::vector<float> values_;
  std::vector<SolidOrigin> origins_;
  size_t limit_;
  size_t keepBytes_ = 0;
  bool strict_ = false;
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

}  // namespace veltrin
