#pragma once
// The 3D view's pictures without a window: an OpenGL context on an offscreen surface draws into
// a framebuffer of the asked size, read back as an RGB picture. The studio's "Save View as
// PNG..." and veltrin-batch --view-png both draw through here, so the same design and camera
// give the same picture.

#include "common/raster.h"
#include "common/result.h"
#include "studio/view3d_window.h"

namespace veltrin {

// Draws the request; the reason when there is no OpenGL 3.3 (or ES 3.0) context to draw with,
// or the framebuffer cannot be made that large. A program without a Qt application gets a
// plain one (on the "offscreen" platform where no display is named).
Result<Raster> RenderViewPicture(const ViewPictureRequest& request);

}  // namespace veltrin
