// The entry of the 3D view's pictures when they are loaded at run time: veltrin-batch opens its
// view library only for --view-png, so that its other runs do not load Qt and OpenGL.

#include "view3d/view_module.h"

#include "view3d/view_picture.h"

extern "C" __attribute__((visibility("default"))) veltrin::ViewPictureFunction* veltrin_view_picture_function() {
  return &veltrin::RenderViewPicture;
}
