// The object texts of the scene and STL writers against the same texts built the plain way,
// line by line with the general number conversion, on random objects. The writers build each
// object in one buffer, format each cube corner once and remember normal lines between cubes.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>

#include "common/number_text.h"
#include "export/scene_writers.h"

namespace veltrin {
namespace {

struct Recorder : TextSink {
  std::string text;
  int writes = 0;
  void Write(std::string_view bytes) override {
    text.append(bytes);
    ++writes;
  }
};

// Plain lines: text pieces and numbers by the general conversion.
struct Plain {
  std::string s;
  Plain& operator<<(std::string_view t) {
    s.append(t);
    return *this;
  }
  Plain& operator<<(double v) {
    AppendNumberTextPlain(s, v);
    return *this;
  }
  Plain& operator<<(int v) { return *this << static_cast<double>(v); }
  Plain& operator<<(const Vec3& p) { return *this << p.x << "," << p.y << "," << p.z; }
  Plain& Line() { return *this << "\r\n"; }
};

std::string PlainCubeFacets(const TurtleBox& k, const int (&triangles)[12][3]) {
  Plain out;
  Vec3 centre;
  for (const Vec3& v : k) centre = centre + v;
  centre = (1.0 / 8) * centre;
  for (const auto& t : triangles) {
    Vec3 a = k[static_cast<size_t>(t[0])], b = k[static_cast<size_t>(t[1])], c = k[static_cast<size_t>(t[2])];
    Vec3 n = Cross(b - a, c - a);
    if (Dot(n, (1.0 / 3) * (a + b + c) - centre) < 0) {
      std::swap(b, c);
      n = -1.0 * n;
    }
    const double length = std::sqrt(Dot(n, n));
    if (length > 0 && std::isfinite(length)) n = (1 / length) * n;
    out << " facet normal";
    for (double v : {n.x, n.y, n.z}) {
      double r = std::round(v * 1e6) / 1e6;
      if (r == 0 || !std::isfinite(r)) r = 0;
      std::string component;
      AppendNumberTextPlain(component, r);
      if (component.find_first_of(".E") == std::string::npos) component += ".0";
      out << " " << component;
    }
    out.Line() << "   outer loop";
    out.Line();
    for (const Vec3& v : {a, b, c}) (out << "      vertex " << v.x << " " << v.y << " " << v.z).Line();
    out << "   endloop";
    out.Line() << " endfacet";
    out.Line();
  }
  return out.s;
}

constexpr int kWalkTriangles[12][3] = {{4, 5, 1}, {4, 1, 0}, {5, 6, 2}, {5, 2, 1}, {6, 7, 3}, {6, 3, 2},
                                       {7, 4, 0}, {7, 0, 3}, {5, 4, 7}, {7, 6, 5}, {1, 3, 0}, {3, 1, 2}};
constexpr int kCellTriangles[12][3] = {{0, 1, 2}, {0, 2, 3}, {1, 2, 6}, {1, 6, 5}, {0, 1, 5}, {0, 5, 4},
                                       {3, 0, 4}, {3, 4, 7}, {2, 3, 7}, {2, 7, 6}, {4, 5, 6}, {4, 6, 7}};

// Random objects as walks place them: turned boxes whose turns often repeat from one cube to
// the next (and sometimes change only slightly, or turn the box over), axis-aligned boxes,
// flat and empty boxes, a box again or moved along one axis (cubes in a row share most of
// their corners' numbers); coordinates whole, in tenths, or any.
class Objects {
 public:
  double Number() {
    const double v = (unit_(rng_) - 0.5) * 2000;
    switch (rng_() % 4) {
      case 0: return std::floor(v);
      case 1: return std::round(v * 10) / 10;
      case 2: return v / 7;
      default: return v;
    }
  }
  Vec3 Point() { return {Number(), Number(), Number()}; }
  TurtleBox Box() {
    const int pick = static_cast<int>(rng_() % 12);
    if (pick >= 10) {  // the last box again, or moved a whole step along one axis
      if (pick == 11) {
        const double step = std::floor(Number());
        const size_t axis = rng_() % 3;
        for (Vec3& v : last_) (axis == 0 ? v.x : axis == 1 ? v.y : v.z) += step;
      }
      return last_;
    }
    last_ = NewBox(pick);
    return last_;
  }
  TurtleBox NewBox(int pick) {
    if (pick == 0) return AxisAlignedBox(Point(), std::abs(Number()) / 10);
    if (pick == 1) return AxisAlignedBox(Point(), 0);  // a box of no size: no normal
    if (pick < 5) {  // a new turn; else the last turn again, now and then nudged or flipped
      for (double& a : turns_) a = static_cast<double>(rng_() % 360) * 3.1415926535 / 180;
    } else if (pick == 5) {
      turns_[rng_() % 3] += 1e-9;
    }
    const double half = std::abs(Number()) / 20;
    const double flip = pick == 6 ? -1 : 1;
    const double cx = std::cos(turns_[0]), sx = std::sin(turns_[0]), cy = std::cos(turns_[1]),
                 sy = std::sin(turns_[1]), cz = std::cos(turns_[2]), sz = std::sin(turns_[2]);
    const Vec3 u{cy * cz, cy * sz, -sy};
    const Vec3 v{sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy};
    const Vec3 w = flip * Cross(u, v);
    const Vec3 c = Point();
    const double zHalf = pick == 7 ? 0 : half;  // a flat box
    static constexpr int kSigns[8][3] = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1},
                                         {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}};
    TurtleBox box;
    for (size_t i = 0; i < 8; ++i) {
      box[i] = c + (kSigns[i][0] * half) * u + (kSigns[i][1] * half) * v + (kSigns[i][2] * zHalf) * w;
    }
    return box;
  }
  int Small(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)) + 1; }

 private:
  std::mt19937_64 rng_{25};
  std::uniform_real_distribution<double> unit_{0, 1};
  std::array<double, 3> turns_{};
  TurtleBox last_{};
};

// Each writer writes its object in one piece, the same bytes as the plain lines.
TEST(ObjectText, EachObjectIsOneWriteOfThePlainText) {
  Objects r;
  for (int i = 0; i < 3000; ++i) {
    const TurtleBox box = r.Box();
    const Vec3 p = r.Point(), q = r.Point();
    const double x = r.Number(), y = r.Number(), z = r.Number(), s = r.Number(), a1 = r.Number(), a2 = r.Number(),
                 a3 = r.Number();
    const int n = r.Small(5), kind = 10 + r.Small(5);
    auto b = [](double a) { return -(a / (3.14 / 180)); };
    const char* ladders[] = {"Ladder(", "Ladder2(", "Ladder3("};
    const char* andamios[] = {"AndamioR ", "AndamioR1 ", "AndamioR2 ", "AndamioR3 ", "AndamioR4 "};
    Plain cube, mesh;
    cube << "\r\nMyCube(" << kind;
    for (const Vec3& c : box) cube << "," << c;
    cube << ",)\r\n";
    mesh << "\r\nvert_array=#(";
    for (size_t k : {0, 1, 4, 5, 3, 2, 7, 6}) mesh << (k ? ",[" : "[") << box[k] << "]";
    mesh << ")\r\nface_array = "
            "#([1,3,2],[2,3,4],[5,6,7],[6,8,7],[1,2,5],[2,6,5],[3,1,7],[1,5,7],[4,3,8],[3,7,8],[2,4,6],[4,8,6])"
            "\r\nm = mesh vertices:vert_array faces:face_array\r\nm.material = meditMaterials["
         << kind - 9 << "]\r\n";
    const std::pair<std::function<void(TextSink&)>, std::string> cases[] = {
        {[&](TextSink& f) { StlWalkCube(f, box); }, PlainCubeFacets(box, kWalkTriangles)},
        {[&](TextSink& f) { StlCellCube(f, p, std::abs(s)); },
         PlainCubeFacets(AxisAlignedBox(p, std::abs(s)), kCellTriangles)},
        {[&](TextSink& f) { PovCube(f, kind, box); }, cube.s},
        {[&](TextSink& f) { MaxMeshCube(f, kind, box); }, mesh.s},
        {[&](TextSink& f) { PovSphere(f, n, x, y, z, s); },
         (Plain() << "\r\nsphere\r\n{\r\n  <" << x << "," << y << "," << z << ">," << s / 2 << "\r\n  texture {MyTexture"
                  << n << "}\r\n}\r\n")
             .s},
        {[&](TextSink& f) { PovBlobComponent(f, n, x, y, z, s); },
         (Plain() << "\r\n  sphere\r\n  {\r\n    <" << x << "," << y << "," << z << ">," << s / 10 * 10 << ","
                  << s / 5 * 8 << "\r\n    texture {MyTexture" << n
                  << "}\r\n    normal { bumps 0.6 scale 0.05}\r\n  }\r\n")
             .s},
        {[&](TextSink& f) { PovLadder(f, n % 3 + 1, x, y, z, s, a1, a2, a3); },
         (Plain() << "\r\n" << ladders[n % 3] << s << "," << x << "," << y << "," << z << "," << a1 << "," << a2 << ","
                  << a3 << ")\r\n")
             .s},
        {[&](TextSink& f) { PovLine3D(f, p, q, s); }, (Plain() << "\r\nLine3D(" << s << "," << p << "," << q << ")\r\n").s},
        {[&](TextSink& f) { PovLeaf(f, p, q, s, a1, a2, a3); },
         (Plain() << "\r\nOja(" << s << "," << p << "," << q << "," << b(a1) << "," << b(a2) << "," << b(a3) << ")\r\n").s},
        {[&](TextSink& f) { MaxSphere(f, n, x, y, z, s); },
         (Plain() << "MySphere= sphere radius:" << s / 2 << " segs:24 smooth:true\r\nmove MySphere[" << x << "," << y
                  << "," << z << "]\r\nMySphere.material = meditMaterials[" << n << "]\r\n")
             .s},
        {[&](TextSink& f) { MaxLadder(f, n, x, y, z, s, a1, a2, a3); },
         (Plain() << andamios[n - 1] << x << " " << y << " " << z << " " << s << " " << a1 << " " << a2 << " " << a3
                  << "\r\n")
             .s},
        {[&](TextSink& f) { MaxBox(f, n, x, y, z, s); },
         (Plain() << "MyBox= box length:" << s << " width:" << s << " height:" << s << "\r\nmove MyBox[" << x << ","
                  << y << "," << z << "]\r\nMybox.material = meditMaterials[" << n << "]\r\n")
             .s},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
      Recorder out;
      cases[c].first(out);
      ASSERT_EQ(out.text, cases[c].second) << "object " << i << ", writer " << c;
      ASSERT_EQ(out.writes, 1) << "object " << i << ", writer " << c;
    }
  }
}

// A walk's cubes one after another, as its STL file gets them: the writer keeps the numbers and
// normals of the cube before, and each cube must still come out whole.
TEST(ObjectText, CubesInARowAreEachTheirPlainText) {
  Objects r;
  for (int i = 0; i < 20000; ++i) {
    const TurtleBox box = r.Box();
    Recorder out;
    StlWalkCube(out, box);
    ASSERT_EQ(out.text, PlainCubeFacets(box, kWalkTriangles)) << "cube " << i;
  }
}

}  // namespace
}  // namespace veltrin
