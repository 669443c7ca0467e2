// The 3D view's speed on this machine's OpenGL (Mesa's software renderer under Xvfb here):
// uploading a walk's solids and drawing frames while the camera orbits, for 10 k, 100 k and
// 1 M objects, half spheres and half boxes, at 1280 x 800; beside it, the same solids written as
// a binary glTF file. Each frame shows its wall time and the processor time of all threads.
// Run on a display: scripts/bench_view3d.sh.
//
// Options before the counts, for finding where the time goes:
//   --size WxH      the frame's size (1280x800)
//   --mix S         the share of spheres among the objects, 0..1 (0.5)
//   --frames N      frames to time for each count (12; 4 from 1 M objects)
//   --no-export     leaves out the glTF export
//   --parallel      a parallel projection in place of the perspective one
//   --reduce N      frames drawn 1/N as wide and high, then stretched, as the view does while
//                   the camera moves
//   --png PREFIX    writes each count's last frame to PREFIX<count>.png

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QImage>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <string>
#include <vector>

#include "export/mesh.h"
#include "studio/view3d_window.h"
#include "view3d/view_renderer.h"

using namespace veltrin;
using Clock = std::chrono::steady_clock;

static double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The processor time of every thread of the process so far (user and system), in seconds: the
// work a frame takes, less sensitive than its wall time to other programs on the machine.
static double ProcessorSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QSurfaceFormat f;
  f.setVersion(3, 3);
  f.setProfile(QSurfaceFormat::CoreProfile);
  f.setDepthBufferSize(24);
  QOpenGLContext context;
  context.setFormat(f);
  QOffscreenSurface surface;
  if (!context.create()) return std::puts("no OpenGL context"), 1;
  surface.setFormat(context.format());
  surface.create();
  context.makeCurrent(&surface);
  std::printf("%s\n", reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER)));
  int w = 1280, h = 800, frameCount = 0, reduce = 1;
  double mix = 0.5;
  bool exportToo = true, perspective = true;
  std::string png;
  int at = 1;
  for (; at < argc && std::string(argv[at]).rfind("--", 0) == 0; ++at) {
    const std::string o = argv[at];
    const char* value = at + 1 < argc ? argv[at + 1] : "";
    if (o == "--no-export") {
      exportToo = false;
    } else if (o == "--parallel") {
      perspective = false;
    } else if (o == "--size" && std::sscanf(value, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
      ++at;
    } else if (o == "--mix") {
      mix = std::stod(value), ++at;
    } else if (o == "--reduce") {
      reduce = std::stoi(value), ++at;
    } else if (o == "--frames") {
      frameCount = std::stoi(value), ++at;
    } else if (o == "--png") {
      png = value, ++at;
    } else {
      return std::printf("unknown option %s\n", o.c_str()), 1;
    }
  }
  QOpenGLFramebufferObjectFormat format;
  format.setAttachment(QOpenGLFramebufferObject::Depth);
  QOpenGLFramebufferObject fbo(w, h, format);
  fbo.bind();
  // The object counts: 10 k, 100 k and 1 M unless given on the command line.
  std::vector<size_t> counts = {10000, 100000, 1000000};
  if (at < argc) counts.clear();
  for (int k = at; k < argc; ++k) counts.push_back(std::stoul(argv[k]));
  for (size_t n : counts) {
    MeshSolids solids(size_t{1} << 40);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> d(-1000, 1000);
    for (size_t k = 0; k < n; ++k) {
      const Vec3 c{d(rng), d(rng), d(rng) / 4};
      // Every other object a sphere at the usual mix; otherwise spread evenly.
      const bool sphere = mix == 0.5 ? k % 2 == 1 : std::floor((k + 1) * mix) > std::floor(k * mix);
      if (sphere) {
        solids.AddSphere(SolidPart::Sphere, {200, 40, 40}, c, 6);
      } else {
        solids.AddBox(SolidPart::Cube, {40, 200, 40}, AxisAlignedBox(c, 10));
      }
    }
    ViewRenderer renderer;
    if (!renderer.Initialize().empty()) return std::puts("the view cannot draw"), 1;
    const auto u0 = Clock::now();
    renderer.Upload(solids);
    context.functions()->glFinish();
    const auto u1 = Clock::now();
    Camera3 camera = Fit(AxisCamera(ViewAxis3::Iso, perspective), SolidBounds(solids), double(w) / h);
    renderer.Draw(camera, w, h, kViewBackground, -1, solids, reduce);  // the first frame compiles what it needs
    context.functions()->glFinish();
    const int frames = frameCount > 0 ? frameCount : n >= 1000000 ? 4 : 12;
    const double p0 = ProcessorSeconds();
    const auto d0 = Clock::now();
    for (int k = 0; k < frames; ++k) {
      camera = Orbit(camera, 15, 3);
      renderer.Draw(camera, w, h, kViewBackground, -1, solids, reduce);
      context.functions()->glFinish();
    }
    const auto d1 = Clock::now();
    const double p1 = ProcessorSeconds();
    if (!png.empty()) fbo.toImage(true).save(QString::fromStdString(png + std::to_string(n) + ".png"));
    const auto file = std::filesystem::temp_directory_path() / "view3d_bench.glb";
    std::vector<WrittenFile> written;
    const auto m0 = Clock::now();
    const Status s = exportToo ? WriteMesh(file, solids, written) : Status();
    const auto m1 = Clock::now();
    std::filesystem::remove(file);
    const double frame = Seconds(d0, d1) / frames;
    std::printf("%8zu objects: upload %.3f s, frame %.1f ms (%.1f frames per second, processor %.1f ms)", n,
                Seconds(u0, u1), 1000 * frame, 1 / frame, 1000 * (p1 - p0) / frames);
    if (exportToo) std::printf(", glb export %.3f s%s", Seconds(m0, m1), s.ok() ? "" : " (export failed)");
    std::printf("\n");
    renderer.Release();
  }
  return 0;
}
