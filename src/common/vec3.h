#pragma once
// Points and boxes in the design's space, shared by the walk, the drawing and the writers.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace veltrin {

struct Vec3 {
  double x = 0;
  double y = 0;
  double z = 0;
};
inline Vec3 operator+(const Vec3& a, const Vec3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(const Vec3& a, const Vec3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(double k, const Vec3& a) {
  return {k * a.x, k * a.y, k * a.z};
}
inline double Dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(const Vec3& a) {
  return std::sqrt(Dot(a, a));
}
inline bool operator==(const Vec3& a, const Vec3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
// Equal bit for bit (so -0 differs from 0 and a NaN can equal itself): a safe key for
// remembering what was worked out from a point.
inline bool SameBits(const Vec3& a, const Vec3& b) {
  return std::bit_cast<uint64_t>(a.x) == std::bit_cast<uint64_t>(b.x) &&
         std::bit_cast<uint64_t>(a.y) == std::bit_cast<uint64_t>(b.y) &&
         std::bit_cast<uint64_t>(a.z) == std::bit_cast<uint64_t>(b.z);
}
inline bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A line through base and tip; turns about it follow the right-hand rule, thumb from base to tip.
struct AxisLine {
  Vec3 base;
  Vec3 tip;
};

// The eight corners of the turtle's box, always in this order (offsets in half sides):
// 0 (-,-,+) 1 (+,-,+) 2 (+,+,+) 3 (-,+,+) 4 (-,-,-) 5 (+,-,-) 6 (+,+,-) 7 (-,+,-).
using TurtleBox = std::array<Vec3, 8>;
TurtleBox AxisAlignedBox(const Vec3& centre, double side);

// Scales a box about centre by ratio; corners that would not stay finite keep their place.
void ScaleBox(const Vec3& centre, double ratio, TurtleBox& box);

}  // namespace veltrin
