#include "export/mesh_solids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

namespace veltrin {

namespace {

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

SolidView MeshSolids::View(uint32_t head, const float* v) {
  const Rgb colour{static_cast<uint8_t>(head >> 16), static_cast<uint8_t>(head >> 8), static_cast<uint8_t>(head)};
  return {static_cast<SolidPart>((head >> 24) & 0xf), colour, (head >> 31) != 0, v};
}

bool MeshSolids::Room(size_t triangles, size_t values) {
  const bool full = strict_ ? Triangles() + triangles > limit_
                            : Bytes() + sizeof(uint32_t) + values * sizeof(float) + sizeof(SolidOrigin) > keepBytes_;
  if (refused_ > 0 || full) {
    ++refused_;
    return false;
  }
  return true;
}

size_t MeshSolids::Bytes() const {
  return heads_.size() * sizeof(uint32_t) + values_.size() * sizeof(float) + origins_.size() * sizeof(SolidOrigin);
}

size_t MeshSolids::WithinLimit() const {
  if (Triangles() <= limit_) return Count();
  size_t triangles = 0, n = 0;
  for (uint32_t head : heads_) {
    triangles += (head >> 31) ? kSphereTriangles : 12;
    if (triangles > limit_) break;
    ++n;
  }
  return n;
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
  if (!Room(kSphereTriangles, 4)) return;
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
  if (!Room(12, 24)) return;
  heads_.push_back(Head(false, part, colour));
  values_.insert(values_.end(), v.begin(), v.end());
}

void MeshSolids::NoteOrigin(const SolidOrigin& origin) {
  if (origins_.size() + 1 == heads_.size()) origins_.push_back(origin);
}

void MeshSolids::Clear() {
  // A store that once held a large walk gives its memory back rather than keep it for good.
  if (values_.capacity() > (size_t{1} << 22)) {
    heads_ = {};
    values_ = {};
    origins_ = {};
  }
  heads_.clear();
  values_.clear();
  origins_.clear();
  spheres_ = skipped_ = refused_ = 0;
}

}  // namespace veltrin
