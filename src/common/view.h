#pragma once
// The view: axis, viewpoint and the canvas point where the origin lands, and the one
// projection every drawing uses.

#include <cstdint>

#include "common/vec3.h"

namespace veltrin {

struct ViewSettings {
  char ViewAxis = 'Z';  // 'X', 'Y' or 'Z'
  double ViewPoint = 600;
  double CenterX = 390;
  double CenterY = 300;
};

struct ScreenPoint {
  double x = 0;
  double y = 0;
};

// projectionMode: 0 perspective, 1 near-parallel (the design state's ProjectionMode).
ScreenPoint ProjectPoint(const ViewSettings& view, int16_t projectionMode, const Vec3& p);

}  // namespace veltrin
