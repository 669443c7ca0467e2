#include "export/scene_writers.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "common/number_text.h"

namespace veltrin {

namespace {

// Builds an object's whole text, lines and their CR LF ends, in one buffer that goes to the file
// in one write. The buffer is kept from object to object (one per thread), so building a text
// allocates nothing once it has grown; only one Text may be under way at a time.
class Text {
 public:
  Text() : s_(Buffer()) { s_.clear(); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  Text& operator<<(std::string_view text) {
    s_.append(text);
    return *this;
  }
  Text& operator<<(double v) {
    AppendNumberText(s_, v);
    return *this;
  }
  Text& operator<<(int v) { return *this << static_cast<double>(v); }
  Text& operator<<(const Vec3& p) { return *this << p.x << "," << p.y << "," << p.z; }
  void To(TextSink& f) { f.Write(s_); }
  std::string& str() { return s_; }

 private:
  static std::string& Buffer() {
    thread_local std::string buffer;
    return buffer;
  }
  std::string& s_;
};

}  // namespace

void PovSphere(TextSink& f, int texture, double x, double y, double z, double size) {
  Text t;
  t << "\r\nsphere\r\n{\r\n  <" << x << "," << y << "," << z << ">," << size / 2 << "\r\n  texture {MyTexture" << texture
    << "}\r\n}\r\n";
  t.To(f);
}

void PovBlobComponent(TextSink& f, int texture, double x, double y, double z, double size) {
  Text t;
  t << "\r\n  sphere\r\n  {\r\n    <" << x << "," << y << "," << z << ">," << size / 10 * 10 << "," << size / 5 * 8
    << "\r\n    texture {MyTexture" << texture << "}\r\n    normal { bumps 0.6 scale 0.05}\r\n  }\r\n";
  t.To(f);
}

void PovCube(TextSink& f, int kind, const TurtleBox& corners) {
  Text t;
  t << "\r\nMyCube(" << kind;
  for (const Vec3& c : corners) t << "," << c;
  t << ",)\r\n";
  t.To(f);
}

void PovLadder(TextSink& f, int n, double x, double y, double z, double size, double a1, double a2, double a3) {
  const char* name = n == 2 ? "\r\nLadder2(" : n == 3 ? "\r\nLadder3(" : "\r\nLadder(";
  Text t;
  t << name << size << "," << x << "," << y << "," << z << "," << a1 << "," << a2 << "," << a3 << ")\r\n";
  t.To(f);
}

void PovLine3D(TextSink& f, const Vec3& start, const Vec3& end, double size) {
  Text t;
  t << "\r\nLine3D(" << size << "," << start << "," << end << ")\r\n";
  t.To(f);
}

void PovLeaf(TextSink& f, const Vec3& start, const Vec3& end, double size, double a1, double a2, double a3) {
  auto b = [](double a) { return -(a / (3.14 / 180)); };  // 3.14, as the leaf macro expects
  Text t;
  t << "\r\nOja(" << size << "," << start << "," << end << "," << b(a1) << "," << b(a2) << "," << b(a3) << ")\r\n";
  t.To(f);
}

void MaxSphere(TextSink& f, int material, double x, double y, double z, double size) {
  Text t;
  t << "MySphere= sphere radius:" << size / 2 << " segs:24 smooth:true\r\nmove MySphere[" << x << "," << y << ","
    << z << "]\r\nMySphere.material = meditMaterials[" << material << "]\r\n";
  t.To(f);
}

void MaxMeshCube(TextSink& f, int kind, const TurtleBox& c) {
  Text t;
  t << "\r\nvert_array=#(";
  const std::array<int, 8> order = {0, 1, 4, 5, 3, 2, 7, 6};
  for (size_t k = 0; k < order.size(); ++k) {
    t << (k ? ",[" : "[") << c[static_cast<size_t>(order[k])] << "]";
  }
  // Every face counter-clockwise seen from outside; the first two (the y- side) once ran
  // against the other ten, which turned that side inside out.
  t << ")\r\n"
       "face_array = "
       "#([1,3,2],[2,3,4],[5,6,7],[6,8,7],[1,2,5],[2,6,5],[3,1,7],[1,5,7],[4,3,8],[3,7,8],[2,4,6],[4,8,6])\r\n"
       "m = mesh vertices:vert_array faces:face_array\r\n"
       "m.material = meditMaterials["
    << kind - 9 << "]\r\n";
  t.To(f);
}

void MaxLadder(TextSink& f, int n, double x, double y, double z, double size, double a1, double a2, double a3) {
  static const char* const names[] = {"AndamioR ", "AndamioR1 ", "AndamioR2 ", "AndamioR3 ", "AndamioR4 "};
  Text t;
  t << names[n >= 1 && n <= 5 ? n - 1 : 0] << x << " " << y << " " << z << " " << size << " " << a1 << " " << a2 << " "
    << a3 << "\r\n";
  t.To(f);
}

void MaxBox(TextSink& f, int n, double x, double y, double z, double size) {
  Text t;
  t << "MyBox= box length:" << size << " width:" << size << " height:" << size << "\r\nmove MyBox[" << x << "," << y
    << "," << z << "]\r\nMybox.material = meditMaterials[" << n << "]\r\n";
  t.To(f);
}

namespace {

// The normal line of a triangle ("facet normal" and three components), remembered for each
// of the twelve triangle places: the cubes of one design mostly share their turns, so the
// same place mostly has the same normal as in the cube before.
class NormalLines {
 public:
  const std::string& Line(size_t place, const Vec3& normal) {
    const double x = RoundedComponent(normal.x), y = RoundedComponent(normal.y), z = RoundedComponent(normal.z);
    Entry& e = entries_[place];
    if (e.text.empty() || e.x != x || e.y != y || e.z != z) {
      e.x = x;
      e.y = y;
      e.z = z;
      e.text.assign(" facet normal");
      AppendNormalComponent(e.text, x);
      AppendNormalComponent(e.text, y);
      AppendNormalComponent(e.text, z);
      e.text.append("\r\n");
    }
    return e.text;
  }

 private:
  struct Entry {
    double x = 0, y = 0, z = 0;
    std::string text;
  };
  std::array<Entry, 12> entries_;

  // Rounded to 6 decimals so that a turn's rounding noise does not print as 6.1E-17.
  static double RoundedComponent(double v) {
    const double r = std::round(v * 1e6) / 1e6;
    return r == 0 || !std::isfinite(r) ? 0 : r;  // no "-0"
  }
  // Written as "0.0", "-1.0", "0.707107".
  static void AppendNormalComponent(std::string& out, double r) {
    out.push_back(' ');
    const size_t start = out.size();
    AppendNumberText(out, r);
    if (out.find_first_of(".E", start) == std::string::npos) out.append(".0");
  }
};

// The twelve triangles of a box, each wound counter-clockwise seen from outside (the box's
// centre is inside) with its true unit normal: readers such as slicers take the winding as
// the truth. Each corner's vertex line is formatted once, and the whole cube goes to the file
// in one write.
void BoxFacets(TextSink& f, const TurtleBox& k, const int (&triangles)[12][3]) {
  thread_local NormalLines normals;
  thread_local std::array<std::string, 8> vertexLines;
  Vec3 sum;
  for (const Vec3& v : k) sum = sum + v;
  const Vec3 centre = (1.0 / 8) * sum;
  for (size_t i = 0; i < k.size(); ++i) {
    std::string& line = vertexLines[i];
    line.assign("      vertex ");
    AppendNumberText(line, k[i].x);
    line.push_back(' ');
    AppendNumberText(line, k[i].y);
    line.push_back(' ');
    AppendNumberText(line, k[i].z);
    line.append("\r\n");
  }
  Text t;
  for (size_t place = 0; place < 12; ++place) {
    auto ia = static_cast<size_t>(triangles[place][0]);
    auto ib = static_cast<size_t>(triangles[place][1]);
    auto ic = static_cast<size_t>(triangles[place][2]);
    const Vec3& a = k[ia];
    Vec3 n = Cross(k[ib] - a, k[ic] - a);
    const Vec3 middle = (1.0 / 3) * (a + k[ib] + k[ic]);
    if (Dot(n, middle - centre) < 0) {
      std::swap(ib, ic);
      n = -1.0 * n;
    }
    const double length = std::sqrt(Dot(n, n));
    if (length > 0 && std::isfinite(length)) n = (1 / length) * n;
    t << normals.Line(place, n) << "   outer loop\r\n" << vertexLines[ia] << vertexLines[ib] << vertexLines[ic]
      << "   endloop\r\n endfacet\r\n";
  }
  t.To(f);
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
