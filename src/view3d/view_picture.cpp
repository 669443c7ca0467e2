/*
 * Draws a view picture with no window: it makes a plain Qt application if the program has none and
 * keeps one offscreen OpenGL context for the whole run. For each request it makes a new renderer
 * and a framebuffer with a depth attachment, draws the solids, reads the pixels back as RGB and
 * releases the renderer. Whatever context was current before the call is made current again
 * afterwards.
 */
#include "view3d/view_picture.h"

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <cstdio>
#include <cstdlib>

#include "view3d/view_renderer.h"

namespace veltrin {

namespace {

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  // Without a display to connect to, the default platform would end the process.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  // A batch run has no session: Qt's note that it made itself a runtime folder is no news.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
    // Only messages starting with this prefix are dropped; every other message goes to stderr, one
    // per line.
    if (message.startsWith(QLatin1String("QStandardPaths:"))) return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  });
  // These are static because QGuiApplication needs argc and argv to stay valid while it lives, and
  // the application is never deleted.
  static int argc = 1;
  static char name[] = "veltrin";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

struct Offscreen {
  QOpenGLContext context;
  QOffscreenSurface surface;
  std::string problem;
};

// The context is made on the first call only, and a failure is kept in problem, so every later
// request fails with the same reason without trying again.
Offscreen& Shared() {
  // Kept for the program's life: a context must not outlive the application, which ends first.
  static Offscreen* o = [] {
    auto* made = new Offscreen;
    made->context.setFormat(ViewSurfaceFormat());
    if (!made->context.create()) {
      made->problem = "there is no OpenGL 3.3 or ES 3.0 context to draw with (no display, or no OpenGL driver)";
      return made;
    }
    made->surface.setFormat(made->context.format());
    made->surface.create();
    if (!made->context.makeCurrent(&made->surface)) {
      made->problem = "the OpenGL context cannot draw offscreen";
    }
    return made;
  }();
  return *o;
}

}  // namespace

Result<Raster> RenderViewPicture(const ViewPictureRequest& request) {
  EnsureGuiApplication();
  Offscreen& o = Shared();
  if (!o.problem.empty()) return Result<Raster>::Fail(o.problem);
  // The caller's context and its surface are remembered so that they can be made current again at
  // the end.
  QOpenGLContext* before = QOpenGLContext::currentContext();
  QSurface* beforeSurface = before ? before->surface() : nullptr;
  if (!o.context.makeCurrent(&o.surface)) return Result<Raster>::Fail("the OpenGL context cannot draw offscreen");
  // The result stays a failure unless a picture is read back.
  Result<Raster> result = Result<Raster>::Fail("the picture could not be drawn");
  {
    ViewRenderer renderer;
    const std::string problem = renderer.Initialize();
    if (!problem.empty()) {
      result = Result<Raster>::Fail(problem);
    } else {
      QOpenGLFramebufferObjectFormat format;
      format.setAttachment(QOpenGLFramebufferObject::Depth);
      QOpenGLFramebufferObject fbo(request.width, request.height, format);
      if (!fbo.isValid() || !fbo.bind()) {
        result = Result<Raster>::Fail("the graphics memory cannot hold a picture of " + std::to_string(request.width) +
                                      " x " + std::to_string(request.height) + " pixels");
      } else {
        // A request with no solids draws an empty scene, which is just the background.
        static const MeshSolids none;
        const MeshSolids& solids = request.solids ? *request.solids : none;
        renderer.Upload(solids);
        renderer.Draw(request.camera, request.width, request.height, request.background, request.outlined, solids);
        // Drawing must finish before the framebuffer is read back.
        o.context.functions()->glFinish();
        const QImage image = fbo.toImage(true).convertToFormat(QImage::Format_RGB888);
        fbo.release();
        Raster picture(request.width, request.height);
        // Each row is read through its own scan line, so any padding at the end of an image row is
        // skipped; each pixel takes three bytes.
        for (int y = 0; y < request.height; ++y) {
          const uchar* row = image.constScanLine(y);
          for (int x = 0; x < request.width; ++x) picture.at(x, y) = {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
        }
        result = std::move(picture);
      }
    }
    // The renderer is released while this context is still current, and the framebuffer has
    // already gone out of scope, so their OpenGL objects are deleted in the context that made
    // them.
    renderer.Release();
  }
  o.context.doneCurrent();
  if (before && beforeSurface) before->makeCurrent(beforeSurface);
  return result;
}

}  // namespace veltrin
