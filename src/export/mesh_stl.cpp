/*
 * Writes mesh solids as binary STL. The file has an 80-byte header padded with spaces, a 32-bit
 * triangle count, then 50 bytes per triangle: the normal, three corners and a zero two-byte
 * attribute. EncodeStl reserves exactly that size before writing into a string.
 */
#include "export/mesh_stl.h"

#include "export/mesh_blocks.h"

namespace veltrin {

using namespace mesh_detail;

void WriteStl(const MeshSolids& solids, TextSink& sink) {
  Chunks out(sink);
  // The header must not start with "solid", or readers take the file for text.
  const char header[] = "Veltrin 2.4 mesh, binary STL, z up";
  char* at = out.Room(84);
  std::memset(at, ' ', 80);
  std::memcpy(at, header, sizeof header - 1);
  at += 80;
  Put(at, static_cast<uint32_t>(solids.Triangles()));
  solids.ForEach([&](const SolidView& s) {
    const SolidPointList points(s);
    // Each facet is four float points (48 bytes) plus the attribute. Room is asked once per solid:
    // kSphereTriangles facets for a sphere, 12 for a box.
    char* facet = out.Room(50 * (s.sphere ? MeshSolids::kSphereTriangles : 12));
    SolidTriangles(s, [&](uint32_t a, uint32_t b, uint32_t c) {
      const Point &pa = points.p[a], &pb = points.p[b], &pc = points.p[c];
      const Vec3 va{pa[0], pa[1], pa[2]};
      Vec3 n = Cross(Vec3{pb[0], pb[1], pb[2]} - va, Vec3{pc[0], pc[1], pc[2]} - va);
      const double l = Length(n);
      // A triangle with no area has no direction, so its normal is written as the zero vector.
      n = l > 0 ? (1 / l) * n : Vec3{};
      Put(facet, Point{static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)});
      Put(facet, pa);
      Put(facet, pb);
      Put(facet, pc);
      Put(facet, uint16_t{0});
    });
  });
}

std::string EncodeStl(const MeshSolids& solids) {
  StringSink s;
  s.text.reserve(84 + 50 * solids.Triangles());
  WriteStl(solids, s);
  return std::move(s.text);
}

}  // namespace veltrin
