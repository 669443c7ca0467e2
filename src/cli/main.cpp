#include <unistd.h>

#include <clocale>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/batch.h"
#ifdef VELTRIN_VIEW_MODULE
#include <dlfcn.h>

#include <filesystem>

#include "view3d/view_module.h"
#endif

namespace {
// A signal only records itself; the run checks it at its progress checks and between actions,
// stops cleanly (no temporary file is left) and exits with 128 + the signal's number.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RecordSignal(int signal) {
  stopSignal = signal;
}

#ifdef VELTRIN_VIEW_MODULE
// The 3D view's pictures, from the library beside this program, opened the first time one is
// drawn; the reason when it cannot be opened.
veltrin::Result<veltrin::Raster> ViewPicture(const veltrin::ViewPictureRequest& request) {
  static veltrin::ViewPictureFunction* draw = nullptr;
  static std::string why;
  if (!draw && why.empty()) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path library = self.parent_path() / VELTRIN_VIEW_MODULE;
    void* handle = ec ? nullptr : ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* entry = handle ? reinterpret_cast<decltype(&veltrin_view_picture_function)>(
                               ::dlsym(handle, kViewPictureEntry))
                         : nullptr;
    if (entry) {
      draw = entry();
    } else {
      const char* error = ::dlerror();
      why = "the 3D view's library " + library.string() + " cannot be loaded" +
            (error ? std::string(" (") + error + ")" : std::string());
    }
  }
  if (!draw) return veltrin::Result<veltrin::Raster>::Fail(why);
  return draw(request);
}
#endif
}  // namespace

int main(int argc, char** argv) {
  // Symbol texts on the command line are in the user's encoding; the core itself never reads
  // the locale (its numbers always use ".").
  std::setlocale(LC_ALL, "");
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);

  std::vector<std::string> args(argv + 1, argv + argc);
  veltrin::BatchEnvironment environment;
  environment.stopSignal = &stopSignal;
  environment.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
#ifdef VELTRIN_VIEW_MODULE
  environment.viewPictures = ViewPicture;
#endif
  return veltrin::RunBatch(args, std::cout, std::cerr, environment);
}
