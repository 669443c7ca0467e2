#include "export/scene_writers.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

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
  // Every face counter-clockwise seen from outside; the first two (the y- side) once ran
  // against the other ten, which turned that side inside out.
  f.WriteLine(
      "face_array = "
      "#([1,3,2],[2,3,4],[5,6,7],[6,8,7],[1,2,5],[2,6,5],[3,1,7],[1,5,7],[4,3,8],[3,7,8],[2,4,6],[4,8,6])");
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

// One normal component: rounded to 6 decimals so that a turn's rounding noise does not print
// as 6.1E-17, and written as "0.0", "-1.0", "0.707107".
void AppendNormalComponent(std::string& out, double v) {
  double r = std::round(v * 1e6) / 1e6;
  if (r == 0 || !std::isfinite(r)) r = 0;  // no "-0"
  out.push_back(' ');
  const size_t start = out.size();
  AppendNumberText(out, r);
  if (out.find_first_of(".E", start) == std::string::npos) out.append(".0");
}

// One triangle of a box, wound counter-clockwise seen from outside (the box's centre is
// inside), with its true unit normal. Readers such as slicers take the winding as the truth.
void BoxFacet(TextSink& f, const Vec3& centre, const Vec3& a, Vec3 b, Vec3 c) {
  Vec3 n = Cross(b - a, c - a);
  const Vec3 middle = (1.0 / 3) * (a + b + c);
  if (Dot(n, middle - centre) < 0) {
    std::swap(b, c);
    n = -1.0 * n;
  }
  const double length = std::sqrt(Dot(n, n));
  if (length > 0 && std::isfinite(length)) n = (1 / length) * n;
  std::string head = " facet normal";
  AppendNormalComponent(head, n.x);
  AppendNormalComponent(head, n.y);
  AppendNormalComponent(head, n.z);
  f.WriteLine(head);
  f.WriteLine("   outer loop");
  for (const Vec3& v : {a, b, c}) (Line() << "      vertex " << v.x << " " << v.y << " " << v.z).To(f);
  f.WriteLine("   endloop");
  f.WriteLine(" endfacet");
}

Vec3 BoxCentre(const TurtleBox& k) {
  Vec3 sum;
  for (const Vec3& v : k) sum = sum + v;
  return (1.0 / 8) * sum;
}

void BoxFacets(TextSink& f, const TurtleBox& k, const int (&triangles)[12][3]) {
  const Vec3 centre = BoxCentre(k);
  for (const auto& t : triangles) {
    BoxFacet(f, centre, k[static_cast<size_t>(t[0])], k[static_cast<size_t>(t[1])], k[static_cast<size_t>(t[2])]);
  }
}

}  // namespace

void StlWalkCube(TextSink& f, const TurtleBox& c) {
  static constexpr int kTriangles[12][3] = {{4, 5, 1}, {4, 1, 0}, {5, 6, 2}, {5, 2, 1}, {6, 7, 3}, {6, 3, 2},
                                            {7, 4, 0}, {7, 0, 3}, {5, 4, 7}, {7, 6, 5}, {1, 3, 0}, {3, 1, 2}};
  BoxFacets(f, c, kTriangles);
}

void StlCellCube(TextSink& f, const Vec3& centre, double s) {
  static constexpr int kTriangles[12][3] = {{0, 1, 2}, {0, 2, 3}, {1, 2, 6}, {1, 6, 5}, {0, 1, 5}, {0, 5, 4},
                                            {3, 0, 4}, {3, 4, 7}, {2, 3, 7}, {2, 7, 6}, {4, 5, 6}, {4, 6, 7}};
  BoxFacets(f, AxisAlignedBox(centre, s), kTriangles);
}

}  // namespace veltrin
