#include "export/mesh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>

#include "turtle/object_kinds.h"

namespace veltrin {

static_assert(std::endian::native == std::endian::little, "the binary formats are written as they lie in memory");

namespace {

using Point = std::array<float, 3>;

// A double as the float the files hold; false when it is not a finite float.
bool ToFloat(double d, float* f) {
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  *f = static_cast<float>(d);
  return std::isfinite(*f);
}

Vec3 AsVec(const float* p) {
  return {p[0], p[1], p[2]};
}

}  // namespace

// Top, bottom, then the four sides (y-, x+, y+, x-), each quad as two triangles,
// counter-clockwise seen from outside for corners in the turtle box's order.
const uint8_t kBoxTriangles[36] = {0, 1, 2, 0, 2, 3, 4, 7, 6, 4, 6, 5, 0, 4, 5, 0, 5, 1,
                                   1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};

const UnitSphere& SphereModel() {
  static const UnitSphere model = [] {
    UnitSphere m;
    const double t = (1 + std::sqrt(5.0)) / 2;
    m.vertices = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    m.triangles = {0, 11, 5, 0, 5,  1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,  11, 10, 2,  10, 7, 6, 7, 1, 8,
                   3, 9,  4, 3, 4,  2, 3, 2, 6, 3, 6, 8,  3, 8,  9,  4, 9, 5, 2, 4,  11, 6,  2,  10, 8,  6, 7, 9, 8, 1};
    for (Vec3& v : m.vertices) v = (1 / Length(v)) * v;
    for (int split = 0; split < 2; ++split) {
      std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
      auto middle = [&](uint32_t a, uint32_t b) {
        const auto key = std::minmax(a, b);
        auto [it, added] = middles.try_emplace({key.first, key.second}, 0);
        if (added) {
          const Vec3 mid = 0.5 * (m.vertices[a] + m.vertices[b]);
          m.vertices.push_back((1 / Length(mid)) * mid);
          it->second = static_cast<uint32_t>(m.vertices.size() - 1);
        }
        return it->second;
      };
      std::vector<uint32_t> finer;
      for (size_t i = 0; i < m.triangles.size(); i += 3) {
        const uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
        const uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
        finer.insert(finer.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
      }
      m.triangles = std::move(finer);
    }
    // Outward: each triangle's normal points away from the centre.
    for (size_t i = 0; i < m.triangles.size(); i += 3) {
      const Vec3 &a = m.vertices[m.triangles[i]], &b = m.vertices[m.triangles[i + 1]], &c = m.vertices[m.triangles[i + 2]];
      if (Dot(Cross(b - a, c - a), a + b + c) < 0) std::swap(m.triangles[i + 1], m.triangles[i + 2]);
    }
    return m;
  }();
  return model;
}

// --- Kept solids ---------------------------------------------------------------------------

SolidView MeshSolids::View(uint32_t head, const float* v) {
  const Rgb colour{static_cast<uint8_t>(head >> 16), static_cast<uint8_t>(head >> 8), static_cast<uint8_t>(head)};
  return {static_cast<SolidPart>((head >> 24) & 0xf), colour, (head >> 31) != 0, v};
}

bool MeshSolids::Room(size_t triangles) {
  if (refused_ > 0 || Triangles() + triangles > limit_) {
    ++refused_;
    return false;
  }
  return true;
}

size_t MeshSolids::Triangles() const {
  return spheres_ * kSphereTriangles + Boxes() * 12;
}
size_t MeshSolids::Vertices() const {
  return spheres_ * kSphereVertices + Boxes() * 8;
}

namespace {
uint32_t Head(bool sphere, SolidPart part, Rgb c) {
  return (sphere ? 1u << 31 : 0u) | (static_cast<uint32_t>(part) << 24) | (uint32_t{c.r} << 16) |
         (uint32_t{c.g} << 8) | c.b;
}
}  // namespace

void MeshSolids::AddSphere(SolidPart part, Rgb colour, const Vec3& centre, double radius) {
  std::array<float, 4> v{};
  if (!ToFloat(centre.x, &v[0]) || !ToFloat(centre.y, &v[1]) || !ToFloat(centre.z, &v[2]) ||
      !ToFloat(radius, &v[3]) || !(v[3] > 0)) {
    ++skipped_;
    return;
  }
  if (!Room(kSphereTriangles)) return;
  heads_.push_back(Head(true, part, colour));
  values_.insert(values_.end(), v.begin(), v.end());
  ++spheres_;
}

void MeshSolids::AddBox(SolidPart part, Rgb colour, const TurtleBox& corners) {
  std::array<float, 24> v{};
  for (size_t k = 0; k < 8; ++k) {
    if (!ToFloat(corners[k].x, &v[3 * k]) || !ToFloat(corners[k].y, &v[3 * k + 1]) ||
        !ToFloat(corners[k].z, &v[3 * k + 2])) {
      ++skipped_;
      return;
    }
  }
  // The signed volume of the closed surface, from the corners as they will be written: none
  // means a flat or empty box; a negative one a mirrored corner order, wound the other way.
  double volume = 0;
  for (size_t t = 0; t < 36; t += 3) {
    const Vec3 a = AsVec(&v[3 * kBoxTriangles[t]]), b = AsVec(&v[3 * kBoxTriangles[t + 1]]),
               c = AsVec(&v[3 * kBoxTriangles[t + 2]]);
    volume += Dot(a, Cross(b, c));
  }
  if (!std::isfinite(volume) || volume == 0) {
    ++skipped_;
    return;
  }
  if (volume < 0) {
    // Swapping corners 1 and 3, 5 and 7 mirrors the order, which turns every face.
    std::swap_ranges(&v[3], &v[6], &v[9]);
    std::swap_ranges(&v[15], &v[18], &v[21]);
  }
  if (!Room(12)) return;
  heads_.push_back(Head(false, part, colour));
  values_.insert(values_.end(), v.begin(), v.end());
}

void MeshSolids::Clear() {
  // A store that once held a large walk gives its memory back rather than keep it for good.
  if (values_.capacity() > (size_t{1} << 22)) {
    heads_ = {};
    values_ = {};
  }
  heads_.clear();
  values_.clear();
  spheres_ = skipped_ = refused_ = 0;
}

// --- The sink -------------------------------------------------------------------------------

namespace {

// A flat box along a step: its length from start to end, width across it in the turtle's own
// plane (its Y side, else its X or Z side when the step runs along that one), thickness
// across both. Corners in the turtle box's order: step as X, width as Y, thickness as Z.
TurtleBox Plate(const Vec3& start, const Vec3& end, const TurtleBox& turtle, double width, double thickness) {
  TurtleBox box{};
  const Vec3 d = end - start;
  const double length = Length(d);
  if (!(length > 0) || !std::isfinite(length)) return box;  // flat: left out
  const Vec3 u = (1 / length) * d;
  Vec3 across;
  bool found = false;
  for (const Vec3& side : {turtle[3] - turtle[0], turtle[1] - turtle[0], turtle[0] - turtle[4]}) {
    const Vec3 p = side - Dot(side, u) * u;
    const double l = Length(p);
    if (std::isfinite(l) && l > 0.5 * Length(side)) {
      across = (1 / l) * p;
      found = true;
      break;
    }
  }
  if (!found) {
    // The turtle's box gives no direction (its size is 0): any line across the step.
    const Vec3 axis = std::fabs(u.x) <= std::fabs(u.y) && std::fabs(u.x) <= std::fabs(u.z) ? Vec3{1, 0, 0}
                      : std::fabs(u.y) <= std::fabs(u.z)                                     ? Vec3{0, 1, 0}
                                                                                             : Vec3{0, 0, 1};
    const Vec3 p = axis - Dot(axis, u) * u;
    across = (1 / Length(p)) * p;
  }
  const Vec3 w = (width / 2) * across;
  const Vec3 n = (thickness / 2) * Cross(u, across);
  box = {start - w + n, end - w + n, end + w + n, start + w + n, start - w - n, end - w - n, end + w - n, start + w - n};
  return box;
}

}  // namespace

void MeshSink::Object(const PlacedObject& o) {
  const KindInfo k = DescribeKind(o.kind);
  const Rgb colour = ObjectColour(o);
  const Vec3& c = o.end;
  switch (k.family) {
    case ObjectFamily::Sphere:
    case ObjectFamily::Blob: {
      const auto p = lift_.Round(c, o.size);
      solids_.AddSphere(k.family == ObjectFamily::Sphere ? SolidPart::Sphere : SolidPart::Blob, colour,
                        {c.x, c.y, p.z}, p.size / 2);
      break;
    }
    case ObjectFamily::Cube:
      solids_.AddBox(SolidPart::Cube, colour, lift_.Corners(c, o.box));
      break;
    case ObjectFamily::Ladder:
      solids_.AddBox(SolidPart::Ladder, colour, lift_.Corners(c, o.box));
      break;
    // A sub-system draws nothing for these kinds.
    case ObjectFamily::Custom:
      if (!o.fromSubSystem) solids_.AddBox(SolidPart::Custom, colour, lift_.Corners(c, o.box));
      break;
    case ObjectFamily::Leaf:
      if (!o.fromSubSystem) solids_.AddBox(SolidPart::Leaf, colour, Plate(o.start, c, o.box, o.size / 2, o.size / 40));
      break;
    case ObjectFamily::Line:
    case ObjectFamily::Line3D:
      if (!o.fromSubSystem) {
        solids_.AddBox(k.family == ObjectFamily::Line ? SolidPart::Line : SolidPart::Line3D, colour,
                       Plate(o.start, c, o.box, o.size / 10, o.size / 10));
      }
      break;
    default:
      break;
  }
}

// --- Writers ---------------------------------------------------------------------------------

std::optional<MeshFormat> MeshFormatOf(const std::filesystem::path& path) {
  const std::string ext = LowercaseExtension(path);
  if (ext == ".obj") return MeshFormat::Obj;
  if (ext == ".glb") return MeshFormat::Glb;
  if (ext == ".stl") return MeshFormat::Stl;
  return std::nullopt;
}

namespace {

// The corners of a solid, in the design's axes.
template <class F>
void SolidPoints(const SolidView& s, F&& f) {
  if (!s.sphere) {
    for (size_t k = 0; k < 8; ++k) f(Point{s.v[3 * k], s.v[3 * k + 1], s.v[3 * k + 2]});
    return;
  }
  const double x = s.v[0], y = s.v[1], z = s.v[2], r = s.v[3];
  for (const Vec3& u : SphereModel().vertices) {
    f(Point{static_cast<float>(x + r * u.x), static_cast<float>(y + r * u.y), static_cast<float>(z + r * u.z)});
  }
}

template <class F>
void SolidTriangles(const SolidView& s, F&& f) {
  if (!s.sphere) {
    for (size_t t = 0; t < 36; t += 3) f(kBoxTriangles[t], kBoxTriangles[t + 1], kBoxTriangles[t + 2]);
    return;
  }
  const std::vector<uint32_t>& tri = SphereModel().triangles;
  for (size_t t = 0; t < tri.size(); t += 3) f(tri[t], tri[t + 1], tri[t + 2]);
}

// The viewers' axes: y up, so (x, y, z) of the design becomes (x, z, -y), a turn that keeps
// every winding.
Point YUp(const Point& p) {
  return {p[0], p[2], -p[1]};
}

template <class T>
void Put(char*& at, const T& value) {
  std::memcpy(at, &value, sizeof value);
  at += sizeof value;
}

// The shortest text that reads back as the same float or double.
template <class Number>
void Append(std::string& out, Number n) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

const char* PartName(SolidPart p) {
  static const char* const names[] = {"sphere", "blob", "cube", "ladder", "custom", "leaf", "line", "line3d"};
  return names[static_cast<size_t>(p)];
}

std::string MaterialName(Rgb c) {
  return "colour_" + std::to_string(c.r) + "_" + std::to_string(c.g) + "_" + std::to_string(c.b);
}

// The colours of the solids in the order they first appear, and each solid's colour index.
class ColourGroups {
 public:
  size_t Of(Rgb c) {
    if (last_ < colours_.size() && colours_[last_] == c) return last_;
    for (size_t i = 0; i < colours_.size(); ++i) {
      if (colours_[i] == c) return last_ = i;
    }
    colours_.push_back(c);
    return last_ = colours_.size() - 1;
  }
  const std::vector<Rgb>& Colours() const { return colours_; }

 private:
  std::vector<Rgb> colours_;
  size_t last_ = 0;
};

}  // namespace

namespace {

// Bytes gathered in a block that is handed to the sink whenever it fills: a mesh of millions of
// triangles is written without ever being held whole.
class Chunks {
 public:
  explicit Chunks(TextSink& sink) : sink_(sink), block_(new char[kSize]) {}
  Chunks(const Chunks&) = delete;
  Chunks& operator=(const Chunks&) = delete;
  ~Chunks() { Flush(); }
  // Room for n bytes (at most kSize) at the end.
  char* Room(size_t n) {
    if (used_ + n > kSize) Flush();
    char* at = block_.get() + used_;
    used_ += n;
    return at;
  }
  void Write(std::string_view bytes) {
    if (bytes.size() > kSize / 2) {
      Flush();
      sink_.Write(bytes);
      return;
    }
    std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
  }
  void Flush() {
    if (used_) sink_.Write(std::string_view(block_.get(), used_));
    used_ = 0;
  }

 private:
  static constexpr size_t kSize = size_t{1} << 20;
  TextSink& sink_;
  std::unique_ptr<char[]> block_;
  size_t used_ = 0;
};

class StringSink final : public TextSink {
 public:
  void Write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// The points of a solid, in the design's axes.
struct SolidPointList {
  std::array<Point, MeshSolids::kSphereVertices> p;
  size_t n = 0;
  explicit SolidPointList(const SolidView& s) {
    SolidPoints(s, [&](const Point& q) { p[n++] = q; });
  }
};

}  // namespace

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
    char* facet = out.Room(50 * (s.sphere ? MeshSolids::kSphereTriangles : 12));
    SolidTriangles(s, [&](uint32_t a, uint32_t b, uint32_t c) {
      const Point &pa = points.p[a], &pb = points.p[b], &pc = points.p[c];
      const Vec3 va{pa[0], pa[1], pa[2]};
      Vec3 n = Cross(Vec3{pb[0], pb[1], pb[2]} - va, Vec3{pc[0], pc[1], pc[2]} - va);
      const double l = Length(n);
      n = l > 0 ? (1 / l) * n : Vec3{};
      Put(facet, Point{static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)});
      Put(facet, pa);
      Put(facet, pb);
      Put(facet, pc);
      Put(facet, uint16_t{0});
    });
  });
}

void WriteGlb(const MeshSolids& solids, TextSink& sink) {
  // One primitive per colour. First each one's solids, vertex and triangle counts and bounds.
  struct Group {
    std::vector<SolidView> solids;
    size_t vertices = 0, triangles = 0, vertexAt = 0, indexAt = 0;
    Point low{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
              std::numeric_limits<float>::infinity()};
    Point high{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
               -std::numeric_limits<float>::infinity()};
  };
  ColourGroups colours;
  std::vector<Group> groups;
  solids.ForEach([&](const SolidView& s) {
    const size_t g = colours.Of(s.colour);
    if (g == groups.size()) groups.emplace_back();
    Group& group = groups[g];
    group.solids.push_back(s);
    group.vertices += s.sphere ? MeshSolids::kSphereVertices : 8;
    group.triangles += s.sphere ? MeshSolids::kSphereTriangles : 12;
    SolidPoints(s, [&](const Point& p) {
      const Point q = YUp(p);
      for (size_t i = 0; i < 3; ++i) {
        group.low[i] = std::min(group.low[i], q[i]);
        group.high[i] = std::max(group.high[i], q[i]);
      }
    });
  });
  size_t totalVertices = 0, totalIndices = 0;
  for (Group& g : groups) {
    g.vertexAt = totalVertices;
    g.indexAt = totalIndices;
    totalVertices += g.vertices;
    totalIndices += 3 * g.triangles;
  }
  const size_t positionBytes = 12 * totalVertices;
  const size_t binBytes = positionBytes + 4 * totalIndices;  // a multiple of 4, as a chunk must be

  std::string json = R"({"asset":{"version":"2.0","generator":"Veltrin 2.4"},"scene":0,)";
  if (groups.empty()) {
    json += R"("scenes":[{"name":"Veltrin design"}]})";
  } else {
    json += R"("scenes":[{"name":"Veltrin design","nodes":[0]}],"nodes":[{"mesh":0,"name":"Veltrin design"}],)";
    json += R"("meshes":[{"name":"Veltrin design","primitives":[)";
    for (size_t g = 0; g < groups.size(); ++g) {
      if (g) json += ",";
      json += R"({"attributes":{"POSITION":)" + std::to_string(2 * g) + R"(},"indices":)" + std::to_string(2 * g + 1) +
              R"(,"material":)" + std::to_string(g) + "}";
    }
    json += R"(]}],"materials":[)";
    for (size_t g = 0; g < groups.size(); ++g) {
      const Rgb c = colours.Colours()[g];
      // The canvas colours are sRGB; glTF takes the base colour linear.
      auto linear = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
      };
      if (g) json += ",";
      json += R"({"name":")" + MaterialName(c) + R"(","pbrMetallicRoughness":{"baseColorFactor":[)";
      for (uint8_t v : {c.r, c.g, c.b}) {
        Append(json, std::round(linear(v) * 1e6) / 1e6);
        json += ",";
      }
      json += R"(1],"metallicFactor":0,"roughnessFactor":0.7}})";
    }
    json += R"(],"accessors":[)";
    for (size_t g = 0; g < groups.size(); ++g) {
      const Group& group = groups[g];
      if (g) json += ",";
      json += R"({"bufferView":0,"byteOffset":)" + std::to_string(12 * group.vertexAt) +
              R"(,"componentType":5126,"count":)" + std::to_string(group.vertices) + R"(,"type":"VEC3","min":[)";
      for (size_t i = 0; i < 3; ++i) {
        if (i) json += ",";
        Append(json, static_cast<double>(group.low[i]));  // the float's exact value
      }
      json += R"(],"max":[)";
      for (size_t i = 0; i < 3; ++i) {
        if (i) json += ",";
        Append(json, static_cast<double>(group.high[i]));
      }
      json += R"(]},{"bufferView":1,"byteOffset":)" + std::to_string(4 * group.indexAt) +
              R"(,"componentType":5125,"count":)" + std::to_string(3 * group.triangles) + R"(,"type":"SCALAR"})";
    }
    json += R"(],"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":)" + std::to_string(positionBytes) +
            R"(,"byteStride":12,"target":34962},{"buffer":0,"byteOffset":)" + std::to_string(positionBytes) +
            R"(,"byteLength":)" + std::to_string(binBytes - positionBytes) + R"(,"target":34963}],)";
    json += R"("buffers":[{"byteLength":)" + std::to_string(binBytes) + "}]}";
  }
  json.append((4 - json.size() % 4) % 4, ' ');

  Chunks out(sink);
  const size_t binChunk = binBytes ? 8 + binBytes : 0;
  char* at = out.Room(20);
  Put(at, uint32_t{0x46546C67});  // "glTF"
  Put(at, uint32_t{2});
  Put(at, static_cast<uint32_t>(12 + 8 + json.size() + binChunk));
  Put(at, static_cast<uint32_t>(json.size()));
  Put(at, uint32_t{0x4E4F534A});  // "JSON"
  out.Write(json);
  if (!binChunk) return;
  at = out.Room(8);
  Put(at, static_cast<uint32_t>(binBytes));
  Put(at, uint32_t{0x004E4942});  // "BIN"
  for (const Group& g : groups) {
    for (const SolidView& s : g.solids) {
      const SolidPointList points(s);
      char* v = out.Room(12 * points.n);
      for (size_t i = 0; i < points.n; ++i) Put(v, YUp(points.p[i]));
    }
  }
  for (const Group& g : groups) {
    uint32_t first = 0;
    for (const SolidView& s : g.solids) {
      char* i = out.Room(s.sphere ? 12 * MeshSolids::kSphereTriangles : 12 * 12);
      SolidTriangles(s, [&](uint32_t a, uint32_t b, uint32_t c) {
        Put(i, first + a);
        Put(i, first + b);
        Put(i, first + c);
      });
      first += static_cast<uint32_t>(s.sphere ? MeshSolids::kSphereVertices : 8);
    }
  }
}

void WriteObj(const MeshSolids& solids, const std::string& mtlName, TextSink& objSink, TextSink& mtlSink) {
  Chunks obj(objSink);
  std::string text = "# Veltrin 2.4 mesh: " + std::to_string(solids.Count()) + " solids, " +
                     std::to_string(solids.Triangles()) + " triangles, y up\r\nmtllib " + mtlName + "\r\n";
  std::string mtl = "# Veltrin 2.4 materials: the canvas colours\r\n";
  ColourGroups groups;
  size_t named = 0;
  size_t index = 0;  // solids written
  size_t first = 1;  // the OBJ number of the solid's first vertex
  bool anyColour = false;
  size_t colour = 0;
  solids.ForEach([&](const SolidView& s) {
    const size_t g = groups.Of(s.colour);
    if (g == named) {
      const Rgb c = s.colour;
      mtl += "\r\nnewmtl " + MaterialName(c) + "\r\nKa 0 0 0\r\nKd ";
      const uint8_t parts[3] = {c.r, c.g, c.b};
      for (size_t i = 0; i < 3; ++i) {
        if (i) mtl += ' ';
        Append(mtl, std::round(parts[i] / 255.0 * 1e6) / 1e6);
      }
      mtl += "\r\nKs 0 0 0\r\nd 1\r\nillum 1\r\n";
      ++named;
    }
    text += "o ";
    text += PartName(s.part);
    text += "_" + std::to_string(++index) + "\r\n";
    if (!anyColour || g != colour) {
      text += "usemtl " + MaterialName(s.colour) + "\r\n";
      anyColour = true;
      colour = g;
    }
    const SolidPointList points(s);
    for (size_t i = 0; i < points.n; ++i) {
      const Point q = YUp(points.p[i]);
      text += "v ";
      Append(text, q[0]);
      text += ' ';
      Append(text, q[1]);
      text += ' ';
      Append(text, q[2]);
      text += "\r\n";
    }
    SolidTriangles(s, [&](uint32_t a, uint32_t b, uint32_t c) {
      text += "f " + std::to_string(first + a) + " " + std::to_string(first + b) + " " + std::to_string(first + c) +
              "\r\n";
    });
    first += points.n;
    obj.Write(text);
    text.clear();
  });
  obj.Write(text);
  mtlSink.Write(mtl);
}

std::string EncodeStl(const MeshSolids& solids) {
  StringSink s;
  s.text.reserve(84 + 50 * solids.Triangles());
  WriteStl(solids, s);
  return std::move(s.text);
}

std::string EncodeGlb(const MeshSolids& solids) {
  StringSink s;
  WriteGlb(solids, s);
  return std::move(s.text);
}

ObjText EncodeObj(const MeshSolids& solids, const std::string& mtlName) {
  StringSink obj, mtl;
  WriteObj(solids, mtlName, obj, mtl);
  return {std::move(obj.text), std::move(mtl.text)};
}

Status WriteMesh(const std::filesystem::path& path, const MeshSolids& solids, std::vector<WrittenFile>& written) {
  const std::optional<MeshFormat> format = MeshFormatOf(path);
  if (!format) {
    return Status::Fail("Cannot write " + path.string() + ": a mesh file name ends in .obj, .glb or .stl.");
  }
  if (*format != MeshFormat::Obj) {
    AtomicFile file;
    if (Status s = file.Open(path); !s.ok()) return s;
    if (*format == MeshFormat::Stl) {
      WriteStl(solids, file);
    } else {
      WriteGlb(solids, file);
    }
    Status s = file.Commit();
    if (s.ok()) {
      written.push_back({path, *format == MeshFormat::Stl ? "binary STL mesh of the drawn objects"
                                                          : "glTF binary mesh of the drawn objects"});
    }
    return s;
  }
  std::filesystem::path mtl = path;
  mtl.replace_extension(".mtl");
  // Both files are made in full before either is put in place.
  AtomicFile objFile, mtlFile;
  if (Status s = mtlFile.Open(mtl); !s.ok()) return s;
  if (Status s = objFile.Open(path); !s.ok()) return s;
  WriteObj(solids, mtl.filename().string(), objFile, mtlFile);
  if (Status s = mtlFile.Commit(); !s.ok()) return s;
  written.push_back({mtl, "materials of the OBJ mesh"});
  if (Status s = objFile.Commit(); !s.ok()) return s;
  written.push_back({path, "Wavefront OBJ mesh of the drawn objects"});
  return {};
}

}  // namespace veltrin
