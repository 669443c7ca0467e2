#include "export/scene_writers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// A line of a cube's text (a vertex or a facet normal), kept with room to spare so that it is
// copied into the cube's text in one fixed-size move, whatever its length.
struct Line {
  static constexpr size_t kCopied = 96;  // the longest line: 13 + 3 * (1 + 22) + 2 bytes
  alignas(32) char text[kCopied];
  size_t size = 0;

  char* To(char* out) const {
    std::memcpy(out, text, kCopied);
    return out + size;
  }
};
static_assert(13 + 3 * (1 + 22) + 2 <= Line::kCopied);

template <size_t N>
char* Put(char* out, const char (&text)[N]) {
  std::memcpy(out, text, N - 1);
  return out + N - 1;
}

// A corner's vertex line, remade only when the corner moved, from the texts of its three
// numbers, each written again only when it changed: neighbouring cubes share most of their
// corners' coordinates.
struct VertexLine {
  struct Number {
    double value = 0;
    size_t size = 0;  // 0 until first written
    char text[kNumberTextMax];
  };
  std::array<Number, 3> numbers;
  Line line;

  void Set(const Vec3& corner) {
    const bool x = Write(numbers[0], corner.x), y = Write(numbers[1], corner.y), z = Write(numbers[2], corner.z);
    if (!(x || y || z)) return;
    char* t = Put(line.text, "      vertex ");
    t = Append(t, numbers[0]);
    *t++ = ' ';
    t = Append(t, numbers[1]);
    *t++ = ' ';
    t = Append(t, numbers[2]);
    t = Put(t, "\r\n");
    line.size = static_cast<size_t>(t - line.text);
  }

 private:
  // False when the number's text is already that of value (0 and -0 are both "0").
  static bool Write(Number& n, double value) {
    if (n.size != 0 && n.value == value) return false;
    n.value = value;
    n.size = static_cast<size_t>(WriteNumberText(n.text, value) - n.text);
    return true;
  }
  static char* Append(char* out, const Number& n) {
    std::memcpy(out, n.text, 24);  // every number is at most 22 bytes; line has room past it
    return out + n.size;
  }
};

// std::round (half away from zero) for the values of a normal's component times 10^6, without
// the library call; the rare others take the library's.
double RoundHalfAway(double x) {
  if (!(std::fabs(x) < 0x1p52)) return std::round(x);
  double t = static_cast<double>(static_cast<int64_t>(x));  // x - t is exact here
  if (std::fabs(x - t) >= 0.5) t += x < 0 ? -1 : 1;
  return t;
}

// The normal line of a triangle ("facet normal" and three components), remembered for each
// of the twelve triangle places: the cubes of one design mostly share their turns, so the
// same place mostly has the same normal as in the cube before. A place whose cross product is
// the one before, to the bit, has the same line without being worked out again.
class NormalLines {
 public:
  // The line of the unit normal along cross (not zero, or left as it is when it has no length).
  const Line& For(size_t place, const Vec3& cross) {
    Entry& e = entries_[place];
    if (e.line.size != 0 && cross.x == e.cross.x && cross.y == e.cross.y && cross.z == e.cross.z) return e.line;
    e.cross = cross;
    Vec3 normal = cross;
    const double length = std::sqrt(Dot(normal, normal));
    if (length > 0 && std::isfinite(length)) normal = (1 / length) * normal;
    const double x = RoundedComponent(normal.x), y = RoundedComponent(normal.y), z = RoundedComponent(normal.z);
    if (e.line.size == 0 || e.x != x || e.y != y || e.z != z) {
      e.x = x;
      e.y = y;
      e.z = z;
      char* t = Put(e.line.text, " facet normal");
      t = AppendNormalComponent(t, x);
      t = AppendNormalComponent(t, y);
      t = AppendNormalComponent(t, z);
      t = Put(t, "\r\n");
      e.line.size = static_cast<size_t>(t - e.line.text);
    }
    return e.line;
  }

 private:
  struct Entry {
    Vec3 cross;
    double x = 0, y = 0, z = 0;
    Line line;
  };
  std::array<Entry, 12> entries_;

  // Rounded to 6 decimals so that a turn's rounding noise does not print as 6.1E-17.
  static double RoundedComponent(double v) {
    const double r = RoundHalfAway(v * 1e6) / 1e6;
    return r == 0 || !std::isfinite(r) ? 0 : r;  // no "-0"
  }
  // Written as "0.0", "-1.0", "0.707107".
  static char* AppendNormalComponent(char* out, double r) {
    *out++ = ' ';
    char* end = WriteNumberText(out, r);
    if (std::find_if(out, end, [](char c) { return c == '.' || c == 'E'; }) == end) end = Put(end, ".0");
    return end;
  }
};

// The twelve triangles of a box, each wound counter-clockwise seen from outside (the box's
// centre is inside) with its true unit normal: readers such as slicers take the winding as
// the truth. Each corner's vertex line is formatted once, and the whole cube is built in the
// file's own buffer.
void BoxFacets(TextSink& f, const TurtleBox& k, const int (&triangles)[12][3]) {
  // The longest facet: its normal, three vertices and the fixed lines, with a line's spare room.
  static constexpr size_t kFacetMax = 4 * Line::kCopied + 16 + 24;
  thread_local NormalLines normals;
  thread_local std::array<VertexLine, 8> vertexLines;
  Vec3 sum;
  for (const Vec3& v : k) sum = sum + v;
  const Vec3 centre = (1.0 / 8) * sum;
  for (size_t i = 0; i < k.size(); ++i) vertexLines[i].Set(k[i]);
  char* t = f.Room(12 * kFacetMax + Line::kCopied);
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
    t = normals.For(place, n).To(t);
    t = Put(t, "   outer loop\r\n");
    t = vertexLines[ia].line.To(t);
    t = vertexLines[ib].line.To(t);
    t = vertexLines[ic].line.To(t);
    t = Put(t, "   endloop\r\n endfacet\r\n");
  }
  f.Wrote(t);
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
