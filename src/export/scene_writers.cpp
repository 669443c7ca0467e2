#include "export/scene_writers.h"

#include <array>
#include <string>

#include "common/number_text.h"

namespace veltrin {

namespace {

// Builds one line from text pieces and numbers.
class Line {
 public:
  Line& operator<<(std::string_view text) {
    s_.append(text);
    return *this;
  }
  Line& operator<<(double v) {
    AppendNumberText(s_, v);
    return *this;
  }
  Line& operator<<(int v) { return *this << static_cast<double>(v); }
  Line& operator<<(const Vec3& p) { return *this << p.x << "," << p.y << "," << p.z; }
  void To(TextSink& f) { f.WriteLine(s_); }

 private:
  std::string s_;
};

}  // namespace

void PovSphere(TextSink& f, int texture, double x, double y, double z, double size) {
  f.WriteLine("");
  f.WriteLine("sphere");
  f.WriteLine("{");
  (Line() << "  <" << x << "," << y << "," << z << ">," << size / 2).To(f);
  (Line() << "  texture {MyTexture" << texture << "}").To(f);
  f.WriteLine("}");
}

void PovBlobComponent(TextSink& f, int texture, double x, double y, double z, double size) {
  f.WriteLine("");
  f.WriteLine("  sphere");
  f.WriteLine("  {");
  (Line() << "    <" << x << "," << y << "," << z << ">," << size / 10 * 10 << "," << size / 5 * 8).To(f);
  (Line() << "    texture {MyTexture" << texture << "}").To(f);
  f.WriteLine("    normal { bumps 0.6 scale 0.05}");
  f.WriteLine("  }");
}

void PovCube(TextSink& f, int kind, const TurtleBox& corners) {
  f.WriteLine("");
  Line line;
  line << "MyCube(" << kind;
  for (const Vec3& c : corners) line << "," << c;
  line << ",)";
  line.To(f);
}

void PovLadder(TextSink& f, int n, double x, double y, double z, double size, double a1, double a2, double a3) {
  const char* name = n == 2 ? "Ladder2(" : n == 3 ? "Ladder3(" : "Ladder(";
  f.WriteLine("");
  (Line() << name << size << "," << x << "," << y << "," << z << "," << a1 << "," << a2 << "," << a3 << ")").To(f);
}

void PovLine3D(TextSink& f, const Vec3& start, const Vec3& end, double size) {
  f.WriteLine("");
  (Line() << "Line3D(" << size << "," << start << "," << end << ")").To(f);
}

void PovLeaf(TextSink& f, const Vec3& start, const Vec3& end, double size, double a1, double a2, double a3) {
  auto b = [](double a) { return -(a / (3.14 / 180)); };  // 3.14, as the leaf macro expects
  f.WriteLine("");
  (Line() << "Oja(" << size << "," << start << "," << end << "," << b(a1) << "," << b(a2) << "," << b(a3) << ")").To(f);
}

void MaxSphere(TextSink& f, int material, double x, double y, double z, double size) {
  (Line() << "MySphere= sphere radius:" << size / 2 << " segs:24 smooth:true").To(f);
  (Line() << "move MySphere[" << x << "," << y << "," << z << "]").To(f);
  (Line() << "MySphere.material = meditMaterials[" << material << "]").To(f);
}

void MaxMeshCube(TextSink& f, int kind, const TurtleBox& c) {
  f.WriteLine("");
  Line vertices;
  vertices << "vert_array=#(";
  const std::array<int, 8> order = {0, 1, 4, 5, 3, 2, 7, 6};
  for (size_t k = 0; k < order.size(); ++k) {
    vertices << (k ? ",[" : "[") << c[static_cast<size_t>(order[k])] << "]";
  }
  vertices << ")";
  vertices.To(f);
  f.WriteLine(
      "face_array = "
      "#([1,2,3],[2,4,3],[5,6,7],[6,8,7],[1,2,5],[2,6,5],[3,1,7],[1,5,7],[4,3,8],[3,7,8],[2,4,6],[4,8,6])");
  f.WriteLine("m = mesh vertices:vert_array faces:face_array");
  (Line() << "m.material = meditMaterials[" << kind - 9 << "]").To(f);
}

void MaxLadder(TextSink& f, int n, double x, double y, double z, double size, double a1, double a2, double a3) {
  static const char* const names[] = {"AndamioR ", "AndamioR1 ", "AndamioR2 ", "AndamioR3 ", "AndamioR4 "};
  (Line() << names[n >= 1 && n <= 5 ? n - 1 : 0] << x << " " << y << " " << z << " " << size << " " << a1 << " " << a2
          << " " << a3)
      .To(f);
}

void MaxBox(TextSink& f, int n, double x, double y, double z, double size) {
  (Line() << "MyBox= box length:" << size << " width:" << size << " height:" << size).To(f);
  (Line() << "move MyBox[" << x << "," << y << "," << z << "]").To(f);
  (Line() << "Mybox.material = meditMaterials[" << n << "]").To(f);
}

namespace {

void Facet(TextSink& f, const char* normal, const Vec3& a, const Vec3& b, const Vec3& c) {
  f.WriteLine(std::string(" facet normal") + normal);
  f.WriteLine("   outer loop");
  for (const Vec3* v : {&a, &b, &c}) (Line() << "      vertex " << v->x << " " << v->y << " " << v->z).To(f);
  f.WriteLine("   endloop");
  f.WriteLine(" endfacet");
}

}  // namespace

void StlWalkCube(TextSink& f, const TurtleBox& c) {
  struct Tri {
    const char* normal;
    int a, b, c;
  };
  static constexpr Tri kTriangles[12] = {
      {" 0.0 -1.0 0.0", 4, 5, 1}, {" 0.0 -1.0 0.0", 4, 1, 0}, {" 1.0 0.0 0.0", 5, 6, 2},  {" 1.0 0.0 0.0", 5, 2, 1},
      {" 0.0 1.0 0.0", 6, 7, 3},  {" 0.0 1.0 0.0", 6, 3, 2},  {" -1.0 0.0 0.0", 7, 4, 0}, {" -1.0 0.0 0.0", 7, 0, 3},
      {" 0.0 0.0 -1.0", 5, 4, 7}, {" 0.0 0.0 -1.0", 7, 6, 5}, {" 0.0 0.0 1.0", 1, 3, 0},  {" 0.0 0.0 1.0", 3, 1, 2}};
  for (const Tri& t : kTriangles) {
    Facet(f, t.normal, c[static_cast<size_t>(t.a)], c[static_cast<size_t>(t.b)], c[static_cast<size_t>(t.c)]);
  }
}

void StlCellCube(TextSink& f, const Vec3& centre, double s) {
  const TurtleBox k = AxisAlignedBox(centre, s);
  static constexpr int kTriangles[12][3] = {{0, 1, 2}, {0, 2, 3}, {1, 2, 6}, {1, 6, 5}, {0, 1, 5}, {0, 5, 4},
                                            {3, 0, 4}, {3, 4, 7}, {2, 3, 7}, {2, 7, 6}, {4, 5, 6}, {4, 6, 7}};
  for (const auto& t : kTriangles) {
    Facet(f, " 0.0 0.0 1.0", k[static_cast<size_t>(t[0])], k[static_cast<size_t>(t[1])], k[static_cast<size_t>(t[2])]);
  }
}

}  // namespace veltrin
