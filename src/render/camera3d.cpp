/*
 * Camera arithmetic for the 3D view. A Camera3 is a target, an orthonormal frame (right, up, back)
 * and a distance, so the eye sits at target + distance·back and looks along -back. Fit frames a
 * Bounds3, usually one built by SolidBounds. Orbit, Pan and Zoom each take a camera by value and
 * return a moved copy. ProjectToPixel and PixelRay map between design space and pixels through the
 * same normalized -1..1 picture coordinates, so PickSolid on a pixel's ray finds what
 * ProjectToPixel puts there, and ViewMatrix and ProjectionMatrix, fed the planes from DepthRange,
 * give OpenGL the same view.
 */
#include "render/camera3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace veltrin {

namespace {

// A zero vector comes back unchanged instead of being divided by zero.
Vec3 Unit(const Vec3& v) {
  const double l = Length(v);
  return l > 0 ? (1 / l) * v : v;
}

// v turned by angle about the unit axis k (Rodrigues).
Vec3 Turn(const Vec3& v, const Vec3& k, double angle) {
  // k must have length 1; the formula keeps v's part along k and turns the rest.
  const double c = std::cos(angle), s = std::sin(angle);
  return c * v + s * Cross(k, v) + ((1 - c) * Dot(k, v)) * k;
}

// Keeps the three axes orthonormal after many small turns.
void Square(Camera3& c) {
  // Gram-Schmidt: back is normalized, up loses its part along back and is normalized, and right is
  // rebuilt as up x back, which for up (0,1,0) and back (0,0,1) gives (1,0,0).
  c.back = Unit(c.back);
  c.up = Unit(c.up - Dot(c.up, c.back) * c.back);
  c.right = Cross(c.up, c.back);
}

// Bit 0 of k picks max or min x, bit 1 y and bit 2 z, so k = 5 (binary 101) gives (max.x, min.y,
// max.z).
std::array<Vec3, 8> Corners(const Bounds3& b) {
  std::array<Vec3, 8> corners;
  for (int k = 0; k < 8; ++k) {
    corners[static_cast<size_t>(k)] = {(k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y,
                                       (k & 4) ? b.max.z : b.min.z};
  }
  return corners;
}

// The half-height of the view at distance 1 (perspective) or the half-height itself (parallel).
double Half(const Camera3& c) { return c.perspective ? std::tan(c.fovY / 2) : c.halfHeight; }

// The ray's distance to the sphere's near side, or -1.
double HitSphere(const Ray3& r, const Vec3& centre, double radius) {
  // With a unit direction d, |o + t·d|² = r² becomes t² + 2bt + (|o|² - r²) = 0, so t = -b ±
  // sqrt(disc). The near root is returned when it is ahead; when only the far root is ahead the
  // origin is inside, reported as distance 0; both behind gives -1.
  const Vec3 o = r.origin - centre;
  const double b = Dot(o, r.direction);
  const double disc = b * b - (Dot(o, o) - radius * radius);
  if (disc < 0) return -1;
  const double root = std::sqrt(disc);
  const double t = -b - root;
  return t >= 0 ? t : (-b + root >= 0 ? 0 : -1);
}

// The ray's distance to the triangle, or -1 (both sides count).
double HitTriangle(const Ray3& r, const Vec3& a, const Vec3& b, const Vec3& c) {
  // Möller-Trumbore: u and v are the hit's barycentric coordinates, and det near zero means the
  // ray runs parallel to the plane. The sign of det is never rejected, so hits from either side
  // count.
  const Vec3 e1 = b - a, e2 = c - a;
  const Vec3 p = Cross(r.direction, e2);
  const double det = Dot(e1, p);
  if (std::fabs(det) < 1e-300) return -1;
  const Vec3 s = r.origin - a;
  const double u = Dot(s, p) / det;
  if (u < 0 || u > 1) return -1;
  const Vec3 q = Cross(s, e1);
  const double v = Dot(r.direction, q) / det;
  if (v < 0 || u + v > 1) return -1;
  const double t = Dot(e2, q) / det;
  return t >= 0 ? t : -1;
}

}  // namespace

void Bounds3::Add(const Vec3& p, double pad) {
  // A point or pad that is infinite or NaN is skipped, so one bad solid cannot spread the box to
  // infinity.
  if (!IsFinite(p) || !std::isfinite(pad)) return;
  // The first point seeds both corners; the pad then widens them, e.g. Add({1,2,3}, 0.5) on an
  // empty box gives min (0.5,1.5,2.5) and max (1.5,2.5,3.5).
  if (Empty()) {
    min = max = p;
  }
  min = {std::min(min.x, p.x - pad), std::min(min.y, p.y - pad), std::min(min.z, p.z - pad)};
  max = {std::max(max.x, p.x + pad), std::max(max.y, p.y + pad), std::max(max.z, p.z + pad)};
}

double Bounds3::Radius() const { return Empty() ? 0 : Length(max - min) / 2; }

Bounds3 SolidBounds(const MeshSolids& solids) {
  Bounds3 b;
  solids.ForEach([&](const SolidView& s) {
    // A sphere is its centre in v[0..2] padded by its radius v[3]; a box is its eight corners, 24
    // floats.
    if (s.sphere) {
      b.Add({s.v[0], s.v[1], s.v[2]}, s.v[3]);
    } else {
      for (int k = 0; k < 8; ++k) b.Add({s.v[3 * k], s.v[3 * k + 1], s.v[3 * k + 2]});
    }
  });
  return b;
}

Camera3 AxisCamera(ViewAxis3 axis, bool perspective) {
  Camera3 c;
  c.perspective = perspective;
  switch (axis) {
    case ViewAxis3::Z:
      c.right = {1, 0, 0}, c.up = {0, 1, 0}, c.back = {0, 0, 1};
      break;
    case ViewAxis3::Y:
      c.right = {0, 0, -1}, c.up = {-1, 0, 0}, c.back = {0, 1, 0};
      break;
    case ViewAxis3::X:
      c.right = {0, 1, 0}, c.up = {0, 0, 1}, c.back = {1, 0, 0};
      break;
    // Iso looks from the (1,-1,0.8) side; Square turns z-up into a true up at right angles to back
    // and derives right. Target and distance keep their defaults, for Fit to set.
    case ViewAxis3::Iso:
      c.back = Unit({1, -1, 0.8});
      c.up = {0, 0, 1};
      Square(c);
      break;
  }
  return c;
}

Camera3 Fit(Camera3 c, const Bounds3& b, double aspect, double margin) {
  if (b.Empty() || !(aspect > 0)) return c;
  const Vec3 centre = b.Centre();
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0, z1 = -std::numeric_limits<double>::infinity();
  const auto corners = Corners(b);
  // Corner offsets from the centre are projected on right and up; the ranges start at 0, so they
  // always hold the centre.
  for (const Vec3& p : corners) {
    const Vec3 q = p - centre;
    const double x = Dot(q, c.right), y = Dot(q, c.up);
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  c.target = centre + ((x0 + x1) / 2) * c.right + ((y0 + y1) / 2) * c.up;
  // margin is clamped to 0..0.9; margin 0.05 gives keep 0.95, the box filling 95% of each half.
  const double keep = 1 - std::clamp(margin, 0.0, 0.9);
  const double size = std::max(1e-9, b.Radius());
  if (c.perspective) {
    // A corner at offset q with z = q·back lies at depth distance - z, so it fits when |q·right| /
    // (distance - z) ≤ tanH, i.e. distance ≥ z + |q·right| / tanH; the largest such bound over all
    // corners and both axes wins.
    const double tanV = std::tan(c.fovY / 2) * keep, tanH = tanV * aspect;
    double distance = 0;
    for (const Vec3& p : corners) {
      const Vec3 q = p - c.target;
      const double z = Dot(q, c.back);
      distance = std::max({distance, z + std::fabs(Dot(q, c.right)) / tanH, z + std::fabs(Dot(q, c.up)) / tanV});
      z1 = std::max(z1, z);
    }
    // The eye is kept a little beyond the corner nearest it, so every corner has a positive depth.
    c.distance = std::max(distance, z1 + 1e-3 * size);
  } else {
    double h = 0;
    for (const Vec3& p : corners) {
      const Vec3 q = p - c.target;
      // The half-height must cover |y| and |x| / aspect; e.g. half extents y 10, x 30 at aspect 2
      // give h = 15, and with keep 0.95 halfHeight ≈ 15.79.
      h = std::max({h, std::fabs(Dot(q, c.up)), std::fabs(Dot(q, c.right)) / aspect});
      z1 = std::max(z1, Dot(q, c.back));
    }
    c.halfHeight = std::max(h / keep, 1e-9);
    c.distance = z1 + 2 * size;  // the eye stands clear of the design
  }
  return c;
}

Camera3 Orbit(Camera3 c, double dx, double dy, double radiansPerPixel) {
  const Vec3 up = c.up;
  // Yaw uses the up saved before any change; the pitch then turns about the already yawed right.
  // dx = 100 pixels at 0.01 turns 1 radian.
  c.back = Turn(c.back, up, -dx * radiansPerPixel);
  c.right = Turn(c.right, up, -dx * radiansPerPixel);
  c.back = Turn(c.back, c.right, -dy * radiansPerPixel);
  c.up = Turn(c.up, c.right, -dy * radiansPerPixel);
  Square(c);
  return c;
}

Camera3 Pan(Camera3 c, double dx, double dy, int viewHeight) {
  if (viewHeight <= 0) return c;
  // The view's full height in the target's plane is 2·Half (times distance in perspective); e.g.
  // parallel halfHeight 500 over a 1000-pixel view is 1 unit per pixel.
  const double unitsPerPixel = 2 * Half(c) * (c.perspective ? c.distance : 1) / viewHeight;
  // Screen y grows downward, so a drag down moves the target up and the picture follows the
  // pointer.
  c.target = c.target - (dx * unitsPerPixel) * c.right + (dy * unitsPerPixel) * c.up;
  return c;
}

Camera3 Zoom(Camera3 c, double factor, double px, double py, int width, int height) {
  if (!(factor > 0) || width <= 0 || height <= 0) return c;
  const double aspect = static_cast<double>(width) / height;
  const double ndcX = 2 * px / width - 1, ndcY = 1 - 2 * py / height;
  // Moving the target toward the pointed point by factor while scaling distance (or halfHeight) by
  // the same factor leaves that point at the same picture coordinates; factor 0.5 halves both the
  // gap and the view.
  const double half = Half(c) * (c.perspective ? c.distance : 1);
  // The point under the pointer in the plane of the target stays under it.
  const Vec3 pointed = c.target + (ndcX * half * aspect) * c.right + (ndcY * half) * c.up;
  c.target = pointed + factor * (c.target - pointed);
  if (c.perspective) {
    c.distance *= factor;
  } else {
    c.halfHeight *= factor;
  }
  return c;
}

Projected ProjectToPixel(const Camera3& c, const Vec3& p, int width, int height) {
  const double aspect = static_cast<double>(width) / height;
  const Vec3 q = p - c.Eye();
  // Offsets are taken from the eye; depth is positive in front of it.
  const double x = Dot(q, c.right), y = Dot(q, c.up), depth = -Dot(q, c.back);
  Projected out;
  out.depth = depth;
  double ndcX = 0, ndcY = 0;
  if (c.perspective) {
    out.inFront = depth > 0;
    const double t = std::tan(c.fovY / 2);
    ndcX = x / (depth * t * aspect), ndcY = y / (depth * t);
  } else {
    out.inFront = true;
    ndcX = x / (c.halfHeight * aspect), ndcY = y / c.halfHeight;
  }
  // Picture coordinates -1..1 span 0..width; y is flipped because pixel rows grow downward.
  out.x = (ndcX + 1) / 2 * width;
  out.y = (1 - ndcY) / 2 * height;
  return out;
}

Ray3 PixelRay(const Camera3& c, double px, double py, int width, int height) {
  const double aspect = static_cast<double>(width) / height;
  // The +0.5 aims at the pixel's centre. Perspective rays all start at the eye; parallel rays
  // start on the eye's plane, shifted to the pixel, and all run along -back.
  const double ndcX = 2 * (px + 0.5) / width - 1, ndcY = 1 - 2 * (py + 0.5) / height;
  if (c.perspective) {
    const double t = std::tan(c.fovY / 2);
    return {c.Eye(), Unit(-1 * c.back + (ndcX * t * aspect) * c.right + (ndcY * t) * c.up)};
  }
  return {c.Eye() + (ndcX * c.halfHeight * aspect) * c.right + (ndcY * c.halfHeight) * c.up, -1 * c.back};
}

long PickSolid(const MeshSolids& solids, const Ray3& ray) {
  // index counts every solid ForEach visits, so the result matches the store's order; the strict <
  // keeps the earlier solid on a tie.
  long best = -1, index = 0;
  double nearest = std::numeric_limits<double>::infinity();
  solids.ForEach([&](const SolidView& s) {
    double t = -1;
    if (s.sphere) {
      t = HitSphere(ray, {s.v[0], s.v[1], s.v[2]}, s.v[3]);
    } else {
      // A box is tested as the 12 triangles listed three corner indices apiece in kBoxTriangles,
      // keeping its nearest hit.
      for (int k = 0; k < 36; k += 3) {
        const float* a = s.v + 3 * kBoxTriangles[k];
        const float* b = s.v + 3 * kBoxTriangles[k + 1];
        const float* c = s.v + 3 * kBoxTriangles[k + 2];
        const double hit = HitTriangle(ray, {a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {c[0], c[1], c[2]});
        if (hit >= 0 && (t < 0 || hit < t)) t = hit;
      }
    }
    if (t >= 0 && t < nearest) {
      nearest = t;
      best = index;
    }
    ++index;
  });
  return best;
}

std::array<float, 16> ViewMatrix(const Camera3& c) {
  const Vec3 eye = c.Eye();
  const Vec3 r = c.right, u = c.up, b = c.back;
  auto f = [](double v) { return static_cast<float>(v); };
  // Column-major: the rotation's rows are right, up and back, and the last column is -R·eye, which
  // puts the eye at the origin looking down -z.
  return {f(r.x), f(u.x), f(b.x), 0, f(r.y), f(u.y), f(b.y), 0, f(r.z), f(u.z), f(b.z), 0,
          f(-Dot(r, eye)), f(-Dot(u, eye)), f(-Dot(b, eye)), 1};
}

std::array<float, 16> ProjectionMatrix(const Camera3& c, double aspect, double n, double fr) {
  auto f = [](double v) { return static_cast<float>(v); };
  if (c.perspective) {
    const double k = 1 / std::tan(c.fovY / 2);
    // The usual OpenGL perspective matrix with k = cot(fovY/2); the parallel branch is a symmetric
    // orthographic box of half-height halfHeight.
    return {f(k / aspect), 0, 0, 0, 0, f(k), 0, 0, 0, 0, f((fr + n) / (n - fr)), -1, 0, 0, f(2 * fr * n / (n - fr)), 0};
  }
  return {f(1 / (c.halfHeight * aspect)), 0, 0, 0, 0, f(1 / c.halfHeight), 0, 0, 0, 0, f(-2 / (fr - n)), 0,
          0, 0, f(-(fr + n) / (fr - n)), 1};
}

std::array<double, 2> DepthRange(const Camera3& c, const Bounds3& b) {
  // With nothing to hold, the planes follow only the camera distance.
  if (b.Empty()) return {c.distance * 1e-3 + 1e-6, c.distance * 2 + 1};
  double nearest = std::numeric_limits<double>::infinity(), farthest = 0;
  for (const Vec3& p : Corners(b)) {
    const double depth = -Dot(p - c.Eye(), c.back);
    nearest = std::min(nearest, depth);
    farthest = std::max(farthest, depth);
  }
  // Both planes move out by 2% of the depth span, so corners never sit exactly on a plane.
  const double pad = 0.02 * std::max(farthest - nearest, 1e-6);
  farthest += pad;
  nearest -= pad;
  // A perspective view needs a near plane in front of the eye; depth keeps 24 bits well up to
  // a ratio of about 10^4 between the planes.
  if (c.perspective) nearest = std::max(nearest, farthest * 1e-4);
  // Far stays strictly beyond near, since both matrices divide by their difference.
  if (!(farthest > nearest)) farthest = nearest + 1;
  return {nearest, farthest};
}

}  // namespace veltrin
