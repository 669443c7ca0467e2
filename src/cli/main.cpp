#include <unistd.h>

#include <clocale>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/batch.h"
#ifdef VELTRIN_HAVE_VIEW3D
#include "view3d/view_picture.h"
#endif

namespace {
// A signal only records itself; the run checks it at its progress checks and between actions,
// stops cleanly (no temporary file is left) and exits with 128 + the signal's number.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RecordSignal(int signal) {
  stopSignal = signal;
}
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
#ifdef VELTRIN_HAVE_VIEW3D
  environment.viewPictures = veltrin::RenderViewPicture;
#endif
  return veltrin::RunBatch(args, std::cout, std::cerr, environment);
}
