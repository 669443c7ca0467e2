#pragma once
// What veltrin-batch looks up in its view library (see view_module.cpp).

#include "common/raster.h"
#include "common/result.h"
#include "studio/view3d_window.h"

namespace veltrin {
using ViewPictureFunction = Result<Raster>(const ViewPictureRequest&);
}  // namespace veltrin

// The name the library's entry is found by.
inline constexpr const char* kViewPictureEntry = "veltrin_view_picture_function";
extern "C" veltrin::ViewPictureFunction* veltrin_view_picture_function();
