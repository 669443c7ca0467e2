#pragma once
// What the three mesh writers share: the points and triangles of a kept solid, the viewers'
// axes, numbers as short text, material names, colour groups, and the block through which the
// bytes are streamed to their sink.

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_file.h"
#include "export/mesh_solids.h"

namespace veltrin::mesh_detail {

static_assert(std::endian::native == std::endian::little, "the binary formats are written as they lie in memory");

using Point = std::array<float, 3>;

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
inline Point YUp(const Point& p) {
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

inline const char* PartName(SolidPart p) {
  static const char* const names[] = {"sphere", "blob", "cube", "ladder", "custom", "leaf", "line", "line3d"};
  return names[static_cast<size_t>(p)];
}

inline std::string MaterialName(Rgb c) {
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

}  // namespace veltrin::mesh_detail
