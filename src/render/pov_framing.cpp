#include "render/pov_framing.h"

#include <algorithm>
#include <cmath>

#include "common/number_text.h"

namespace veltrin {

PovFrame FramePov(const Bounds3& b, ViewAxis3 axis, bool perspective, int width, int height) {
  PovFrame f;
  f.aspect = width > 0 && height > 0 ? static_cast<double>(width) / height : 1.0;
  Bounds3 box = b;
  if (box.Empty()) box.Add({0, 0, 0}, 1);
  f.camera = Fit(AxisCamera(axis, perspective), box, f.aspect);
  // The lights stand off by the box's size, so they light a small design as a large one.
  const double reach = std::max(box.Radius(), 1e-6);
  const Vec3 eye = f.camera.Eye();
  f.keyLight = eye + reach * (f.camera.up + f.camera.right);
  f.fillLight = eye - reach * f.camera.right;
  return f;
}

namespace {

void AppendVector(std::string& out, const Vec3& v) {
  out += '<';
  AppendNumberText(out, v.x);
  out += ',';
  AppendNumberText(out, v.y);
  out += ',';
  AppendNumberText(out, v.z);
  out += '>';
}

}  // namespace

std::string PovFrameText(const PovFrame& f) {
  const Camera3& c = f.camera;
  // The picture spans right and up; a ray leaves the eye along direction + u right + v up with
  // u and v in -1/2..1/2.
  double spanUp = 0, depth = 1;
  if (c.perspective) {
    spanUp = 1;
    depth = 0.5 / std::tan(c.fovY / 2);
  } else {
    spanUp = 2 * c.halfHeight;
  }
  std::string out = "camera {\r\n  ";
  out += c.perspective ? "perspective" : "orthographic";
  out += "\r\n  location ";
  AppendVector(out, c.Eye());
  out += "\r\n  direction ";
  AppendVector(out, (-depth) * c.back);
  out += "\r\n  right ";
  AppendVector(out, spanUp * f.aspect * c.right);
  out += "\r\n  up ";
  AppendVector(out, spanUp * c.up);
  out += "\r\n}\r\nlight_source { ";
  AppendVector(out, f.keyLight);
  out += " color rgb 0.6 }\r\nlight_source { ";
  AppendVector(out, f.fillLight);
  out += " color rgb 0.25 shadowless }\r\n";
  return out;
}

}  // namespace veltrin
